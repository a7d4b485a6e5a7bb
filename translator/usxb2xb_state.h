// Working state of one translation, shared by the line preparation, the
// program list and the library lookup. Every translation rebuilds it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/logproc.h"
#include "translator/usxb2xb_charsheld.h"
#include "translator/usxb2xb.h"

namespace usxb2xb {

// The TI numbers lines 1 to 32767, so a program holds at most this many.
constexpr int32_t kMaxLineNr = 32767;
constexpr size_t kMaxLabelName = 32;
constexpr size_t kMaxSubName = 16;
// A logical line (continuations joined) longer than this stops the translation.
constexpr size_t kMaxLogicalLine = 65535;

struct TLine {
  int32_t LineNr = 0;  // 0 unnumbered, -1 produces no XB line
  // Every label that names this line: the user's and the generated ones
  // (REPEATnnn, WHILEnnn, ENDWHILEnnn, BLOCKnnn), in the order given.
  std::vector<std::string> LineLabels;
  std::string Text;
  int32_t SourceLine = 0;  // the SXB source line it came from; 0 for library and generated lines
  int32_t Block = 0;       // 0 main program and SUB section, n+1 for the lines of generated block BLOCKn
};

// A statement waiting for the generated GOSUB block, with where it came from.
struct PendingLine {
  std::string Text;
  int32_t SourceLine = 0;
  int32_t Block = 0;
  bool EndsBlock = false;  // the RETURN that closes a BEGIN block
};

enum LKIND { lkWhile, lkRepeat };

struct LoopEntry {
  LKIND Kind = lkWhile;
  int32_t Nr = 0;
  std::string Cond;
  int32_t Line = 0;  // source line of the REPEAT or WHILE, for a loop left open
};

// A CONST definition, taken apart once when it is defined: every later
// line is tested against it.
struct Constant {
  explicit Constant(std::string_view definition);
  std::string Name;
  std::string Value;
  // The name holds neither a blank nor byte 255, which the searches add:
  // it is found only where a line holds its characters (Chars).
  bool Plain = true;
  CharsHeld Chars;
};

struct PkgRule {
  std::string FromText;
  std::string ToText;
};

// The line table: records from 1 on (record 0 stays empty), made when first
// used, as many as the program has. A record stays where it is once made, so
// references to it stay valid while later records are made; nothing is made
// before a translation runs.
class LineTable {
 public:
  constexpr LineTable() = default;
  TLine& operator[](size_t i) {
    const size_t c = i / kChunk;
    if (c < chunks_.size() && chunks_[c]) [[likely]]
      return (*chunks_[c])[i % kChunk];
    return make(i);
  }
  // Gives the memory of every record back; records made later start fresh.
  void clear() { chunks_.clear(); }
  // Calls f(index, record) for the records first to last, in order, a chunk
  // at a time: the passes over the whole table look each chunk up once.
  template <class F>
  void forEach(int32_t first, int32_t last, F&& f) {
    for (size_t i = static_cast<size_t>(first); static_cast<int64_t>(i) <= last;) {
      TLine* const chunk = &(*this)[i] - i % kChunk;
      const size_t end = std::min(static_cast<size_t>(last) + 1, (i / kChunk + 1) * kChunk);
      for (; i < end; ++i) f(static_cast<int32_t>(i), chunk[i % kChunk]);
    }
  }

 private:
  static constexpr size_t kChunk = 64;
  using Chunk = std::array<TLine, kChunk>;
  // The record's chunk is made first.
  TLine& make(size_t i);
  std::vector<std::unique_ptr<Chunk>> chunks_;
};

extern LineTable PRG;
extern int32_t MAXL;
// Records prepared so far that become XB lines.
extern int32_t XBLINES;
extern TLOGPROC WRITELOG;
extern bool DEBUG, LCLINK;
extern std::deque<PendingLine> OOS;
extern std::vector<Constant> CONSTS;
extern bool CASEOPEN;
extern std::string CASEVAR, CASECOND, CASELINE, CASEPREFIX;
extern int32_t CASECOUNT, BEGINLVL, BLOCKNR, ENDELSE;
extern bool SUBPROC;
// Where the line being prepared came from: its source line and its block.
extern int32_t CURLINE, CURBLOCK;
// The block whose lines are being collected, the source lines where the
// open BEGIN and CASE started, and each generated block's enclosing block.
extern int32_t COLLECTBLOCK, BEGINLINE, CASESTART;
// The block of the line that opened the BEGIN and the CASE: only lines of
// that block can close them.
extern int32_t BEGINCONTEXT, CASECONTEXT;
extern std::vector<int32_t> BLOCKPARENT;
// XB line number -> SXB source line of every line written.
extern std::vector<LineOrigin> LINEMAP;
// Generated labels that are never defined because of an error already
// logged (an open WHILE, a BEGIN in the SUB section): their jumps are part
// of that error and not reported again.
extern std::set<std::string> REPORTEDLABELS;
// The source line the messages logged now are about (0: none).
extern int32_t MSGLINE;
// The loops open so far, the innermost last.
extern std::vector<LoopEntry> LSTACK;
extern std::vector<PkgRule> PKG;
extern std::string INTSUB;
// Names of the SUB registry; SUBC counts those still to be looked up.
extern std::vector<std::string> SUBR;
extern int32_t SUBC;
extern bool PKGACTIVE, USRLIBACTIVE, STDLIBACTIVE;

// Thrown after a level-0 message when the program cannot fit the TI (more
// lines than it numbers) or a logical line is longer than any the reader
// joins: the translation stops cleanly and writes nothing.
struct TranslationStopped {};

void DBG(int32_t level, const std::string& message);
// Whether the caller's log shows messages of this level (setLogVerbosity):
// a trace message is built only then. The log counts a message that begins
// with "ERROR" or "Error" at any level, shown or not, so a message that may
// begin with the user's text is always written. Asked several times a line,
// so it is inline.
extern int32_t SHOWNLEVEL;
inline bool logShows(int32_t level) { return level <= SHOWNLEVEL; }
// A message about another source line than the one being worked on.
void DBGAT(int32_t sourceLine, int32_t level, const std::string& message);
[[noreturn]] void stopTranslation(const std::string& message);
// The log procedure as a pointer for helpers that warn optionally.
const TLOGPROC* logProc();

void LPUSH(LKIND kind, int32_t number, const std::string& condition, int32_t line = 0);
void LPOP(LKIND& kind, int32_t& number, std::string& condition);

// Line preparation.
void PREPARESXBLINE(const std::string& line, int32_t& index);
void CHECKXBLINE(const std::string& statement);
// Appends a statement for the generated GOSUB block, from the current line,
// to the block being collected.
void pushPending(const std::string& text, int32_t block, bool endsBlock = false);
// A BEGIN or CASE still open where it can no longer close (a SUB line, the
// end of the source) is an error naming where it opened; it is closed.
void closeOpenBlocks();
// "line N", or "a library routine" for a line that is not in the source.
std::string whereIs(int32_t sourceLine);

// Program list: reads the lines of the source text and appends the XB lines
// to `xbText`, each ended by a newline.
void BUILDLIST(std::string_view source, bool sourceEmpty, std::string& xbText,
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
