/*
 * Holds the working state of one translation, the lazy chunk allocation behind the line table, the
 * splitting of CONST definitions, and small logging and loop-stack helpers. Every message goes
 * through DBG, which passes it on only when a log procedure is set. DBGAT points MSGLINE at
 * another source line for one message, and stopTranslation logs at level 0 and then throws
 * TranslationStopped. LPUSH and LPOP use LSTACK as a stack with the innermost loop last.
 */
#include "translator/usxb2xb_state.h"

#include <utility>

#include "common/strutil.h"

namespace usxb2xb {

constinit LineTable PRG;

// Grows the chunk list just far enough and allocates only the missing chunk; for example, i=130
// lands in chunk 2 at slot 2. Chunks are owned through unique_ptr, so resizing moves only the
// pointers and never the records.
TLine& LineTable::make(size_t i) {
  const size_t c = i / kChunk;
  if (c >= chunks_.size()) chunks_.resize(c + 1);
  if (!chunks_[c]) chunks_[c] = std::make_unique<Chunk>();
  return (*chunks_[c])[i % kChunk];
}
int32_t MAXL = 0;
int32_t XBLINES = 0;
TLOGPROC WRITELOG;
int32_t SHOWNLEVEL = 5;

void setLogVerbosity(int32_t verbosity) { SHOWNLEVEL = verbosity; }
bool DEBUG = false, LCLINK = false;
std::deque<PendingLine> OOS;
std::vector<Constant> CONSTS;

// Splits at the first '=', so "MAXX=31" gives Name MAXX and Value 31; text without '=' becomes the
// whole name with an empty Value.
Constant::Constant(std::string_view definition) {
  const size_t eq = definition.find('=');
  const std::string_view name = definition.substr(0, eq);
  Name.assign(name);
  if (eq != std::string_view::npos) Value.assign(definition.substr(eq + 1));
  Plain = name.find(' ') == std::string_view::npos && name.find('\xff') == std::string_view::npos;
  Chars = CharsHeld(name);
}
bool CASEOPEN = false;
std::string CASEVAR, CASECOND, CASELINE, CASEPREFIX;
int32_t CASECOUNT = 0, BEGINLVL = 0, BLOCKNR = 0, ENDELSE = 0;
bool SUBPROC = false;
int32_t CURLINE = 0, CURBLOCK = 0;
int32_t COLLECTBLOCK = 0, BEGINLINE = 0, CASESTART = 0;
int32_t BEGINCONTEXT = 0, CASECONTEXT = 0;
std::vector<int32_t> BLOCKPARENT;
std::vector<LineOrigin> LINEMAP;
int32_t MSGLINE = 0;
std::set<std::string> REPORTEDLABELS;
std::vector<LoopEntry> LSTACK;
std::vector<PkgRule> PKG;
std::string INTSUB;
std::vector<std::string> SUBR;
int32_t SUBC = 0;
bool PKGACTIVE = false, USRLIBACTIVE = false, STDLIBACTIVE = false;

void DBG(int32_t level, const std::string& message) {
  if (WRITELOG) WRITELOG(level, message);
}

// MSGLINE is restored afterwards so that later messages refer to the working line again.
void DBGAT(int32_t sourceLine, int32_t level, const std::string& message) {
  int32_t working = MSGLINE;
  MSGLINE = sourceLine;
  DBG(level, message);
  MSGLINE = working;
}

void stopTranslation(const std::string& message) {
  DBG(0, message);
  throw TranslationStopped{};
}

const TLOGPROC* logProc() {
  return &WRITELOG;
}

std::string whereIs(int32_t sourceLine) {
  return sourceLine > 0 ? "line " + strutil::str(sourceLine) : std::string("a library routine");
}

void LPUSH(LKIND kind, int32_t number, const std::string& condition, int32_t line) {
  LSTACK.push_back({kind, number, condition, line});
}

// On an empty stack it logs the error at level 1 and leaves the outputs unchanged, so callers see
// whatever they held before.
void LPOP(LKIND& kind, int32_t& number, std::string& condition) {
  if (LSTACK.empty()) {
    DBG(1, "ERROR: REPEAT/WHILE nesting error.");
    return;
  }
  kind = LSTACK.back().Kind;
  number = LSTACK.back().Nr;
  condition = std::move(LSTACK.back().Cond);
  LSTACK.pop_back();
}

}  // namespace usxb2xb
