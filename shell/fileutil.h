// File and file-name helpers shared by the tool chain. Reading and writing
// whole files keeps each command's file handling in one call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fileutil {

// Whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> readFile(const std::string& path);
// Writes all bytes; false when the file cannot be created or written completely.
bool writeFile(const std::string& path, std::string_view bytes);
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
