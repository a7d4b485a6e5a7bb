// File-name splitting and joining. "\" and "/" both separate folders; a
// drive ("C:") is recognised so that names written for Windows keep their parts.
#pragma once

#include <string>

namespace ovra {

struct PathParts {
  std::string drive;  // "C:" or empty
  std::string dir;    // with its trailing separator, or empty
  std::string base;
  std::string ext;  // with its dot, or empty
};

PathParts splitPath(const std::string& path);
std::string joinPath(const PathParts& p);
std::string replaceExtension(const std::string& path, const std::string& ext);
// Converts "\" to "/" for the host.
std::string hostPath(const std::string& path);
// Folder of a file, with trailing "/" ("" for a bare name).
std::string folderOf(const std::string& path);
// An existing file of this name: first as written, then with every part
// matched without regard to letter case. Empty when there is none.
std::string findFileNoCase(const std::string& path);
std::string executablePath(const char* argv0);

}  // namespace ovra
