// Working state of one translation, shared by the line preparation, the
// program list and the library lookup. Every translation rebuilds it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/lazytable.h"
#include "common/logproc.h"

namespace usxb2xb {

constexpr int32_t kMaxLines = 2048;
constexpr int32_t kMaxLoops = 32;
constexpr int32_t kMaxLabels = 201;
constexpr int32_t kMaxSubs = 64;
constexpr int32_t kMaxPkgRules = 64;
constexpr size_t kMaxLabelName = 32;
constexpr size_t kMaxSubName = 16;
constexpr size_t kMaxLoopCond = 64;
// A logical line (continuations joined) longer than this stops the translation.
constexpr size_t kMaxLogicalLine = 65535;

struct TLine {
  int32_t LineNr = 0;  // 0 unnumbered, -1 produces no XB line
  std::string LineLabel;
  std::string Text;
};

enum LKIND { lkWhile, lkRepeat };

struct LoopEntry {
  LKIND Kind = lkWhile;
  int32_t Nr = 0;
  std::string Cond;
};

struct PkgRule {
  std::string FromText;
  std::string ToText;
};

// Records 1..kMaxLines are used; record 0 stays empty.
extern LazyTable<TLine, kMaxLines + 1> PRG;  // built on first use
extern int32_t MAXL;
extern TLOGPROC WRITELOG;
extern bool DEBUG, LCLINK;
extern std::deque<std::string> OOS;
extern std::vector<std::string> CONSTS;
extern bool CASEOPEN;
extern std::string CASEVAR, CASECOND, CASELINE, CASEPREFIX;
extern int32_t CASECOUNT, BEGINLVL, BLOCKNR, ENDELSE;
extern bool SUBPROC;
extern std::array<LoopEntry, kMaxLoops> LSTACK;
extern int32_t LSTPTR;
extern std::vector<PkgRule> PKG;
extern std::string INTSUB;
extern std::array<std::string, kMaxSubs> SUBR;
extern int32_t SUBC;
extern bool PKGACTIVE, USRLIBACTIVE, STDLIBACTIVE;

// Thrown after a level-0 message when a table is full: the translation
// stops cleanly instead of writing past the table.
struct TranslationStopped {};

void DBG(int32_t level, const std::string& message);
[[noreturn]] void stopTranslation(const std::string& message);
// The log procedure as a pointer for helpers that warn optionally.
const TLOGPROC* logProc();

void LPUSH(LKIND kind, int32_t number, const std::string& condition);
void LPOP(LKIND& kind, int32_t& number, std::string& condition);

// Line preparation.
void PREPARESXBLINE(const std::string& line, int32_t& index);
void CHECKXBLINE(const std::string& statement);

// Program list: reads the source lines and writes the XB lines.
void BUILDLIST(const std::vector<std::string>& source, bool sourceEmpty, std::vector<std::string>& xbLines,
               int32_t StartLine, int32_t Increment, int32_t GosubBase, int32_t SubBase,
               const std::string& UserLib, const std::string& PkgFile);

// Libraries and packages.
void LOADLIBRARIES(const std::string& PkgFile, const std::string& UserLib, const std::string& Options);
void PKGREPLACE(std::string& statement);
void CHECKCALL(const std::string& statement);
void READLIBFILE(const std::string& file, int32_t& index);
void checkRegistry();
void lookUpLibraries(const std::string& UserLib, const std::string& PkgFile, int32_t& index);

// Character patterns for #CHAR placeholders and the AUTOCHAR routine.
std::string charPlaceholderPattern(const std::string& placeholder);
std::string definedCharPattern(int set, int code);

}  // namespace usxb2xb
