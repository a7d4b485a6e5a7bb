// The program list: reads the source, places the generated GOSUB block and
// the SUB section, then works on the whole line table: comments, loops, line
// numbers, labels and the XB lines written out.
#include <algorithm>
#include <unordered_map>

#include "common/ctype.h"

#include "common/strutil.h"
#include "translator/usxb2xb_state.h"
#include "translator/usxb2xb_text.h"

namespace usxb2xb {

namespace {

using strutil::copy;
using strutil::copyFrom;
using strutil::str;
using strutil::trim;
using strutil::upper;

bool beginsWithSub(const std::string& line) { return strutil::startsWithNoCase(trim(line), "SUB "); }

bool continues(const std::string& line) {
  std::string head = upper(line);
  bool joinable = line.empty() || strutil::endsWith(line, "::") || strutil::endsWith(line, "..") ||
                  strutil::endsWith(head, "THEN") || strutil::endsWith(head, "ELSE");
  return joinable && POSUNQUOTED("//", line) == 0 && POSUNQUOTED("!", line) == 0 &&
         POSUNQUOTED("REM ", line) == 0;
}

struct SourceReader {
  const std::vector<std::string>& lines;
  size_t next = 0;
  bool atEnd() const { return next >= lines.size(); }
  std::string read() { return lines[next++]; }
};

// Phase A: every logical line through the line preparation.
void readSource(SourceReader& source, bool sourceEmpty, int32_t GosubBase, int32_t& SubBase,
                int32_t& index) {
  if (sourceEmpty) {
    DBG(0, "Error reading SXB input file");
    return;
  }
  while (!source.atEnd()) {
    std::string line = trim(source.read());
    while (!source.atEnd() && continues(line)) {
      if (strutil::endsWith(line, "..")) line.resize(line.size() - 2);
      line += " " + trim(source.read());
      if (line.size() > kMaxLogicalLine) stopTranslation("ERROR: Line too long (max 65535 characters).");
    }
    if (OOS.empty() && beginsWithSub(line) && SubBase > 0) {
      DBG(4, "No generated GOSUB-Routines. Finish program with SUB Routines.");
      PREPARESXBLINE(str(SubBase), index);
      SubBase = 0;
      SUBPROC = true;
    }
    if (!OOS.empty() && (beginsWithSub(line) || source.atEnd())) {
      DBG(3, "Inserting Out-of-Sequence statements (generated GOSUB lines)");
      if (source.atEnd()) {
        DBG(4, "No SUB-Routines. Finish program first.");
        if (!line.empty()) PREPARESXBLINE(line, index);
        line.clear();
      }
      if (index <= 1 || upper(trim(PRG[index - 1].Text)) != "END") PREPARESXBLINE("END", index);
      if (SUBPROC) {
        DBG(1, "WARNING: Second GOSUB Block after SUB not allowed.");
      } else {
        PREPARESXBLINE(str(GosubBase), index);
      }
      while (!OOS.empty()) {
        std::string pending = OOS.front();
        OOS.pop_front();
        PREPARESXBLINE(pending, index);
      }
      if (SUBPROC) {
        DBG(1, "WARNING: Second SUB Block not allowed.");
      } else {
        PREPARESXBLINE(str(SubBase), index);
        SubBase = 0;
      }
      SUBPROC = true;
    }
    PREPARESXBLINE(line, index);
  }
}

// Phase C: "//" comments are cut off; lines that were only comments empty.
void removeComments() {
  for (int32_t i = 1; i <= MAXL; ++i) {
    size_t at = POSUNQUOTED("//", PRG[i].Text);
    if (at == 0) continue;
    DBG(4, "Remove comment " + copyFrom(PRG[i].Text, at));
    PRG[i].Text = copy(PRG[i].Text, 1, at - 1);
  }
}

// Phase D: REPEAT ... UNTIL becomes a label and an IF NOT (...) THEN jump.
void rewriteRepeatLoops(int32_t& loopCounter) {
  for (int32_t i = 1; i <= MAXL; ++i) {
    TLine& line = PRG[i];
    if (strutil::startsWithNoCase(line.Text, "REPEAT ")) {
      line.Text = trim(copyFrom(line.Text, 8)) + " ";
      ++loopCounter;
      LPUSH(lkRepeat, loopCounter, "");
      line.LineLabel = "REPEAT" + threeDigits(loopCounter);
      DBG(3, "REPEAT: " + line.LineLabel + ":");
    } else if (strutil::startsWithNoCase(line.Text, "UNTIL ")) {
      LKIND kind = lkRepeat;
      int32_t number = 0;
      std::string condition;
      LPOP(kind, number, condition);
      size_t end = CMDEND(line.Text);
      condition = trim(copy(line.Text, 7, end >= 7 ? end - 7 : 0));
      if (kind == lkWhile) DBG(0, "ERROR in Nesting: ENDWHILE expected in line " + str(i));
      DBG(3, "UNTIL [" + condition + "]");
      line.Text = "IF NOT (" + condition + ") THEN REPEAT" + threeDigits(number) + copyFrom(line.Text, end);
      DBG(4, line.Text);
    }
  }
}

// Phase E: WHILE ... ENDWHILE tests its condition at the bottom; the first
// jump enters the test directly.
void rewriteWhileLoops(int32_t& loopCounter) {
  for (int32_t i = 1; i <= MAXL; ++i) {
    TLine& line = PRG[i];
    if (strutil::startsWithNoCase(line.Text, "WHILE ")) {
      ++loopCounter;
      size_t end = CMDEND(line.Text);
      std::string condition = copy(line.Text, 7, end >= 7 ? end - 7 : 0);
      LPUSH(lkWhile, loopCounter, condition);
      DBG(3, "WHILE [" + condition + "]");
      line.Text = "GOTO ENDWHILE" + threeDigits(loopCounter);
      if (i + 1 <= MAXL) PRG[i + 1].LineLabel = "WHILE" + threeDigits(loopCounter);
    } else if (strutil::startsWithNoCase(line.Text, "ENDWHILE ") || strutil::startsWithNoCase(line.Text, "WEND ")) {
      LKIND kind = lkWhile;
      int32_t number = 0;
      std::string condition;
      LPOP(kind, number, condition);
      if (kind == lkRepeat) DBG(0, "ERROR in Nesting: UNTIL expected in line " + str(i));
      line.LineLabel = "ENDWHILE" + threeDigits(number);
      line.Text = "IF " + condition + " THEN WHILE" + threeDigits(number);
    }
  }
}

// Phase F: line numbers.
void numberLines(int32_t StartLine, int32_t Increment) {
  int64_t running = StartLine;
  for (int32_t i = 1; i <= MAXL; ++i) {
    TLine& line = PRG[i];
    bool empty = trim(line.Text).empty();
    if (line.LineNr == 0) {
      if (empty) {
        line.LineNr = -1;
      } else {
        line.LineNr = static_cast<int32_t>(std::min<int64_t>(running, INT32_MAX));
        running += Increment;
      }
      continue;
    }
    if (line.LineNr > running) {
      DBG(4, "Overwriting Line-Number " + str(running) + " with " + str(line.LineNr));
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
  DBG(3, "");
  DBG(3, "Line Number Table");
}

struct LabelEntry {
  std::string Name;
  int32_t Number;
};

bool isLabelChar(unsigned char c) { return ctype::ISALNUM(c) || c == '_'; }

// Replaces every reference to a label in `text`: a whole name after a blank
// or a comma, outside strings, comments and DATA, not followed by more of a
// name. Each run of name characters is looked up once, so the work grows
// with the text, not with the number of labels; an inserted number is never
// taken for a label again.
bool replaceLabelReferences(std::string& text, const std::unordered_map<std::string, int32_t>& labels) {
  const std::string masked = searchableText(text);
  std::string result;
  size_t copied = 0;
  for (size_t i = 0; i + 1 < masked.size(); ++i) {
    if (masked[i] != ' ' && masked[i] != ',') continue;
    size_t end = i + 1;
    while (end < masked.size() && isLabelChar(masked[end])) ++end;
    if (end == i + 1 || end > text.size()) continue;
    if (end < text.size() && (text[end] == '@' || text[end] == '$')) continue;
    auto found = labels.find(masked.substr(i + 1, end - i - 1));
    if (found == labels.end()) continue;
    if (copied == 0 && result.empty()) {
      DBG(4, "Label replace");
      DBG(4, "     " + text);
    }
    result.append(text, copied, i + 1 - copied);
    result += str(found->second);
    copied = end;
    i = end - 1;
  }
  if (copied == 0) return false;
  result.append(text, copied, std::string::npos);
  text = result;
  DBG(4, "  -> " + text);
  return true;
}

// Phase G: labels become line numbers.
void replaceLabels() {
  std::vector<LabelEntry> table;
  for (int32_t i = 1; i <= MAXL; ++i) {
    if (PRG[i].LineLabel.empty()) continue;
    int32_t j = i;
    while (j <= MAXL && PRG[j].LineNr == -1) ++j;
    if (j > MAXL) {
      DBG(1, "Warning: Label " + PRG[i].LineLabel + " has no line to stand for.");
      continue;
    }
    if (static_cast<int32_t>(table.size()) >= kMaxLabels) stopTranslation("ERROR: Too many labels (max 201).");
    table.push_back({PRG[i].LineLabel, PRG[j].LineNr});
  }
  // The table is listed longest name first, as the replacement once worked.
  std::stable_sort(table.begin(), table.end(),
                   [](const LabelEntry& a, const LabelEntry& b) { return a.Name.size() > b.Name.size(); });
  std::unordered_map<std::string, int32_t> labels;
  for (const LabelEntry& entry : table) {
    DBG(3, "   " + entry.Name + " -> " + str(entry.Number));
    labels.emplace(entry.Name, entry.Number);  // a second definition does not win over the first
  }
  for (int32_t i = 1; i <= MAXL; ++i) {
    if (PRG[i].LineNr <= 0) continue;
    if (replaceLabelReferences(PRG[i].Text, labels)) limitLine(PRG[i].Text, logProc());
  }
}

// Phase H: the XB text, one numbered line per record that produces one.
void writeLines(std::vector<std::string>& xbLines) {
  DBG(4, "");
  DBG(4, "Standard Extended Basic:");
  DBG(4, "");
  for (int32_t i = 1; i <= MAXL; ++i) {
    if (PRG[i].LineNr <= 0) continue;
    DBG(4, str(PRG[i].LineNr) + " " + PRG[i].Text);
    xbLines.push_back(str(PRG[i].LineNr) + " " + trim(PRG[i].Text));
  }
}

}  // namespace

void BUILDLIST(const std::vector<std::string>& source, bool sourceEmpty, std::vector<std::string>& xbLines,
               int32_t StartLine, int32_t Increment, int32_t GosubBase, int32_t SubBase,
               const std::string& UserLib, const std::string& PkgFile) {
  int32_t index = 1;
  int32_t loopCounter = 0;
  CASEOPEN = false;
  SUBPROC = false;
  BEGINLVL = 0;
  BLOCKNR = 0;
  OOS.clear();
  CONSTS.clear();
  MAXL = 0;

  SourceReader reader{source};
  readSource(reader, sourceEmpty, GosubBase, SubBase, index);

  checkRegistry();
  lookUpLibraries(UserLib, PkgFile, index);
  MAXL = index - 1;

  removeComments();
  rewriteRepeatLoops(loopCounter);
  rewriteWhileLoops(loopCounter);
  numberLines(StartLine, Increment);
  replaceLabels();
  writeLines(xbLines);
}

}  // namespace usxb2xb
