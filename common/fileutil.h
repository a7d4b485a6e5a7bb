// File and file-name helpers shared by the tool chain. Reading and writing
// whole files keeps each command's file handling in one call.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fileutil {

// The largest input any tool reads. The TI's own programs stay under 64 KB;
// anything this large is not a source and would only exhaust memory.
constexpr std::size_t kMaxInputBytes = 16u * 1024 * 1024;

// Whole file as bytes; nullopt when it cannot be opened or read. Only regular
// files are read: a folder, FIFO, socket or device is refused without
// blocking, and so is a file larger than kMaxInputBytes. `why`, when given,
// receives the reason ("is not a regular file", "is larger than 16 MB",
// "cannot be opened", or kReadFailed).
std::optional<std::string> readFile(const std::string& path, std::string* why = nullptr);
// The reason readFile gives when an opened file fails while it is read;
// callers that report opening and reading apart compare with it.
inline constexpr const char* kReadFailed = "cannot be read";
// Why `path` cannot be read as an input (the reasons of readFile), or nullopt
// when it is a regular file within the limit. Checks without reading.
std::optional<std::string> inputProblem(const std::string& path);
// Writes all bytes so that the file is replaced whole or not at all: the bytes
// go to a temporary file in the same folder, which is renamed over `path` only
// when complete (a link is followed, so the file it names is replaced; an
// existing file keeps its permissions). False, with `path` untouched, when the
// file cannot be created or written completely, or when it exists and the
// user may not write it, or is no regular file (a FIFO or device is refused
// without opening it, so nothing blocks). Temporaries of this file left by
// a killed run (".name.XXXXXX") are removed first.
// `why`, when given, receives the reason of a failure ("is not a regular
// file", "may not be written", "cannot be created (No such file or
// directory)", ...).
bool writeFile(const std::string& path, std::string_view bytes, std::string* why = nullptr);
// writeFile, except that a file that already holds exactly these bytes is
// left alone (true, not rewritten).
bool writeFileIfChanged(const std::string& path, std::string_view bytes, std::string* why = nullptr);
// True when both names reach the same file (same path once normalised, or
// same device and inode): an output that is one of the inputs must be refused.
bool sameFile(const std::string& a, const std::string& b);
// What sameFile compares of one name, looked up once: a check that compares
// each of several names with the others asks the file system once a name
// instead of twice a pair.
struct FileIdentity {
  std::string name;
  bool exists = false;  // the name reaches a file (through links): device and inode hold
  unsigned long long device = 0, inode = 0;
  std::filesystem::path normal;  // absolute and lexically normal; empty when it cannot be made
};
// `currentDir` is what relative names are taken against (the working folder).
FileIdentity fileIdentity(const std::string& name, const std::filesystem::path& currentDir);
bool sameFile(const FileIdentity& a, const FileIdentity& b);
bool fileExists(const std::string& path);
bool dirExists(const std::string& path);

// Name helpers in the manner of the desktop tools: the extension includes its dot.
std::string changeFileExt(const std::string& path, std::string_view ext);
std::string extractFileExt(const std::string& path);
std::string extractFileName(const std::string& path);
// Folder of a path including the trailing separator; empty for a bare name.
std::string extractFilePath(const std::string& path);
std::string dropFileExt(const std::string& path);

// Finds `name` inside `dir` ignoring letter case (exact spelling first);
// returns the full path of the entry found, or nullopt.
std::optional<std::string> findNoCase(const std::string& dir, const std::string& name);
// Folder of the running executable, with a trailing separator.
std::string programDir();

}  // namespace fileutil
