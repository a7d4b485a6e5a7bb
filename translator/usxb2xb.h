// The SXB translator: turns a Structured Extended BASIC source file into a
// numbered TI Extended BASIC text file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/logproc.h"

namespace usxb2xb {

// A file that cannot be opened, read or written ends the translation with
// this error; its message names the file.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Translates SxbFile into XbFile. Errors and warnings reach the caller only
// through WriteLog. Options: "-DEBUG", "-LCLINK" (any letter case) and
// "-STDLIB " (upper case, followed by a blank). The XB file is written once
// the translation is done; numbering parameters that cannot work (a start or
// increment of 0 or below, bases that collide with the program) and full
// tables stop it with an error before anything is written. Always 0.
int32_t SXBTOXB(const std::string& SxbFile, const std::string& XbFile, int32_t StartLine, int32_t Increment,
                int32_t GosubBase, int32_t SubBase, const TLOGPROC& WriteLog, const std::string& PkgFile,
                const std::string& UserLib, const std::string& Options);

// The highest log level the caller shows (0..5). Below 4 the per-line trace
// messages are not built; the default builds them all.
void setLogVerbosity(int32_t verbosity);

// Where an XB line of the last translation came from: its number in the XB
// text and the SXB source line (0 for lines taken from a library or
// generated, such as the END before the GOSUB block).
struct LineOrigin {
  int32_t XbLine = 0;
  int32_t SourceLine = 0;
  bool operator==(const LineOrigin&) const = default;
};
// One entry per XB line written, in the order written; empty when the last
// translation wrote nothing.
const std::vector<LineOrigin>& lastLineOrigins();
// Puts back a map kept from lastLineOrigins() after a translation the later messages are not about.
void restoreLineOrigins(std::vector<LineOrigin> origins);

// The SXB source line the message being logged is about, for a log
// callback to read while it handles a message of SXBTOXB; 0 when the message
// is about no line of the source (headings, library routines, generated
// lines). The message texts stay as they are.
int32_t messageSourceLine();

// Where the standard library lives: "StdLib.xblib" in the folder "lib"
// beside the executable, or for an installed program in PREFIX/share/velmora/lib
// (appdirs::dataDir), unless a path was set here (tests, other front ends).
void setStdLibPath(const std::string& path);
std::string stdLibPath();

}  // namespace usxb2xb
