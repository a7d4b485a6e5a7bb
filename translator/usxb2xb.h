// The SXB translator: turns a Structured Extended BASIC source file into a
// numbered TI Extended BASIC text file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/logproc.h"

namespace usxb2xb {

// A file that cannot be opened, read or written ends the translation with
// this error; its message names the file.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Translates SxbFile into XbFile. Errors (level 0) and warnings (level 1)
// reach the caller only through WriteLog. Options: "-DEBUG", "-LCLINK" (any
// letter case) and "-STDLIB " (upper case, followed by a blank). Always 0.
int32_t SXBTOXB(const std::string& SxbFile, const std::string& XbFile, int32_t StartLine,
                int32_t Increment, int32_t GosubBase, int32_t SubBase, const TLOGPROC& WriteLog,
                const std::string& PkgFile, const std::string& UserLib, const std::string& Options);

// Where the standard library lives: "StdLib.xblib" in the folder "lib"
// beside the executable, or for an installed program in PREFIX/share/velmora/lib
// (appdirs::dataDir), unless a path was set here (tests, other front ends).
void setStdLibPath(const std::string& path);
std::string stdLibPath();

}  // namespace usxb2xb
