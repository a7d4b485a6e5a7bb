#include "translator/usxb2xb.h"

#include <fstream>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "translator/usxb2xb_state.h"

namespace usxb2xb {

namespace {

void writeXbFile(const std::string& XbFile, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  if (!fileutil::writeFile(XbFile, text)) throw IoError("Cannot write XB file " + XbFile);
}

}  // namespace

int32_t SXBTOXB(const std::string& SxbFile, const std::string& XbFile, int32_t StartLine,
                int32_t Increment, int32_t GosubBase, int32_t SubBase, const TLOGPROC& WriteLog,
                const std::string& PkgFile, const std::string& UserLib, const std::string& Options) {
  WRITELOG = WriteLog;
  auto source = fileutil::readFile(SxbFile);
  if (!source) throw IoError("Cannot open SXB file " + SxbFile);
  // The XB file is created before the work starts, as the caller expects an
  // (empty) result file even when the translation stops early.
  writeXbFile(XbFile, {});
  OOS.clear();
  CONSTS.clear();
  LSTPTR = 0;

  std::string options = strutil::upper(Options);
  DEBUG = options.find("-DEBUG") != std::string::npos;
  LCLINK = options.find("-LCLINK") != std::string::npos;
  DBG(2, "starting to convert SXB to XB ....");
  if (DEBUG) DBG(3, "Debug is active: Lines starting # will be included");

  std::vector<std::string> xbLines;
  try {
    LOADLIBRARIES(PkgFile, UserLib, Options);
    BUILDLIST(strutil::splitLines(*source), source->empty(), xbLines, StartLine, Increment, GosubBase, SubBase,
              UserLib, PkgFile);
  } catch (const TranslationStopped&) {
    xbLines.clear();
  }
  writeXbFile(XbFile, xbLines);

  while (!OOS.empty()) {
    DBG(5, ">>> " + OOS.back());
    OOS.pop_back();
  }
  CONSTS.clear();
  return 0;
}

}  // namespace usxb2xb
