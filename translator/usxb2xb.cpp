#include "translator/usxb2xb.h"

#include "common/fileutil.h"
#include "common/strutil.h"
#include "translator/usxb2xb_state.h"

namespace usxb2xb {

namespace {

using strutil::str;

void writeXbFile(const std::string& XbFile, const std::string& text) {
  std::string why;
  if (!fileutil::writeFile(XbFile, text, &why)) throw IoError("Cannot write XB file " + XbFile + " (" + why + ")");
}

// Numbers the program cannot be given: the first line, the step and the two
// bases must leave room for the program's own lines below each base.
bool numberingWorks(int32_t StartLine, int32_t Increment, int32_t GosubBase, int32_t SubBase) {
  bool works = true;
  auto fail = [&](const std::string& message) {
    DBG(0, message);
    works = false;
  };
  if (StartLine <= 0 || StartLine > kMaxLineNr)
    fail("ERROR: Start line " + str(StartLine) + " is not 1 to 32767.");
  if (Increment <= 0 || Increment > kMaxLineNr)
    fail("ERROR: Increment " + str(Increment) + " is not 1 to 32767.");
  if (GosubBase < 0 || GosubBase > kMaxLineNr || (GosubBase > 0 && GosubBase <= StartLine)) {
    fail("ERROR: GOSUB base " + str(GosubBase) + " must lie above the start line " + str(StartLine) +
         " and below 32768, or be 0.");
  }
  if (SubBase < 0 || SubBase > kMaxLineNr || (SubBase > 0 && SubBase <= StartLine) ||
      (SubBase > 0 && GosubBase > 0 && SubBase <= GosubBase)) {
    fail("ERROR: SUB base " + str(SubBase) + " must lie above the start line " + str(StartLine) +
         " and the GOSUB base " + str(GosubBase) + " and below 32768, or be 0.");
  }
  return works;
}

}  // namespace

const std::vector<LineOrigin>& lastLineOrigins() {
  return LINEMAP;
}

void restoreLineOrigins(std::vector<LineOrigin> origins) {
  LINEMAP = std::move(origins);
}

int32_t messageSourceLine() {
  return MSGLINE;
}

int32_t SXBTOXB(const std::string& SxbFile, const std::string& XbFile, int32_t StartLine, int32_t Increment,
                int32_t GosubBase, int32_t SubBase, const TLOGPROC& WriteLog, const std::string& PkgFile,
                const std::string& UserLib, const std::string& Options) {
  WRITELOG = WriteLog;
  LINEMAP.clear();
  MSGLINE = 0;
  // The XB text must never replace one of the files it is made from.
  for (const std::string* input : {&SxbFile, &PkgFile, &UserLib}) {
    if (!input->empty() && fileutil::sameFile(XbFile, *input)) {
      throw IoError("XB file " + XbFile + " is the input file " + *input + "; choose another name");
    }
  }
  std::string why;
  auto source = fileutil::readFile(SxbFile, &why);
  if (!source) throw IoError("Cannot open SXB file " + SxbFile + ": " + why);
  OOS.clear();
  CONSTS.clear();
  LSTACK.clear();

  std::string options = strutil::upper(Options);
  DEBUG = options.find("-DEBUG") != std::string::npos;
  LCLINK = options.find("-LCLINK") != std::string::npos;
  DBG(2, "starting to convert SXB to XB ....");
  if (DEBUG) DBG(3, "Debug is active: Lines starting # will be included");
  if (!numberingWorks(StartLine, Increment, GosubBase, SubBase)) return 0;

  std::string xbText;
  try {
    LOADLIBRARIES(PkgFile, UserLib, Options);
    BUILDLIST(*source, source->empty(), xbText, StartLine, Increment, GosubBase, SubBase, UserLib, PkgFile);
    writeXbFile(XbFile, xbText);
  } catch (const TranslationStopped&) {
    // A full table: the translation is incomplete and writes nothing.
    LINEMAP.clear();
  }

  MSGLINE = 0;
  while (!OOS.empty()) {
    DBG(5, ">>> " + OOS.back().Text);
    OOS.pop_back();
  }
  CONSTS.clear();
  // The line table's memory goes back for the next step of a build to use.
  PRG.clear();
  return 0;
}

}  // namespace usxb2xb
