#include "tidbit/tidbit.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "common/ctype.h"
#include "common/fileutil.h"
#include "common/strutil.h"

namespace tidbit {

namespace {

// Made by the compiler rather than at start-up, so that the runs of
// velmora-cli that translate no TidBit do not touch their pages.
// Source lines of the running translation and the reading position in them.
constinit std::vector<std::string> TXT;
size_t txtNext = 0;
// XB text written by pass 2.
constinit std::string XB;
constinit LogSlot WRITELOG;

constinit std::array<TLabel, kMaxLabels + 1> LABELS;  // entry 0 unused: the table counts from 1
int32_t NUMLABELS = 0;

void logError(const std::string& message) {
  if (WRITELOG) WRITELOG(0, message);
}

// Blank lines, "//" comment lines and ENDIF lines carry no code.
bool isSkippable(const std::string& trimmed) {
  return trimmed.empty() || strutil::startsWith(trimmed, "//") || strutil::equalsNoCase(trimmed, "ENDIF");
}

bool isRem(const std::string& line) {
  return strutil::equalsNoCase(line, "REM") || strutil::startsWithNoCase(line, "REM ");
}

bool isElseLine(const std::string& line) {
  return strutil::equalsNoCase(line, "ELSE") || strutil::startsWithNoCase(line, "ELSE ");
}

// Cuts a "!" or "//" comment off the line, outside double-quoted strings.
// A "!" comment is kept in `comment` for the end of the statement; a comment
// already waiting (from a continued line) is kept in front of it.
void cutComment(std::string& line, std::string& comment) {
  bool inString = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      // Two quotes inside a string are one quote: both toggles cancel out.
      inString = !inString;
      continue;
    }
    if (inString) continue;
    if (c == '!') {
      comment += (i > 0 && line[i - 1] == ' ') ? " !" : "!";
      comment += line.substr(i + 1);
      line = strutil::trim(line.substr(0, i));
      return;
    }
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      line = strutil::trim(line.substr(0, i));
      return;
    }
  }
}

// State of pass 1 over one translation.
struct Pass1 {
  int32_t increment = 10;
  int64_t number = 100;  // running line number
  int32_t sourceCount = 0;
  std::string continuation;
  std::string lookAhead;
  std::string comment;
  std::array<std::string, kMaxPending> pending;  // empty slot = free
  std::vector<TCode> code;
};

enum class Step { Next, EndPass, Stop };

// One source line of pass 1 (steps 3 to 10). `lineNo` is the line's own
// position in the source, used by the warnings.
Step processLine(Pass1& p, std::string line, int32_t lineNo) {
  if (isSkippable(line)) {
    DBG("Skipping blank line, comment, or pseudo token.");
    return Step::Next;
  }

  // Line number override. Digits at the start of a continued line belong to
  // the statement (a THEN target, a number split by ".."), so they stay.
  if (p.continuation.empty() && !line.empty() && ctype::ISDIGIT(line[0])) {
    size_t n = 0;
    int64_t value = 0;
    while (n < line.size() && ctype::ISDIGIT(line[n])) {
      if (value <= INT32_MAX) value = value * 10 + (line[n] - '0');
      ++n;
    }
    if (value > INT32_MAX) value = INT32_MAX;
    if (value >= p.number) {
      DBG("Overriding line number: [" + strutil::str(p.number) + "] with [" + strutil::str(value) + "].");
      p.number = value;
    } else {
      DBG("Ignoring line number override: [" + strutil::str(value) + "].  keeping line number: [" +
          strutil::str(p.number) + "].");
    }
    line = strutil::trim(line.substr(n));
  }

  if (!isRem(line)) {
    cutComment(line, p.comment);
    if (strutil::endsWith(line, "..")) {
      p.continuation += line.substr(0, line.size() - 2);
      DBG("Continuation text: [" + p.continuation + "]");
      return Step::Next;
    }
    if (strutil::endsWith(line, "::") || strutil::endsWithNoCase(line, "THEN") ||
        strutil::endsWithNoCase(line, "ELSE") || isElseLine(p.lookAhead)) {
      p.continuation += line + " ";
      DBG("Continuation text: [" + p.continuation + "]");
      return Step::Next;
    }
    if (!p.continuation.empty()) {
      line = p.continuation + line;
      p.continuation.clear();
      DBG("Found line: [" + line + "]");
    }
  }

  std::string label = Getlabel(line);
  if (!label.empty()) {
    if (IDXLABEL(label) >= 0) {
      DBG("WARNING: Ignoring duplicate label [" + label + "] on line [" + strutil::str(lineNo) + "]");
      label.clear();
    } else if (strutil::equalsNoCase(label, "PRINT:")) {
      DBG("WARNING: Ignoring reserved word label [" + label + "] on line [" + strutil::str(lineNo) + "]");
      label.clear();
    } else {
      // The running number is at most the last override, which fits 32 bits.
      if (!ADDLABEL(label, static_cast<int32_t>(p.number))) return Step::Stop;
      DBG("Label: [" + label + "] on line: " + strutil::str(p.number));
    }
  }

  if (!label.empty() && line.size() == label.size()) {
    for (std::string& slot : p.pending) {
      if (slot.empty()) {
        slot = label;
        DBG("Needs fixup: [" + label + "]");
        return Step::Next;
      }
    }
    logError("Error: More than " + strutil::str(kMaxPending) + " labels without code in a row!");
    return Step::Stop;
  }
  if (line.empty() && p.comment.empty()) return Step::Next;

  // A code line. Its number must be a valid XB line number.
  if (p.number > kMaxLineNumber) {
    logError("FATAL ERROR: line number exceeds maximum of " + strutil::str(kMaxLineNumber));
    return Step::EndPass;
  }
  if (static_cast<int32_t>(p.code.size()) >= kMaxCode) {
    logError("Error: More than " + strutil::str(kMaxCode) + " code lines used!");
    return Step::Stop;
  }
  const int32_t number = static_cast<int32_t>(p.number);
  for (std::string& slot : p.pending) {
    if (slot.empty()) continue;
    ADDLABEL(slot, number);  // already in the table, so it cannot overflow
    DBG("Fixup: [" + slot + "] = " + strutil::str(number));
    slot.clear();
  }
  std::string stmt = strutil::trim(line.substr(label.size())) + p.comment;
  p.comment.clear();
  if (strutil::str(number).size() + stmt.size() > static_cast<size_t>(kMaxXbLineLength)) {
    DBG("WARNING: Source line [" + strutil::str(lineNo) + "], BASIC line [" + strutil::str(number) +
        "] is too long");
  }
  DBG("Code: " + strutil::str(number) + " " + stmt);
  p.code.push_back({stmt, number});
  p.number += p.increment;
  return Step::Next;
}

void loadSource(std::string_view source) {
  TXT = strutil::splitLines(source);
  txtNext = 0;
  XB.clear();
}

}  // namespace

void DBG(const std::string& message) {
  if (DEBUG && WRITELOG) WRITELOG(2, message);
}

void setLog(TLOGPROC writeLog) { WRITELOG = std::move(writeLog); }

bool getline(std::string& line) {
  if (txtNext >= TXT.size()) return false;
  line = TXT[txtNext++];
  for (char& c : line)
    if (ctype::ISSPACE(static_cast<unsigned char>(c))) c = ' ';
  return true;
}

std::string Getlabel(std::string_view s) {
  size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  if (colon + 1 < s.size() && s[colon + 1] == ':') return {};
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!ctype::ISALNUM(c) && c != '_') return {};
  }
  return std::string(s.substr(0, colon + 1));
}

int32_t IDXLABEL(std::string_view name) {
  const std::string key = strutil::upper(name);
  for (int32_t i = 1; i <= NUMLABELS; ++i)
    if (LABELS[i].LabelName == key) return LABELS[i].LabelLine;
  return -1;
}

bool ADDLABEL(std::string_view name, int32_t line) {
  const std::string key = strutil::upper(name);
  int32_t at = 0;
  for (int32_t i = 1; i <= NUMLABELS && at == 0; ++i)
    if (LABELS[i].LabelName == key) at = i;
  if (at == 0) {
    if (NUMLABELS >= kMaxLabels) {
      logError("Error: More than " + strutil::str(kMaxLabels) + " labels used!");
      return false;
    }
    at = ++NUMLABELS;
  }
  LABELS[at] = {key, line};
  return true;
}

void clearLabels() {
  NUMLABELS = 0;
  for (TLabel& l : LABELS) l = {};
}

int32_t labelCount() { return NUMLABELS; }

const TLabel& labelAt(int32_t index) {
  if (index < 1 || index > NUMLABELS) throw std::out_of_range("label index");
  return LABELS[index];
}

bool TRANSLATE(int32_t StartLine, int32_t Increment) {
  if (StartLine < 1 || StartLine > kMaxLineNumber) StartLine = 100;
  if (Increment < 1 || Increment > 100) Increment = 10;
  Pass1 p;
  p.increment = Increment;
  p.number = StartLine;
  // Every run starts with an empty label table, so labels of an earlier
  // translation are neither duplicates nor jump targets.
  clearLabels();
  DBG("Pass 1, find all labels and assign line numbers");

  Step step = Step::Next;
  std::string line;
  bool have = getline(line);
  while (have) {
    ++p.sourceCount;
    const int32_t lineNo = p.sourceCount;
    line = strutil::trim(line);

    std::string next;
    bool haveNext = false;
    std::string raw;
    while (getline(raw)) {
      std::string t = strutil::trim(raw);
      if (!isSkippable(t)) {
        next = t;
        haveNext = true;
        break;
      }
      ++p.sourceCount;
      DBG("Look-ahead skipping blank line, comment, or pseudo token.");
    }
    p.lookAhead = next;

    step = processLine(p, line, lineNo);
    if (step != Step::Next) break;
    line = next;
    have = haveNext;
  }
  if (step == Step::Stop) return false;

  DBG(" ");
  DBG("Labels:");
  for (int32_t i = 1; i <= NUMLABELS; ++i) DBG(LABELS[i].LabelName + " " + strutil::str(LABELS[i].LabelLine));
  DBG(" ");
  DBG("Program Code:");
  for (const TCode& c : p.code) DBG(strutil::str(c.BasicLine) + " " + c.Stmt);

  DBG(" ");
  DBG("Pass 2, replace labels with line numbers...");
  for (TCode& c : p.code) {
    c.Stmt = parse(c.Stmt, c.BasicLine);
    std::string out = strutil::str(c.BasicLine) + " " + c.Stmt;
    DBG(out);
    XB += out;
    XB += '\n';
  }
  return step == Step::Next;
}

std::string translateText(std::string_view source, int32_t startLine, int32_t increment, TLOGPROC writeLog,
                          bool* complete) {
  setLog(std::move(writeLog));
  loadSource(source);
  bool ok = TRANSLATE(startLine, increment);
  if (complete) *complete = ok;
  std::string result = std::move(XB);
  XB.clear();
  TXT.clear();
  return result;
}

int32_t EXPORTXB(const std::string& SourceFile, const std::string& XbFile, int32_t StartLine, int32_t Increment,
                 TLOGPROC WriteLog, const std::string& /*Options*/) {
  std::optional<std::string> source = fileutil::readFile(SourceFile);
  if (!source) throw std::runtime_error("Cannot read file " + SourceFile);
  bool complete = false;
  std::string xb = translateText(*source, StartLine, Increment, std::move(WriteLog), &complete);
  if (!fileutil::writeFile(XbFile, xb)) throw std::runtime_error("Cannot write file " + XbFile);
  return complete ? 0 : 1;
}

}  // namespace tidbit
