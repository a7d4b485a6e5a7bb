// The XB check as a step of the tool chain: the translated program is checked
// as the TI would check it, and each message names the SXB line it came from
// through the last translation's line map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/uproject.h"
#include "xbcheck/xbcheck.h"

namespace ubuild {
struct BuildContext;
}

namespace ucheckstep {

struct Finding {
  xbcheck::Message message;
  int32_t sourceLine = 0;  // 0: the line came from a library or was generated
};

// A folder under the temporary folder that only this user may enter, with a
// fresh name, removed with everything in it at the end of its scope. Scratch
// files under a fixed name in a shared temporary folder could be links that
// another user put there, leading the writes to the user's own files.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Empty when no folder could be made.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Checks XB text; with `fromTranslation` each message gets the SXB line of
// the last translation.
std::vector<Finding> checkXbText(std::string_view xbText, bool tiBasic, bool fromTranslation);

// "ERROR: SYNTAX ERROR in line 1230 (SXB line 45): CALL HCHAR(1,2) (...)".
std::string formatFinding(const Finding& f, bool tiBasic);

// The editor's check of the source being typed: the text is translated with
// the project's settings into a scratch folder (the project's own files stay
// as they are) and checked. The translator's line map stays the one of the
// last translation the user ran, which the log's messages are about. Empty
// when the translation has errors, which the build reports in its own words.
std::vector<Finding> checkSourceText(const std::string& sxbText, const uproject::TProject& project,
                                     const std::string& programDir);

// The build's step between translating and tokenizing: reads the project's
// XB text and logs every message, errors as errors (which stop the build)
// and the rest as warnings.
void checkTranslation(ubuild::BuildContext& ctx);

}  // namespace ucheckstep
