// The program list: reads the source, places the generated GOSUB block and
// the SUB section, then works on the whole line table: comments, loops, line
// numbers, labels and the XB lines written out.
#include <algorithm>
#include <bitset>
#include <charconv>
#include <unordered_map>

#include <string_view>

#include "common/ctype.h"
#include "common/strutil.h"
#include "translator/usxb2xb_jumps.h"
#include "translator/usxb2xb_state.h"
#include "translator/usxb2xb_text.h"

namespace usxb2xb {

namespace {

using strutil::copy;
using strutil::copyFrom;
using strutil::str;
using strutil::trim;
using strutil::trimRight;
using strutil::upper;

// The keyword a statement begins with, in upper case.
std::string firstWordOf(const std::string& text) {
  const std::string_view head = strutil::trimmedView(text);
  size_t end = 0;
  while (end < head.size() && isIdentChar(head[end])) ++end;
  return upper(head.substr(0, end));
}

bool beginsWithSub(const std::string& line) {
  const std::string_view head = strutil::trimmedView(line);
  return !head.empty() && ctype::TOUPPER(head[0]) == 'S' && strutil::startsWithNoCase(head, "SUB ");
}

// Whether a statement can begin with REPEAT, WHILE, UNTIL, ENDWHILE or WEND:
// the loop passes look closer at these only.
bool mayBeginLoopWord(const std::string& text) {
  if (text.empty()) return false;
  const char c = ctype::TOUPPER(text[0]);
  return c == 'R' || c == 'W' || c == 'U' || c == 'E';
}

// Whether a logical line takes the next physical line: it ends with "::",
// "..", THEN or ELSE and holds no "//", "!" or "REM " outside strings. A DATA
// line is never searched, and a THEN or ELSE at its end is a data item. The
// text is masked only for a line that ends in one of these, and only the
// text appended since the last question, so joining stays linear in the
// length of the joined line.
class Continuation {
 public:
  // A new logical line begins.
  void restart() {
    masked_.clear();
    quoted_ = false;
    commented_ = false;
    data_ = -1;
  }
  // The line lost its last characters (a ".." that joins).
  void dropTail(const std::string& line) {
    if (masked_.size() > line.size()) masked_.resize(line.size());
  }
  bool joinable(const std::string& line) {
    // Every ending that joins ends in one of these.
    if (line.empty()) return false;
    const char last = ctype::TOUPPER(line.back());
    if (last != ':' && last != '.' && last != 'N' && last != 'E') return false;
    const bool joins = strutil::endsWith(line, "::") || strutil::endsWith(line, "..");
    if (!joins && !strutil::endsWithNoCase(line, "THEN") && !strutil::endsWithNoCase(line, "ELSE"))
      return false;
    // First asked while the line is still its first physical line, which
    // decides whether it is DATA.
    if (data_ < 0) data_ = isDataStatement(line) ? 1 : 0;
    if (data_ == 1) return joins;
    catchUp(line);
    return !commented_;
  }

 private:
  // Masks the text of `line` not masked yet; a comment mark that starts up
  // to three characters before it is found too.
  void catchUp(const std::string& line) {
    const size_t from = masked_.size() >= 3 ? masked_.size() - 3 : 0;
    for (size_t i = masked_.size(); i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') quoted_ = !quoted_;
      masked_ += c == '"' || !quoted_ ? ctype::TOUPPER(c) : '\xff';
    }
    const std::string_view fresh = std::string_view(masked_).substr(from);
    if (fresh.find("//") != std::string_view::npos || fresh.find('!') != std::string_view::npos ||
        fresh.find("REM ") != std::string_view::npos) {
      commented_ = true;
    }
  }

  std::string masked_;  // the masked text of the line's first masked_.size() characters
  bool quoted_ = false, commented_ = false;
  int8_t data_ = -1;  // a DATA statement; -1 not known yet
};

struct SourceReader {
  strutil::LineReader lines;
  size_t read_ = 0;
  bool atEnd() const { return lines.atEnd(); }
  std::string_view read() {
    ++read_;
    return lines.read();
  }
  // Number of the physical line read last, from 1.
  int32_t lineNr() const { return static_cast<int32_t>(read_); }
};

// The next logical line: continuation lines joined, runs of empty lines
// absorbed into the line that follows them. `firstLine` receives the source
// line where its text begins.
std::string readLogicalLine(SourceReader& source, int32_t& firstLine) {
  std::string line(strutil::trimmedView(source.read()));
  firstLine = source.lineNr();
  MSGLINE = firstLine;
  Continuation scan;
  scan.restart();
  while (!source.atEnd() && (line.empty() || scan.joinable(line))) {
    const std::string_view next = strutil::trimmedView(source.read());
    if (line.empty()) {
      line = next;
      firstLine = MSGLINE = source.lineNr();
      scan.restart();
      continue;
    }
    if (next.empty()) continue;
    if (strutil::endsWith(line, "..")) {
      line.resize(line.size() - 2);
      scan.dropTail(line);
    }
    line += ' ';
    line += next;
    if (line.size() > kMaxLogicalLine) stopTranslation("ERROR: Line too long (max 65535 characters).");
  }
  return line;
}

// Where the statement of a line starts: after a line number or a label,
// as the line preparation takes them.
size_t statementStart(const std::string& line) {
  size_t length = lineNumberLength(line);
  if (length == 0) length = labelLength(line);
  if (length == 0) return 0;
  size_t start = length + 1;
  while (start < line.size() && line[start] == ' ') ++start;
  return start;
}

// A loop statement stands on a line of its own: what follows it after "::"
// goes on the next line. REPEAT and WHILE start their loop with it, UNTIL,
// ENDWHILE and WEND are followed by it; left on the line it would be dropped
// (ENDWHILE, WHILE) or land behind the jump back (UNTIL) and never run.
// Whether the statement of a line (after its number or label) is a loop
// statement: its keyword as the loop rewriting takes it, followed by a blank
// or the end.
bool startsWithLoopStatement(const std::string& line) {
  // A line without a ":" has no label; one that begins with a letter has
  // no line number either, and its statement begins with that letter.
  if (!line.empty() && ctype::ISALPHA(line[0]) && !mayBeginLoopWord(line) &&
      line.find(':') == std::string::npos)
    return false;
  const std::string_view statement = std::string_view(line).substr(statementStart(line));
  size_t word = 0;
  while (word < statement.size() && ctype::ISALPHA(statement[word])) ++word;
  if (word < statement.size() && statement[word] != ' ') return false;
  const std::string_view keyword = statement.substr(0, word);
  for (const std::string_view loopWord : {"REPEAT", "UNTIL", "WHILE", "ENDWHILE", "WEND"})
    if (strutil::equalsNoCase(keyword, loopWord)) return true;
  return false;
}

std::vector<std::string> splitLoopStatements(std::string line) {
  std::vector<std::string> parts;
  for (;;) {
    const size_t end = startsWithLoopStatement(line) ? CMDEND(line) : line.size();
    if (end >= line.size()) break;
    // A "::" after a "!" belongs to the remark, as in XB, and one after a
    // "//" to the comment.
    if (const size_t bang = POSUNQUOTED("!", line); bang > 0 && bang - 1 < end) break;
    if (const size_t slashes = POSUNQUOTED("//", line); slashes > 0 && slashes - 1 < end) break;
    std::string rest = trim(copyFrom(line, end + 3));
    if (rest.empty()) break;
    parts.push_back(trim(line.substr(0, end)));
    line = std::move(rest);
  }
  parts.push_back(std::move(line));
  return parts;
}

// A BEGIN or CASE can only be closed by a line of the block it was opened
// in; the RETURN that ends that block, or a line of another block, finds
// it open.
bool leavesOpenBlock(const PendingLine& pending) {
  bool begin = BEGINLVL > 0 && (pending.EndsBlock || pending.Block != BEGINCONTEXT);
  bool selection = CASEOPEN && (pending.EndsBlock || pending.Block != CASECONTEXT);
  return begin || selection;
}

void prepareGenerated(const std::string& line, int32_t& index) {
  CURLINE = 0;
  CURBLOCK = 0;
  PREPARESXBLINE(line, index);
}

// The generated GOSUB block: END, the GOSUB base, every pending statement
// (blocks nested in blocks are appended while this runs) and the SUB base.
// `lineNr` is the source line that ends the main program (a SUB or the last).
void insertGosubBlock(int32_t GosubBase, int32_t& SubBase, int32_t& index, int32_t lineNr) {
  if (index <= 1 || upper(trim(PRG[index - 1].Text)) != "END") prepareGenerated("END", index);
  if (SUBPROC) {
    DBGAT(lineNr, 1, "WARNING: Second GOSUB Block after SUB not allowed.");
  } else {
    prepareGenerated(str(GosubBase), index);
  }
  while (!OOS.empty()) {
    PendingLine pending = std::move(OOS.front());
    OOS.pop_front();
    if (leavesOpenBlock(pending)) closeOpenBlocks();
    CURLINE = pending.SourceLine;
    CURBLOCK = pending.Block;
    PREPARESXBLINE(pending.Text, index);
  }
  CURBLOCK = 0;
  closeOpenBlocks();
  if (SUBPROC) {
    DBGAT(lineNr, 1, "WARNING: Second SUB Block not allowed.");
  } else {
    prepareGenerated(str(SubBase), index);
    SubBase = 0;
  }
  SUBPROC = true;
}

// Phase A: every logical line through the line preparation.
void readSource(SourceReader& source, bool sourceEmpty, int32_t GosubBase, int32_t& SubBase, int32_t& index) {
  if (sourceEmpty) {
    DBG(0, "Error reading SXB input file");
    return;
  }
  while (!source.atEnd()) {
    int32_t lineNr = 0;
    std::string line = readLogicalLine(source, lineNr);
    bool sub = beginsWithSub(line);
    // No BEGIN block or CASE reaches into the SUB section.
    if (sub) closeOpenBlocks();
    if (OOS.empty() && sub && SubBase > 0) {
      DBG(4, "No generated GOSUB-Routines. Finish program with SUB Routines.");
      prepareGenerated(str(SubBase), index);
      SubBase = 0;
      SUBPROC = true;
    }
    if (!OOS.empty() && (sub || source.atEnd())) {
      DBG(3, "Inserting Out-of-Sequence statements (generated GOSUB lines)");
      if (source.atEnd()) {
        DBG(4, "No SUB-Routines. Finish program first.");
        CURLINE = lineNr;
        CURBLOCK = 0;
        if (!line.empty()) PREPARESXBLINE(line, index);
        line.clear();
        closeOpenBlocks();
      }
      insertGosubBlock(GosubBase, SubBase, index, lineNr);
    }
    CURLINE = lineNr;
    CURBLOCK = 0;
    // A branch of an open CASE is one statement line of its own kind.
    if (CASEOPEN && BEGINLVL == 0) {
      PREPARESXBLINE(line, index);
      continue;
    }
    if (!startsWithLoopStatement(line)) {
      PREPARESXBLINE(line, index);
      continue;
    }
    for (const std::string& part : splitLoopStatements(line)) PREPARESXBLINE(part, index);
  }
  closeOpenBlocks();
}

// Phase C: "//" comments are cut off; lines that were only comments empty.
// Gives the records that may hold a loop statement then (mayBeginLoopWord),
// in order: the loop passes look at these only. A loop pass rewrites only
// such records, so no other record becomes one.
std::vector<int32_t> removeComments() {
  std::vector<int32_t> loopLines;
  PRG.forEach(1, MAXL, [&](int32_t i, TLine& line) {
    MSGLINE = line.SourceLine;
    if (const size_t at = commentPos(line.Text); at > 0) {
      if (logShows(4)) DBG(4, "Remove comment " + copyFrom(line.Text, at));
      line.Text.resize(at - 1);
    }
    if (mayBeginLoopWord(line.Text)) loopLines.push_back(i);
  });
  return loopLines;
}

// An UNTIL, ENDWHILE or WEND with no loop open: the nesting error, and the
// line it stands on. The line is left as written.
bool strayCloser(const TLine& line, const std::string& what) {
  if (!LSTACK.empty()) return false;
  LKIND kind = lkRepeat;
  int32_t number = 0;
  std::string condition;
  LPOP(kind, number, condition);
  DBG(0, "ERROR: " + what + " in " + whereIs(line.SourceLine) + ": <" + trim(line.Text) + ">");
  return true;
}

// A loop statement and its "!" remark, which ends the generated line: left
// in a condition it would swallow the rest of the line (IF X<5 ! note THEN
// WHILE001 is an IF without THEN).
struct LoopText {
  std::string statement;  // with the trailing blank of a prepared statement
  std::string remark;     // "! ..." or empty

  // The remark as the end of a generated line.
  std::string tail() const { return remark.empty() ? "" : " " + remark; }
};

LoopText withoutRemark(const std::string& text) {
  const size_t bang = POSUNQUOTED("!", text);
  if (bang == 0 || bang - 1 >= CMDEND(text)) return {text, ""};
  return {trimRight(text.substr(0, bang - 1)) + " ", trim(text.substr(bang - 1))};
}

// Loops of the two kinds must nest: a REPEAT ... UNTIL that begins outside
// a WHILE loop and ends inside it (or the other way round) would be paired
// by the two rewriting passes without a word, each on its own, into jumps
// that cross. Closers without an opener of their kind and loops left open
// are the rewriting passes' to report.
void checkLoopNesting(const std::vector<int32_t>& loopLines) {
  struct Open {
    LKIND kind;
    int32_t line;
  };
  std::vector<Open> open;
  auto name = [](LKIND kind) { return kind == lkRepeat ? std::string("REPEAT") : std::string("WHILE"); };
  for (const int32_t i : loopLines) {
    const TLine& line = PRG[i];
    const std::string& text = line.Text;
    if (strutil::startsWithNoCase(text, "REPEAT ") || strutil::startsWithNoCase(text, "WHILE ")) {
      open.push_back({strutil::startsWithNoCase(text, "REPEAT ") ? lkRepeat : lkWhile, line.SourceLine});
      continue;
    }
    const bool until = strutil::startsWithNoCase(text, "UNTIL ");
    if (!until && !strutil::startsWithNoCase(text, "ENDWHILE ") && !strutil::startsWithNoCase(text, "WEND "))
      continue;
    const LKIND kind = until ? lkRepeat : lkWhile;
    auto match = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.kind == kind; });
    if (match == open.rend()) continue;
    if (match != open.rbegin()) {
      const Open& inner = open.back();
      DBGAT(line.SourceLine, 0,
            "ERROR in Nesting: loops interleaved: " + name(kind) + " in " + whereIs(match->line) +
                " ends with " + firstWordOf(text) + " in " + whereIs(line.SourceLine) + " inside " +
                name(inner.kind) + " in " + whereIs(inner.line) + ".");
    }
    open.erase(std::next(match).base());
  }
}

// Phase D: REPEAT ... UNTIL becomes a label and an IF NOT (...) THEN jump.
void rewriteRepeatLoops(const std::vector<int32_t>& loopLines, int32_t& loopCounter) {
  for (const int32_t i : loopLines) {
    TLine& line = PRG[i];
    MSGLINE = line.SourceLine;
    if (!mayBeginLoopWord(line.Text)) continue;
    if (strutil::startsWithNoCase(line.Text, "REPEAT ")) {
      line.Text = trim(copyFrom(line.Text, 8)) + " ";
      ++loopCounter;
      LPUSH(lkRepeat, loopCounter, "", line.SourceLine);
      line.LineLabels.push_back("REPEAT" + threeDigits(loopCounter));
      if (logShows(3)) DBG(3, "REPEAT: " + line.LineLabels.back() + ":");
    } else if (strutil::startsWithNoCase(line.Text, "UNTIL ")) {
      LKIND kind = lkRepeat;
      int32_t number = 0;
      std::string condition;
      if (strayCloser(line, "UNTIL without REPEAT")) continue;
      LPOP(kind, number, condition);
      const LoopText until = withoutRemark(line.Text);
      size_t end = CMDEND(until.statement);
      condition = trim(copy(until.statement, 7, end >= 7 ? end - 7 : 0));
      if (condition.empty()) DBG(0, "ERROR: UNTIL without condition in " + whereIs(line.SourceLine) + ".");
      if (kind == lkWhile) {
        DBG(0, "ERROR in Nesting: ENDWHILE expected in " + whereIs(line.SourceLine));
        REPORTEDLABELS.insert("REPEAT" + threeDigits(number));
      }
      if (logShows(3)) DBG(3, "UNTIL [" + condition + "]");
      line.Text = "IF NOT (" + condition + ") THEN REPEAT" + threeDigits(number) +
                  trimRight(copyFrom(until.statement, end)) + until.tail() + " ";
      if (logShows(4)) DBG(4, line.Text);
    }
  }
}

// Phase E: WHILE ... ENDWHILE tests its condition at the bottom; the first
// jump enters the test directly.
void rewriteWhileLoops(const std::vector<int32_t>& loopLines, int32_t& loopCounter) {
  for (const int32_t i : loopLines) {
    TLine& line = PRG[i];
    MSGLINE = line.SourceLine;
    if (!mayBeginLoopWord(line.Text)) continue;
    if (strutil::startsWithNoCase(line.Text, "WHILE ")) {
      ++loopCounter;
      const LoopText loop = withoutRemark(line.Text);
      size_t end = CMDEND(loop.statement);
      std::string condition = copy(loop.statement, 7, end >= 7 ? end - 7 : 0);
      if (trim(condition).empty())
        DBG(0, "ERROR: WHILE without condition in " + whereIs(line.SourceLine) + ".");
      LPUSH(lkWhile, loopCounter, condition, line.SourceLine);
      if (logShows(3)) DBG(3, "WHILE [" + condition + "]");
      line.Text = "GOTO ENDWHILE" + threeDigits(loopCounter) + loop.tail();
      if (i + 1 <= MAXL) {
        // The extra record of a bare WHILE holds a placeholder for this label.
        std::vector<std::string>& labels = PRG[i + 1].LineLabels;
        std::erase(labels, std::string("<WHILE>"));
        labels.push_back("WHILE" + threeDigits(loopCounter));
      }
    } else if (strutil::startsWithNoCase(line.Text, "ENDWHILE ") ||
               strutil::startsWithNoCase(line.Text, "WEND ")) {
      LKIND kind = lkWhile;
      int32_t number = 0;
      std::string condition;
      if (strayCloser(line, "ENDWHILE without WHILE")) continue;
      LPOP(kind, number, condition);
      if (kind == lkRepeat) {
        DBG(0, "ERROR in Nesting: UNTIL expected in " + whereIs(line.SourceLine));
        REPORTEDLABELS.insert("WHILE" + threeDigits(number));
      }
      line.LineLabels.push_back("ENDWHILE" + threeDigits(number));
      line.Text = "IF " + condition + " THEN WHILE" + threeDigits(number) + withoutRemark(line.Text).tail();
    }
  }
}

// Loops still open once every UNTIL and ENDWHILE has been seen. The label
// the jump of an open WHILE names is never defined; that is part of this
// error, not one of its own.
void reportOpenLoops() {
  for (; !LSTACK.empty(); LSTACK.pop_back()) {
    const LoopEntry& loop = LSTACK.back();
    std::string what = loop.Kind == lkRepeat ? "REPEAT without UNTIL" : "WHILE without WEND/ENDWHILE";
    DBGAT(loop.Line, 0, "ERROR: " + what + ", opened in " + whereIs(loop.Line) + ".");
    if (loop.Kind == lkWhile) REPORTEDLABELS.insert("ENDWHILE" + threeDigits(loop.Nr));
  }
}

// Every SUB ends with SUBEND before the next SUB and before the end.
void checkSubSections() {
  int32_t open = 0;
  auto unclosed = [](int32_t record) {
    int32_t line = PRG[record].SourceLine;
    DBGAT(line, 0, "ERROR: SUB without SUBEND, opened in " + whereIs(line) + ".");
  };
  PRG.forEach(1, MAXL, [&](int32_t i, const TLine& record) {
    const std::string& text = record.Text;
    const auto head = std::find_if_not(text.begin(), text.end(), strutil::isTrimmed);
    if (head == text.end() || ctype::TOUPPER(*head) != 'S') return;  // neither SUB nor SUBEND
    std::string word = firstWordOf(text);
    if (word == "SUB") {
      if (open) unclosed(open);
      open = i;
    } else if (word == "SUBEND") {
      int32_t line = record.SourceLine;
      if (!open) DBGAT(line, 0, "ERROR: SUBEND without SUB in " + whereIs(line) + ".");
      open = 0;
    }
  });
  if (open) unclosed(open);
}

// Phase F: one record's number; `running` is the number the next line gets.
void numberLine(TLine& line, int64_t& running, int32_t Increment) {
  // Blank when every character is one trimming removes; most texts begin
  // with a letter.
  const bool empty = std::all_of(line.Text.begin(), line.Text.end(), strutil::isTrimmed);
  if (line.LineNr == 0) {
    if (empty) {
      line.LineNr = -1;
    } else {
      line.LineNr = static_cast<int32_t>(std::min<int64_t>(running, INT32_MAX));
      running += Increment;
    }
    return;
  }
  if (line.LineNr > running) {
    if (logShows(4)) DBG(4, "Overwriting Line-Number " + str(running) + " with " + str(line.LineNr));
    running = line.LineNr;
  }
  if (line.LineNr == running) {
    if (empty) {
      line.LineNr = -1;
    } else {
      running = line.LineNr + static_cast<int64_t>(Increment);
    }
  } else {
    DBG(0, "ERROR in line-numbering! " + str(running) + " larger than " + str(line.LineNr));
    // A record without a statement cannot become an XB line of its own.
    if (empty) line.LineNr = -1;
  }
}

// Phase F: line numbers.
void numberLines(int32_t StartLine, int32_t Increment) {
  int64_t running = StartLine;
  bool tooHigh = false;
  PRG.forEach(1, MAXL, [&](int32_t, TLine& line) {
    MSGLINE = line.SourceLine;
    // Most records are statements without a number of their own: they take
    // the next one. numberLine does the rest.
    if (line.LineNr == 0 && !line.Text.empty() && !strutil::isTrimmed(line.Text[0])) {
      line.LineNr = static_cast<int32_t>(std::min<int64_t>(running, INT32_MAX));
      running += Increment;
    } else {
      numberLine(line, running, Increment);
    }
    // The TI numbers lines 1 to 32767; the first line beyond is reported.
    if (line.LineNr > kMaxLineNr && !tooHigh) {
      DBG(0, "ERROR: Line number " + str(line.LineNr) + " above 32767 in " + whereIs(line.SourceLine) + ".");
      tooHigh = true;
    }
  });
  MSGLINE = 0;
  DBG(3, "");
  DBG(3, "Line Number Table");
}

struct LabelEntry {
  std::string Name;
  int32_t Number;
  int32_t Defined;  // record that carries the label
  int32_t Target;   // record it stands for
};

// Each name's first definition, keyed by the name the entry holds. Most
// words of a line begin with a character no label begins with and are not
// looked up.
class LabelMap {
 public:
  explicit LabelMap(size_t count) { map_.reserve(count); }
  // The definition of the entry's name: the entry itself unless the name
  // was defined before.
  const LabelEntry& add(const LabelEntry& entry) {
    firstChars_.set(static_cast<unsigned char>(entry.Name.empty() ? 0 : entry.Name[0]));
    return *map_.emplace(entry.Name, &entry).first->second;
  }
  const LabelEntry* find(std::string_view name) const {
    if (!firstChars_.test(static_cast<unsigned char>(name.empty() ? 0 : name[0]))) return nullptr;
    const auto found = map_.find(name);
    return found == map_.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string_view, const LabelEntry*> map_;
  std::bitset<256> firstChars_;
};

// True when a line of block `from` lies inside block `block` (a block lies
// inside itself and inside every block around it).
bool insideBlock(int32_t from, int32_t block) {
  while (from != block) {
    if (from == 0 || from >= static_cast<int32_t>(BLOCKPARENT.size())) return false;
    from = BLOCKPARENT[from];
  }
  return true;
}

// Every name used as a line reference must be a label; a jump may not enter
// a generated block from outside, as the block runs as a GOSUB routine and
// its RETURN would find no GOSUB.
// `targets` are the references of the line as written in the source; the
// messages show it as written to the XB text.
void checkReferences(const TLine& line, const std::vector<JumpTarget>& targets,
                     const LabelMap& labels) {
  for (const JumpTarget& target : targets) {
    const LabelEntry* const found = labels.find(target.Name);
    if (!found) {
      if (REPORTEDLABELS.count(target.Name)) continue;
      DBG(0, "ERROR: Unknown label " + target.Name + " in " + whereIs(line.SourceLine) + ": <" +
                 trim(line.Text) + ">");
      continue;
    }
    const LabelEntry& entry = *found;
    int32_t block = PRG[entry.Target].Block;
    if (target.Goto && !insideBlock(line.Block, block)) {
      DBG(0, "ERROR: Jump into a BEGIN block: label " + entry.Name + " in " +
                 whereIs(PRG[entry.Defined].SourceLine) + " is entered from " + whereIs(line.SourceLine) +
                 ": <" + trim(line.Text) + ">");
    } else if (target.Goto && block != 0 && block != line.Block) {
      // Both blocks run as GOSUB routines: the jump leaves the inner one's
      // return address behind, so the outer one's RETURN would go back into
      // the inner caller and run the rest of the outer block twice.
      DBG(0, "ERROR: Jump out of a nested BEGIN block: label " + entry.Name + " in " +
                 whereIs(PRG[entry.Defined].SourceLine) + " lies in an enclosing block, entered from " +
                 whereIs(line.SourceLine) + ": <" + trim(line.Text) + ">");
    }
  }
}

bool isLabelChar(unsigned char c) {
  return ctype::ISALNUM(c) || c == '_';
}

// Whether `text` can refer to a line by name: a label replaced and every
// name a jump scan finds follow a blank or a comma that the line itself
// holds outside strings. Most lines hold none and need no masked text.
bool mayHoldReference(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if ((text[i] == ' ' || text[i] == ',') && isLabelChar(text[i + 1])) return true;
  return false;
}

// Replaces every reference to a label in `text`: a whole name after a blank
// or a comma, outside strings, comments and DATA, not followed by more of a
// name. Each run of name characters is looked up once, so the work grows
// with the text, not with the number of labels; an inserted number is never
// taken for a label again.
bool replaceLabelReferences(std::string& text, const LabelMap& labels) {
  // A view until the first label is found; a copy from then on, as the log
  // may search other lines.
  std::string_view masked = searchableView(text);
  std::string maskedCopy;
  std::string result;
  size_t copied = 0;
  for (size_t i = 0; i + 1 < masked.size(); ++i) {
    if (masked[i] != ' ' && masked[i] != ',') continue;
    size_t end = i + 1;
    while (end < masked.size() && isLabelChar(masked[end])) ++end;
    if (end == i + 1 || end > text.size()) continue;
    if (end < text.size() && (text[end] == '@' || text[end] == '$')) continue;
    const LabelEntry* const found = labels.find(masked.substr(i + 1, end - i - 1));
    if (!found) continue;
    if (copied == 0 && result.empty()) {
      maskedCopy = masked;
      masked = maskedCopy;
      if (logShows(4)) {
        DBG(4, "Label replace");
        DBG(4, "     " + text);
      }
    }
    result.append(text, copied, i + 1 - copied);
    result += str(found->Number);
    copied = end;
    i = end - 1;
  }
  if (copied == 0) return false;
  result.append(text, copied, std::string::npos);
  text = std::move(result);
  if (logShows(4)) DBG(4, "  -> " + text);
  return true;
}

// Phase G: labels become line numbers.
void replaceLabels() {
  std::vector<LabelEntry> table;
  PRG.forEach(1, MAXL, [&](int32_t i, const TLine& record) {
    if (record.LineLabels.empty()) return;
    MSGLINE = record.SourceLine;
    int32_t j = i;
    while (j <= MAXL && PRG[j].LineNr == -1) ++j;
    for (const std::string& name : record.LineLabels) {
      if (strutil::startsWith(name, "<")) continue;  // placeholder of a bare WHILE
      if (j > MAXL) {
        DBG(1, "Warning: Label " + name + " has no line to stand for.");
        continue;
      }
      table.push_back({name, PRG[j].LineNr, i, j});
    }
  });
  // The table is listed longest name first, as the replacement once worked.
  std::stable_sort(table.begin(), table.end(),
                   [](const LabelEntry& a, const LabelEntry& b) { return a.Name.size() > b.Name.size(); });
  // The table stays as it is from here on: the map keeps views of its names.
  LabelMap labels(table.size());
  for (const LabelEntry& entry : table) {
    if (logShows(3)) DBG(3, "   " + entry.Name + " -> " + str(entry.Number));
    // A second definition does not win over the first, and is told: jumps
    // meant for it would go to the first.
    if (const LabelEntry& known = labels.add(entry); &known != &entry) {
      const int32_t first = known.Defined;
      DBGAT(PRG[entry.Defined].SourceLine, 1,
            "Warning: Label " + entry.Name + " defined again in " + whereIs(PRG[entry.Defined].SourceLine) +
                "; jumps go to its first definition in " + whereIs(PRG[first].SourceLine) + ".");
    }
  }
  MSGLINE = 0;
  PRG.forEach(1, MAXL, [&](int32_t, TLine& line) {
    if (line.LineNr <= 0) return;
    MSGLINE = line.SourceLine;
    if (!mayHoldReference(line.Text)) return;
    std::vector<JumpTarget> targets = jumpTargets(line.Text);
    if (replaceLabelReferences(line.Text, labels)) limitLine(line.Text, logProc());
    checkReferences(line, targets, labels);
  });
}

// Phase H: the XB text, one numbered line per record that produces one.
// The lines go straight into one text, made large enough for all of them
// first and filled through a pointer: a string per line, or appends that
// each check the room left, would cost more than the copying itself.
void writeLines(std::string& xbText) {
  DBG(4, "");
  DBG(4, "Standard Extended Basic:");
  DBG(4, "");
  // A line takes at most ten digits, a blank, its untrimmed text and the
  // newline; the text is cut to what was written at the end.
  constexpr size_t kMostAroundText = 12;
  const size_t start = xbText.size();
  size_t bound = start;
  size_t count = 0;
  PRG.forEach(1, MAXL, [&](int32_t, const TLine& line) {
    if (line.LineNr <= 0) return;
    bound += line.Text.size() + kMostAroundText;
    ++count;
  });
  xbText.resize(bound);
  char* const first = xbText.data();
  char* out = first + start;
  // The map grows line by line: the log may look lines up in it meanwhile.
  LINEMAP.reserve(LINEMAP.size() + count);
  PRG.forEach(1, MAXL, [&](int32_t, const TLine& line) {
    if (line.LineNr <= 0) return;
    MSGLINE = line.SourceLine;
    if (logShows(4)) DBG(4, str(line.LineNr) + " " + line.Text);
    out = std::to_chars(out, out + 10, line.LineNr).ptr;
    *out++ = ' ';
    const std::string_view statement = strutil::trimmedView(line.Text);
    statement.copy(out, statement.size());
    out += statement.size();
    *out++ = '\n';
    LINEMAP.push_back({line.LineNr, line.SourceLine});
  });
  xbText.resize(static_cast<size_t>(out - first));
}

}  // namespace

void BUILDLIST(std::string_view source, bool sourceEmpty, std::string& xbText,
               int32_t StartLine, int32_t Increment, int32_t GosubBase, int32_t SubBase,
               const std::string& UserLib, const std::string& PkgFile) {
  int32_t index = 1;
  int32_t loopCounter = 0;
  CASEOPEN = false;
  SUBPROC = false;
  BEGINLVL = 0;
  BLOCKNR = 0;
  BLOCKPARENT.assign(1, 0);
  REPORTEDLABELS.clear();
  CURLINE = CURBLOCK = COLLECTBLOCK = 0;
  OOS.clear();
  CONSTS.clear();
  LINEMAP.clear();
  MAXL = 0;
  XBLINES = 0;

  SourceReader reader{strutil::LineReader(source)};
  readSource(reader, sourceEmpty, GosubBase, SubBase, index);

  CURLINE = CURBLOCK = MSGLINE = 0;
  checkRegistry();
  lookUpLibraries(UserLib, PkgFile, index);
  closeOpenBlocks();
  MAXL = index - 1;
  MSGLINE = 0;
  checkSubSections();

  const std::vector<int32_t> loopLines = removeComments();
  checkLoopNesting(loopLines);
  rewriteRepeatLoops(loopLines, loopCounter);
  rewriteWhileLoops(loopLines, loopCounter);
  reportOpenLoops();
  numberLines(StartLine, Increment);
  replaceLabels();
  writeLines(xbText);
  MSGLINE = 0;
}

}  // namespace usxb2xb
