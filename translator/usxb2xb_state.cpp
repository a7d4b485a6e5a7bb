#include "translator/usxb2xb_state.h"

#include "common/strutil.h"

namespace usxb2xb {

constinit LazyTable<TLine, kMaxLines + 1> PRG;
int32_t MAXL = 0;
TLOGPROC WRITELOG;
bool DEBUG = false, LCLINK = false;
std::deque<std::string> OOS;
std::vector<std::string> CONSTS;
bool CASEOPEN = false;
std::string CASEVAR, CASECOND, CASELINE, CASEPREFIX;
int32_t CASECOUNT = 0, BEGINLVL = 0, BLOCKNR = 0, ENDELSE = 0;
bool SUBPROC = false;
std::array<LoopEntry, kMaxLoops> LSTACK;
int32_t LSTPTR = 0;
std::vector<PkgRule> PKG;
std::string INTSUB;
std::array<std::string, kMaxSubs> SUBR;
int32_t SUBC = 0;
bool PKGACTIVE = false, USRLIBACTIVE = false, STDLIBACTIVE = false;

void DBG(int32_t level, const std::string& message) {
  if (WRITELOG) WRITELOG(level, message);
}

void stopTranslation(const std::string& message) {
  DBG(0, message);
  throw TranslationStopped{};
}

const TLOGPROC* logProc() { return &WRITELOG; }

void LPUSH(LKIND kind, int32_t number, const std::string& condition) {
  if (LSTPTR >= kMaxLoops) stopTranslation("ERROR: Too many nested loops (max 32).");
  if (kind == lkWhile && condition.size() > kMaxLoopCond) {
    DBG(1, "ERROR: WHILE condition too long (max 64 char).");
  }
  LSTACK[LSTPTR] = {kind, number, strutil::copy(condition, 1, kMaxLoopCond)};
  ++LSTPTR;
}

void LPOP(LKIND& kind, int32_t& number, std::string& condition) {
  if (LSTPTR <= 0) {
    LSTPTR = 0;
    DBG(1, "ERROR: REPEAT/WHILE nesting error.");
    return;
  }
  --LSTPTR;
  kind = LSTACK[LSTPTR].Kind;
  number = LSTACK[LSTPTR].Nr;
  condition = LSTACK[LSTPTR].Cond;
}

}  // namespace usxb2xb
