// Line preparation: one logical SXB line becomes the next record of the line
// table, with constants, CASE selections, BEGIN/END blocks, set tests, #CHAR
// placeholders, line numbers, labels and debug lines rewritten. Statements of
// generated GOSUB blocks go to OOS instead and come back through here when the
// block is written, so blocks nested in blocks are expanded then.
#include <algorithm>
#include <string_view>

#include "common/ctype.h"
#include "common/strutil.h"
#include "translator/usxb2xb_charsheld.h"
#include "translator/usxb2xb_state.h"
#include "translator/usxb2xb_text.h"

namespace usxb2xb {

namespace {

using strutil::copy;
using strutil::copyFrom;
using strutil::str;
using strutil::trim;
using strutil::upper;

// The keywords the line preparation looks for, as the quick test takes them.
constexpr CharsHeld kEndcase("ENDCASE"), kCase("CASE"), kBegin("BEGIN"), kBracket("["), kConst("CONST"),
    kCharPlaceholder("#CHAR"), kCall("CALL"), kSub("SUB"), kWhile("WHILE"), kColon(":");

// Whether a whole word (e.g. "BEGIN") stands in data outside strings and
// comments; never in the items of a DATA statement.
bool hasWord(std::string_view word, const std::string& data) {
  return wordPosUnquoted(word, data) > 0;
}

std::string blockLabel() {
  return "BLOCK" + threeDigits(BLOCKNR);
}

// Where the BEGIN being collected opened, for a block that never closes.
void rememberBeginOpened() {
  BEGINLINE = CURLINE;
  BEGINCONTEXT = CURBLOCK;
}

// The block the next generated label (BLOCKNR) stands for, remembered as
// enclosed by the block of the line being prepared.
int32_t newBlock() {
  int32_t id = BLOCKNR + 1;
  if (static_cast<int32_t>(BLOCKPARENT.size()) <= id) BLOCKPARENT.resize(id + 1, 0);
  BLOCKPARENT[id] = CURBLOCK;
  return id;
}

void caseError(const std::string& data) {
  DBG(0, "ERROR: CASE not allowed in SUB-Routine: <" + data + ">");
}

// Replaces the first occurrence of `word` (letter case ignored) by `with`.
void replaceFirstNoCase(std::string& data, const std::string& word, const std::string& with) {
  size_t at = strutil::posNoCase(word, data);
  if (at > 0) data.replace(at - 1, word.size(), with);
}

// Reports the bytes the TI has no character for and turns tabs into blanks;
// gives what data holds then.
CharsHeld reportCharacters(std::string& data) {
  CharsHeld held;
  for (size_t i = 0; i < data.size(); ++i) {
    unsigned char c = data[i];
    if (c >= 128) {
      DBG(0, "ERROR: Unrecognized character in Pos." + str(i + 1) + " <" + copy(data, 1, kMaxLineText) + ">");
    } else if (c == '\t') {
      data[i] = ' ';
    }
    held.add(data[i]);
  }
  return held;
}

// `held` describes data before and after.
void replaceConstants(std::string& data, CharsHeld& held) {
  bool dataChecked = false;
  for (const Constant& constant : CONSTS) {
    if (constant.Plain && !held.mayHold(constant.Chars)) continue;
    // A DATA statement keeps its items as written.
    if (!dataChecked) {
      if (isDataStatement(data)) return;
      dataChecked = true;
    }
    REPLACEIDENT(constant.Name, constant.Value, data, logProc());
    held = CharsHeld(data);
  }
}

void closeCase(std::string& data) {
  if (logShows(4)) DBG(4, "ENDCASE found.");
  CASEOPEN = false;
  replaceFirstNoCase(CASECOND, "-1*(", "-(");
  if (SUBPROC) {
    caseError(data);
  } else {
    data = CASEPREFIX + "ON " + CASECOND + " GOSUB " + CASELINE;
  }
}

bool startsWord(const std::string& text, size_t at) {
  return at == 0 || !isIdentChar(text[at - 1]);
}

bool endsWord(const std::string& text, size_t end) {
  return end >= text.size() || !isIdentChar(text[end]);
}

// Whether a statement appended after "::" runs once `statement` has run. Not
// when it would land in a comment or remark, inside a string left open or
// DATA, or in the THEN or ELSE part of an IF.
bool appendedStatementRuns(const std::string& statement) {
  if (POSUNQUOTED("//", statement) > 0 || POSUNQUOTED("!", statement) > 0) return false;
  if (std::count(statement.begin(), statement.end(), '"') % 2 != 0) return false;
  const std::string first = trim(statement) + " ";
  if (strutil::startsWithNoCase(first, "DATA ") || strutil::startsWithNoCase(first, "IMAGE ")) return false;
  const std::string code = searchableText(statement);  // upper case, strings masked
  for (const std::string_view word : {"IF", "REM"}) {
    for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1))
      if (startsWord(code, at) && endsWord(code, at + word.size())) return false;
  }
  return true;
}

void caseBranch(std::string& data) {
  size_t colon = strutil::pos(":", data);
  std::string value = colon ? trim(copy(data, 1, colon - 1)) : std::string();
  std::string block = blockLabel();
  if (logShows(4)) DBG(4, "Case Value: " + value);
  if (!value.empty()) {
    ++CASECOUNT;
    CASECOND += "-" + str(CASECOUNT) + "*(" + ValList(CASEVAR, value, "=") + ")";
    CASELINE += (CASELINE.empty() ? "" : ", ") + block;
  } else {
    replaceFirstNoCase(data, "ELSE", " ");
    CASECOND = "1" + CASECOND;
    CASELINE = block + (CASELINE.empty() ? "" : ", ") + CASELINE;
  }
  std::string rest = colon ? trim(copyFrom(data, colon + 1)) : trim(data);
  int32_t id = newBlock();
  if (upper(rest) != "BEGIN") {
    // Where an appended RETURN would not run, the branch would run on into
    // the next block: it gets a line of its own.
    const bool ownReturn = !appendedStatementRuns(rest);
    std::string command = block + ": " + rest + (ownReturn ? "" : ":: RETURN");
    if (SUBPROC) {
      caseError(data);
    } else {
      pushPending(command, id);
      if (ownReturn) pushPending("RETURN", id);
    }
    if (logShows(4)) DBG(4, "Case Command: " + command);
  } else {
    if (logShows(4)) DBG(4, "Case BEGIN found.");
    if (BEGINLVL++ == 0) rememberBeginOpened();
    COLLECTBLOCK = id;
    if (SUBPROC) {
      caseError(data);
    } else {
      pushPending(block + ":", id);
    }
  }
  data = "// " + data;
  ++BLOCKNR;
}

void startCase(std::string& data) {
  size_t at = wordPosUnquoted("CASE", data);
  size_t start = at + 5;  // first character after "CASE "
  size_t end = start;
  while (end <= data.size() && !ISSTOP(data[end - 1])) ++end;
  CASEVAR = copy(data, start, end - start);
  CASEOPEN = true;
  CASELINE.clear();
  CASECOND.clear();
  CASECOUNT = 0;
  CASEPREFIX = copy(data, 1, at - 1);
  CASESTART = CURLINE;
  CASECONTEXT = CURBLOCK;
  if (logShows(4)) DBG(4, "CASE found. Variable: " + CASEVAR);
  if (SUBPROC) caseError(data);
  data = "// " + data;
}

// The TI reports a string left open or unbalanced parentheses only when the
// line runs; both are almost always slips, so they are reported here. Text
// after a "//" or "!" comment or a REM is not code; DATA and IMAGE items may
// hold parentheses of their own.
void checkBalance(const std::string& statement) {
  const std::string& text = statement;
  // A keyword in any letter case, as a word of its own at `i`.
  auto keywordAt = [&](size_t i, std::string_view word) {
    return i + word.size() <= text.size() &&
           strutil::equalsNoCase(std::string_view(text).substr(i, word.size()), word) &&
           endsWord(text, i + word.size());
  };
  bool quoted = false, parens = true, unbalanced = false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == '!' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) break;
    const char u = ctype::TOUPPER(c);
    if ((u == 'R' || u == 'D' || u == 'I') && startsWord(text, i)) {
      if (keywordAt(i, "REM")) break;
      if (keywordAt(i, "DATA") || keywordAt(i, "IMAGE")) parens = false;
    }
    if (!parens) continue;
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) unbalanced = true;
  }
  if (quoted) DBG(1, "Warning: Quote not closed in " + whereIs(CURLINE) + ": <" + trim(statement) + ">");
  if (parens && (unbalanced || depth != 0)) {
    DBG(1, "Warning: Unbalanced parentheses in " + whereIs(CURLINE) + ": <" + trim(statement) + ">");
  }
}

void expandSetTests(std::string& data);
void expandCharPlaceholders(std::string& data);

// The statement after END ELSE joins the IF line, which was prepared before
// the block was collected: it is rewritten and checked here the way that
// line was (set tests, #CHAR placeholders, package rules, CALLs of library
// routines).
void prepareElsePart(std::string& data) {
  expandSetTests(data);
  expandCharPlaceholders(data);
  if (PKGACTIVE) PKGREPLACE(data);
  if (USRLIBACTIVE || STDLIBACTIVE) CHECKCALL(data);
  CHECKXBLINE(data);
  checkBalance(data);
}

void collectBlockLine(std::string& data) {
  if (hasWord("END", data) && !strutil::startsWith(data, "//") && BEGINLVL == 1) {
    if (logShows(4)) DBG(4, "END found: " + data);
    size_t at = wordPosUnquoted("END", data);
    std::string before = trim(copy(data, 1, at - 1));
    if (!before.empty()) {
      pushPending(before, COLLECTBLOCK);
      if (logShows(4)) DBG(4, " > " + before);
    }
    pushPending("RETURN", COLLECTBLOCK, true);
    if (logShows(4)) DBG(4, " > RETURN");
    data = copyFrom(data, at + 4);
    DBG(4, data);
    BEGINLVL = 0;
    std::string head = upper(trim(data));
    if (strutil::startsWith(head, "ELSE")) {
      TLine& ifLine = PRG[ENDELSE];
      if (copy(head, 5, 6) != " BEGIN") {
        if (logShows(4)) DBG(4, "ELSE found ... updating line " + str(ENDELSE));
        prepareElsePart(data);
        ifLine.Text += " " + data;
        data.clear();
        if (logShows(4)) DBG(4, "--> " + ifLine.Text);
      } else {
        if (logShows(4)) DBG(4, "ELSE BEGIN found ... updating line " + str(ENDELSE));
        BEGINLVL = 1;
        rememberBeginOpened();
        COLLECTBLOCK = newBlock();
        size_t begin = wordPosUnquoted("BEGIN", data);
        std::string call = copy(data, 1, begin - 1) + "GOSUB " + blockLabel();
        std::string blockLine = blockLabel() + ": " + copyFrom(data, begin + 6);
        pushPending(blockLine, COLLECTBLOCK);
        if (logShows(4)) DBG(4, "-> " + call);
        if (logShows(4)) DBG(4, "-> " + blockLine);
        ifLine.Text += " " + call;
        data.clear();
        ++BLOCKNR;
      }
    }
    return;
  }
  if (hasWord("BEGIN", data)) ++BEGINLVL;
  if (hasWord("END", data)) --BEGINLVL;
  pushPending(data, COLLECTBLOCK);
  if (logShows(4)) DBG(4, " > // " + data);
  data = "// " + data;
}

void substituteBegin(std::string& data, int32_t index) {
  size_t begin = wordPosUnquoted("BEGIN", data);
  size_t end = posUnquotedFrom(" END ", " " + data + " ", begin + 1);
  if (end > 0) {
    if (logShows(4)) DBG(4, "Remove same-line BEGIN-END sequence: ");
    if (logShows(4)) DBG(4, "   " + data);
    std::string padded = " " + data + " ";
    replaceFirstNoCase(padded, " begin ", " ");
    replaceFirstNoCase(padded, " end ", " ");
    data = padded.substr(1, padded.size() - 2);
    if (logShows(4)) DBG(4, "-> " + data);
    return;
  }
  BEGINLVL = 1;
  rememberBeginOpened();
  COLLECTBLOCK = newBlock();
  if (logShows(4)) DBG(4, "Substitute BEGIN with GOSUB.");
  if (logShows(4)) DBG(4, "  " + data);
  std::string call = copy(data, 1, begin - 1) + "GOSUB " + blockLabel();
  std::string blockLine = blockLabel() + ": " + copyFrom(data, begin + 6);
  if (SUBPROC) {
    DBG(0, "ERROR: BEGIN/END not allowed in SUB-Routine: <" + data + ">");
    REPORTEDLABELS.insert(blockLabel());
  } else {
    pushPending(blockLine, COLLECTBLOCK);
  }
  if (logShows(4)) DBG(4, "-> " + call);
  if (logShows(4)) DBG(4, "-> " + blockLine);
  data = call;
  ENDELSE = index;
  ++BLOCKNR;
}

void expandSetTests(std::string& data) {
  // Both forms of the test hold a "[".
  if (data.find('[') == std::string::npos) return;
  for (;;) {
    size_t p = POSUNQUOTED(" NOT IN[", data);
    std::string op = "<>";
    size_t keyword = 8;
    if (p == 0) {
      p = POSUNQUOTED(" IN[", data);
      if (p == 0) return;
      op = "=";
      keyword = 4;
    }
    size_t start = p;
    while (start > 1 && data[start - 1] == ' ') --start;
    while (start > 1) {
      unsigned char c = data[start - 2];
      if (!(ctype::ISALNUM(c) || c == '$')) break;
      --start;
    }
    size_t listStart = p + keyword;
    // The list ends at the first "]" after its own bracket, so a second set
    // test in the same line is expanded in the next round.
    size_t close = posUnquotedFrom("]", data, listStart);
    if (close == 0) {
      DBG(0, "ERROR: Missing ] in set test: <" + data + ">");
      return;
    }
    std::string variable = copy(data, start, p - start);
    std::string list = copy(data, listStart, close - listStart);
    data.replace(start - 1, close - start + 1, ValList(variable, list, op));
  }
}

void defineConstant(std::string& data) {
  size_t at = POSUNQUOTED("CONST ", data);
  std::string definition = trim(copyFrom(data, at + 6));
  if (logShows(4)) DBG(4, "CONST: " + definition);
  CONSTS.emplace_back(definition);
  data = "// " + data;
}

void expandCharPlaceholders(std::string& data) {
  for (;;) {
    size_t at = strutil::posNoCase("#CHAR", data);
    if (at == 0) return;
    size_t length = copy(data, at + 9, 1) == ":" ? 11 : 9;
    std::string placeholder = copy(data, at, length);
    std::string replacement = "\"" + charPlaceholderPattern(placeholder) + "\"";
    if (logShows(4)) DBG(4, "CHAR: Replace " + placeholder + " with " + replacement + ".");
    std::string key = upper(placeholder);
    size_t from = 0;
    for (;;) {
      const size_t at = strutil::posNoCase(key, data, from + 1);
      if (at == 0) break;
      const size_t hit = at - 1;
      data.replace(hit, placeholder.size(), replacement);
      from = hit + replacement.size();
    }
  }
}

// Digits at the start followed by a blank: an explicit line number.
bool takeLineNumber(const std::string& data, TLine& line) {
  const size_t digits = lineNumberLength(data);
  if (digits == 0) return false;
  std::string number = data.substr(0, digits);
  auto value = strutil::tryInt(number);
  if (!value) {
    DBG(0, "ERROR: Line number too large: " + number);
    return false;
  }
  if (logShows(4)) DBG(4, "Line-nr: " + number);
  line.LineNr = *value;
  line.Text.assign(strutil::trimmedView(std::string_view(data).substr(digits)));
  line.Text += ' ';
  return true;
}

void takeLabel(std::string& data, TLine& line) {
  const size_t length = labelLength(data);
  if (length == 0) {
    line.Text = std::move(data);
    return;
  }
  std::string label = upper(data.substr(0, length));
  if (logShows(4)) DBG(4, "Label: " + label);
  // The label keeps its whole name so that its jumps still resolve; the one
  // message is the one that names it.
  if (label.size() > kMaxLabelName) {
    DBG(0, "ERROR: Label longer than 32 characters in " + whereIs(CURLINE) + ": " + label);
  }
  line.LineLabels.push_back(label);
  line.Text.assign(strutil::trimmedView(std::string_view(data).substr(length + 1)));
  line.Text += ' ';
}

TLine& claimRecord(int32_t index) {
  TLine& record = PRG[index];
  record.LineNr = 0;
  record.LineLabels.clear();
  record.Text.clear();
  record.SourceLine = CURLINE;
  record.Block = CURBLOCK;
  return record;
}

// Whether a prepared statement becomes an XB line of its own: what is left
// once a "//" comment is cut, unless that is a bare REPEAT, which only
// labels the next line.
bool becomesXbLine(const std::string& text) {
  // The statement begins with the first character that is not blank, unless
  // a comment begins there: one that begins with neither "/" nor "R" is
  // neither empty nor REPEAT.
  const auto first = std::find_if_not(text.begin(), text.end(), strutil::isTrimmed);
  if (first == text.end()) return false;
  if (*first != '/' && ctype::TOUPPER(*first) != 'R') return true;
  const size_t comment = commentPos(text);
  const std::string_view statement =
      strutil::trimmedView(std::string_view(text).substr(0, comment ? comment - 1 : std::string_view::npos));
  return !statement.empty() && !strutil::equalsNoCase(statement, "REPEAT");
}

// Every XB line needs a number of its own, ascending from 1: a program of
// more lines than the TI numbers cannot come out right, and the translation
// stops at the first line too many instead of holding the rest.
void countXbLine(const TLine& record) {
  if (becomesXbLine(record.Text) && ++XBLINES > kMaxLineNr)
    stopTranslation("ERROR: Program too large (max 32767 lines).");
}

// The warnings about colons and semicolons of CHECKXBLINE.
void checkColons(const std::string& statement) {
  // The statement in upper case without blanks, string contents and a "//"
  // comment; the closing quote of a string stays.
  thread_local std::string compact;
  compact.clear();
  bool quoted = false;
  for (size_t i = 0; i < statement.size(); ++i) {
    char c = ctype::TOUPPER(statement[i]);
    if (c == '"') {
      if (quoted) compact += c;
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == '/' && i + 1 < statement.size() && statement[i + 1] == '/') break;
    if (c != ' ') compact += c;
  }
  const bool print = compact.find("PRINT") != std::string::npos;
  const bool display = compact.find("DISPLAY") != std::string::npos;
  const bool doubleDouble = compact.find("::::") != std::string::npos;
  const bool semicolon = strutil::endsWith(compact, ";");
  const bool doubleColon = strutil::endsWith(compact, "::");
  if (doubleDouble && !print) {
    DBG(1, "Warning: Double-Double-Colon: " + statement);
  }
  if (semicolon && !print && !display) {
    DBG(1, "Warning: Trailing semicolon found: " + statement);
  }
  if (doubleColon && !print && !display) {
    DBG(1, "Warning: Trailing double-colon found: " + statement);
  }
}

}  // namespace

void pushPending(const std::string& text, int32_t block, bool endsBlock) {
  OOS.push_back({text, CURLINE, block, endsBlock});
}

void closeOpenBlocks() {
  if (BEGINLVL > 0) {
    DBGAT(BEGINLINE, 0, "ERROR: BEGIN without END, opened in " + whereIs(BEGINLINE) + ".");
    BEGINLVL = 0;
  }
  if (CASEOPEN) {
    DBGAT(CASESTART, 0, "ERROR: CASE without ENDCASE, opened in " + whereIs(CASESTART) + ".");
    CASEOPEN = false;
  }
}

void PREPARESXBLINE(const std::string& line, int32_t& index) {
  MSGLINE = CURLINE;
  const int32_t first = index;
  const std::string_view trimmed = strutil::trimmedView(line);
  std::string data(trimmed.size() + 1, ' ');
  trimmed.copy(data.data(), trimmed.size());
  // Records stay where they are, so the reference stays valid.
  TLine* record = &claimRecord(index);
  // What data holds, renewed whenever data changes: a keyword it cannot
  // hold is not searched for.
  CharsHeld held = reportCharacters(data);
  replaceConstants(data, held);

  bool caseWasOpen = CASEOPEN;
  if (CASEOPEN && BEGINLVL == 0) {
    if (held.mayHold(kEndcase) && hasWord("ENDCASE", data)) {
      closeCase(data);
    } else {
      caseBranch(data);
    }
    held = CharsHeld(data);
  }
  if (!caseWasOpen && BEGINLVL == 0 && held.mayHold(kEndcase) && hasWord("ENDCASE", data) &&
      !strutil::startsWith(data, "//")) {
    DBG(0, "ERROR: ENDCASE without CASE in " + whereIs(CURLINE) + ": <" + trim(data) + ">");
  }
  if (BEGINLVL == 0 && held.mayHold(kCase) && hasWord("CASE", data)) {
    startCase(data);
    held = CharsHeld(data);
  }
  if (BEGINLVL == 0 && !data.empty() && ctype::TOUPPER(data[0]) == 'E' && strutil::startsWithNoCase(data, "END ") &&
      hasWord("ELSE", data) &&
      wordPosUnquoted("ELSE", data) == 5) {
    DBG(0, "ERROR: END ELSE without BEGIN in " + whereIs(CURLINE) + ": <" + trim(data) + ">");
  }
  if (BEGINLVL > 0) {
    collectBlockLine(data);
    held = CharsHeld(data);
  }
  if (held.mayHold(kBegin) && hasWord("BEGIN", data) && !strutil::startsWith(data, "//")) {
    substituteBegin(data, index);
    held = CharsHeld(data);
  }
  // Set tests hold a "[".
  if ((held.mayHold(kBracket) || held.mayHold(kConst)) && !isDataStatementSearched(data)) {
    expandSetTests(data);
    if (strutil::posNoCase("CONST", data) && POSUNQUOTED("CONST ", data)) defineConstant(data);
    held = CharsHeld(data);
  }
  if (held.mayHold(kCharPlaceholder)) {
    expandCharPlaceholders(data);
    held = CharsHeld(data);
  }

  // A line number starts with a digit and a label holds a ":".
  if (!(ctype::ISDIGIT(data[0]) && takeLineNumber(data, *record))) {
    if (held.mayHold(kColon)) {
      takeLabel(data, *record);
    } else {
      record->Text.swap(data);
    }
  }
  if (logShows(4)) DBG(4, "Statement: " + record->Text);

  if (PKGACTIVE) PKGREPLACE(record->Text);
  // The statement is data without its line number or label; only a package
  // rule could have put more into it. So `held` still rules words out.
  if ((USRLIBACTIVE || STDLIBACTIVE) && (PKGACTIVE || held.mayHold(kCall) || held.mayHold(kSub)))
    CHECKCALL(record->Text);

  if ((PKGACTIVE || held.mayHold(kWhile)) &&
      strutil::equalsNoCase(strutil::trimmedView(record->Text), "WHILE")) {
    if (logShows(5)) DBG(5, "Create addtional Line for WHILE-Label");
    ++index;
    record = &claimRecord(index);
    record->LineLabels.push_back("<WHILE>");
  }
  if (!record->Text.empty() && record->Text[0] == '#') {
    if (DEBUG) {
      record->Text = trim(record->Text.substr(1)) + " ";
    } else {
      record->Text = "// " + record->Text;
    }
  }
  // Both checks look for colons, semicolons, parentheses and quotes.
  if (std::any_of(record->Text.begin(), record->Text.end(),
                  [](char c) { return c == ':' || c == ';' || c == '(' || c == ')' || c == '"'; })) {
    CHECKXBLINE(record->Text);
    checkBalance(record->Text);
  }
  if (first == index) {
    countXbLine(*record);
  } else {
    for (int32_t i = first; i <= index; ++i) countXbLine(PRG[i]);
  }
  ++index;
}

void CHECKXBLINE(const std::string& statement) {
  if (strutil::startsWithNoCase(statement, "DATA ")) return;
  // Every warning but the one about CALL CHAR needs a ":" or ";".
  if (std::any_of(statement.begin(), statement.end(), [](char c) { return c == ':' || c == ';'; }))
    checkColons(statement);
  // A " CHAR(" needs a "(".
  if (statement.find('(') == std::string::npos) return;
  size_t from = 0;
  for (;;) {
    const size_t found = strutil::posNoCase(" CHAR(", statement, from + 1);
    if (found == 0) break;
    const size_t at = found - 1;
    size_t close = statement.find(')', at);
    std::string args = statement.substr(at, close == std::string::npos ? std::string::npos : close - at);
    bool inString = false;
    for (char c : args) {
      if (c == '"') {
        inString = !inString;
      } else if (inString && c >= 'a' && c <= 'z') {
        DBG(1, "Warning: Lower-Case used in CALL CHAR: " + statement);
        return;
      }
    }
    from = at + 1;
  }
}

}  // namespace usxb2xb
