/*
 * Turns a screen into SXB source that draws it, in one of three drawing forms. exportScreen checks
 * the routine name and the window, then takes the 32 x 24 window cells, from which every warning
 * and statement is made. A LinePacker gathers the statements in a fixed order: CALL CLEAR,
 * colours, characters, then drawing. The packed lines are wrapped as a SUB or as a labelled GOSUB
 * routine with any DATA block. The byte size comes from numberRoutine, which numbers the text and
 * puts label numbers in place of label names without running the translator; exportProgram puts a
 * key-waiting main program in front.
 */
#include "screens/export.h"

#include <algorithm>
#include <set>

#include "chared/uticharset.h"
#include "common/ctype.h"
#include "common/strutil.h"
#include "screens/runcover.h"
#include "screens/tokensize.h"
#include "tokenizer/keywords.h"

namespace screens {
namespace {

// Lines stay well inside what the TI takes as a typed line (140 characters
// with the number) and what LIST spreads out with blanks.
constexpr size_t kMaxLineText = 100;
// Indent in front of every routine line; numberRoutine trims it off again, so it does not count in
// the size.
constexpr const char* kIndent = "  ";
// Appended to the routine name to make the DATA label, which is why a GOSUB name may be five
// characters shorter than 32.
constexpr const char* kDataSuffix = "_DATA";
constexpr const char* kKeyLabel = "KEYWAIT";

// Words the routine uses itself: a label of that name would be put in their
// place by the translator's label replacement, a SUB of that name would hide them.
const std::set<std::string>& usedWords() {
  // Built once on first use; holds the SCR_ variables of the DATA loop and of the key wait, and
  // exportProgram's wait label.
  static const std::set<std::string> words = {"CLEAR", "HCHAR", "VCHAR", "CHAR",  "COLOR", "SCREEN", "KEY",
                                              "SCR_I", "SCR_R", "SCR_C", "SCR_K", "SCR_N", "SCR_S",  kKeyLabel};
  return words;
}

std::string num(int v) { return std::to_string(v); }

// Statements joined with " :: " into lines of at most kMaxLineText characters.
class LinePacker {
 public:
  void add(const std::string& statement) {
    // The 4 is the length of " :: ". Example: a 90-character line and a 7-character statement give
    // 90 + 4 + 7 = 101, so the line is flushed first. An empty line takes any statement, whatever
    // its length.
    if (!current_.empty() && current_.size() + 4 + statement.size() > kMaxLineText) flush();
    current_ += current_.empty() ? statement : " :: " + statement;
  }
  // Flushes on both sides so the statement shares its line with nothing; the DATA loop's FOR and
  // NEXT stay on one line this way.
  void addAlone(const std::string& statement) {
    flush();
    current_ = statement;
    flush();
  }
  void flush() {
    if (!current_.empty()) lines_.push_back(current_);
    current_.clear();
  }
  // Leaves lines_ moved from, so it is meant to be called once, after the last add.
  std::vector<std::string> take() {
    flush();
    return std::move(lines_);
  }

 private:
  std::string current_;
  std::vector<std::string> lines_;
};

// "0, 5, 200-203": the codes of a set as short ranges.
std::string codeList(const std::set<int>& codes) {
  std::string out;
  // The inner while advances the iterator past each run of consecutive codes. Example: {0, 5, 200,
  // 201, 202, 203} gives "0, 5, 200-203".
  for (auto it = codes.begin(); it != codes.end();) {
    const int first = *it;
    int last = first;
    while (++it != codes.end() && *it == last + 1) ++last;
    if (!out.empty()) out += ", ";
    out += num(first);
    if (last > first) out += "-" + num(last);
  }
  return out;
}

// The repeat count is left out when it is 1, which XB then takes as its default.
std::string hcharCall(const CharRun& run) {
  std::string call = std::string(run.down ? "CALL VCHAR(" : "CALL HCHAR(") + num(run.row) + "," + num(run.col) + "," +
                     num(run.code);
  if (run.count > 1) call += "," + num(run.count);
  return call + ")";
}

// Runs that paint the grid, with the base fill in front when filling the
// screen first with its most common code saves calls.
std::vector<CharRun> drawingRuns(const TiGrid& grid, bool acrossOnly) {
  // The DATA form reads only rows, column, code and count into HCHAR, so it needs runs across
  // only; the other forms may also use VCHAR runs.
  const auto cover = [&](int base) { return acrossOnly ? acrossRuns(grid, base) : fewestRuns(grid, base); };
  std::vector<CharRun> plain = cover(kBlank);
  const int common = mostCommonCode(grid);
  if (common == kBlank) return plain;
  std::vector<CharRun> filled = cover(common);
  // The fill costs one more call, and ties keep the plain runs. Example: 10 plain runs and 8
  // filled ones give 9 < 10, so the fill is used; with 9 filled ones it is not.
  if (filled.size() + 1 >= plain.size()) return plain;
  // One HCHAR from row 1, column 1 with kTiCells repeats covers the whole screen; the DATA form
  // recognises the fill by that count.
  filled.insert(filled.begin(), CharRun{false, 1, 1, common, kTiCells});
  return filled;
}

// A DISPLAY AT string of character codes: printable ones quoted, the rest as
// CHR$, four or more equal ones as RPT$.
std::string stringExpression(const std::vector<int>& codes) {
  const auto literal = [](int code) { return code >= 32 && code <= 126; };
  // A quote inside an XB string literal is written twice.
  const auto quoted = [](int code) { return code == '"' ? std::string("\"\"") : std::string(1, static_cast<char>(code)); };
  std::vector<std::string> parts;
  std::string open;  // quoted text being collected, without its quotes
  const auto close = [&] {
    if (!open.empty()) parts.push_back('"' + open + '"');
    open.clear();
  };
  // Each pass measures the run of equal codes from i to j. Four or more become one RPT$ whether
  // printable or not; shorter runs are taken one code at a time. Example: A A A A B gives
  // RPT$("A",4)&"B", while A A A B stays "AAAB".
  for (size_t i = 0; i < codes.size();) {
    size_t j = i;
    while (j < codes.size() && codes[j] == codes[i]) ++j;
    const int code = codes[i];
    if (j - i >= 4) {
      close();
      const std::string one = literal(code) ? '"' + quoted(code) + '"' : "CHR$(" + num(code) + ")";
      parts.push_back("RPT$(" + one + "," + num(static_cast<int>(j - i)) + ")");
      i = j;
    } else if (literal(code)) {
      open += quoted(code);
      ++i;
    } else {
      close();
      parts.push_back("CHR$(" + num(code) + ")");
      ++i;
    }
  }
  close();
  // Pieces are joined with XB's string concatenation operator.
  return strutil::join(parts, "&");
}

bool displayable(int code) { return code >= kFirstPairCode && code <= kLastPairCode; }

// DISPLAY AT statements for columns 3..30 of every row; `fixups` receives the
// cells DISPLAY AT cannot show, to be drawn with HCHAR after.
std::vector<std::string> displayStatements(const TiGrid& grid, TiGrid& fixups) {
  std::vector<std::string> statements;
  // Reset to blank so that after this call fixups holds only the cells this row scan puts there.
  fixups.fill(kBlank);
  for (int r = 0; r < kTiRows; ++r) {
    // Zero-based columns 2..29 are the TI's columns 3..30, the only ones DISPLAY AT reaches.
    std::vector<int> codes(kTiCols, kBlank);
    for (int c = 0; c < kTiCols; ++c) {
      const int code = grid[static_cast<size_t>(r * kTiCols + c)];
      if (code == kBlank) continue;
      // A filled cell outside those columns, or with a code outside the colour-set range, goes to
      // fixups instead.
      if (c >= 2 && c < 30 && displayable(code))
        codes[static_cast<size_t>(c)] = code;
      else
        fixups[static_cast<size_t>(r * kTiCols + c)] = static_cast<uint8_t>(code);
    }
    // Leading and trailing blanks are trimmed, and a row with nothing to display gets no
    // statement. DISPLAY AT counts columns from screen column 3, hence first - 1: zero-based
    // column 8 becomes AT(r+1,7).
    int first = 2;
    while (first < 30 && codes[static_cast<size_t>(first)] == kBlank) ++first;
    if (first == 30) continue;
    // Needs no lower bound, because first < 30 means a filled cell lies at or after first.
    int last = 29;
    while (codes[static_cast<size_t>(last)] == kBlank) --last;
    const std::vector<int> row(codes.begin() + first, codes.begin() + last + 1);
    const std::string whole = "DISPLAY AT(" + num(r + 1) + "," + num(first - 1) + "):" + stringExpression(row);
    if (whole.size() <= kMaxLineText) {
      statements.push_back(whole);
      continue;
    }
    // Too long for one line: pieces with SIZE, which leave the cells after them alone.
    size_t start = 0;
    // Greedy split: each piece grows one code at a time while its whole statement fits
    // kMaxLineText. Each piece holds at least one code, so the loop always ends, and the column is
    // offset by start.
    while (start < row.size()) {
      size_t end = start + 1;
      const auto piece = [&](size_t to) {
        const std::vector<int> part(row.begin() + static_cast<long>(start), row.begin() + static_cast<long>(to));
        return "DISPLAY AT(" + num(r + 1) + "," + num(first - 1 + static_cast<int>(start)) + ")SIZE(" +
               num(static_cast<int>(to - start)) + "):" + stringExpression(part);
      };
      while (end < row.size() && piece(end + 1).size() <= kMaxLineText) ++end;
      statements.push_back(piece(end));
      start = end;
    }
  }
  return statements;
}

std::string routineNameProblem(const std::string& name, RoutineKind kind) {
  // SUB names may have 15 characters; a GOSUB label must fit 32 together with "_DATA", so 27.
  const size_t limit = kind == RoutineKind::Sub ? 15 : 32 - std::string(kDataSuffix).size();
  if (name.empty() || !ctype::ISALPHA(name[0]))
    return "The routine name \"" + name + "\" must start with a letter.";
  for (char c : name)
    if (!ctype::ISALNUM(c) && c != '_')
      return "The routine name \"" + name + "\" may hold only letters, digits and \"_\".";
  if (name.size() > limit) return "The routine name \"" + name + "\" is longer than " + num(static_cast<int>(limit)) + " characters.";
  // A non-negative GETTOKEN result means the name is a keyword the tokenizer knows.
  if (utokenize::GETTOKEN(name) >= 0 || usedWords().count(name))
    return "The routine name \"" + name + "\" is a word XB or the routine itself uses.";
  return {};
}

void addCodeWarnings(const TiGrid& grid, ExportForm form, std::vector<std::string>& warnings) {
  std::set<int> uncoloured, outside;
  for (uint8_t code : grid) {
    // A code can be in both sets only if it lies outside the colour-set range; codes above
    // kLastXbCode but inside that range can be drawn but not coloured.
    if (code > kLastXbCode && code <= kLastPairCode) uncoloured.insert(code);
    if (code < kFirstPairCode || code > kLastPairCode) outside.insert(code);
  }
  if (!uncoloured.empty())
    warnings.push_back("Codes " + codeList(uncoloured) +
                       " are drawn, but XB cannot colour codes 144-159 or define them with CALL CHAR.");
  if (outside.empty()) return;
  // Only the DISPLAY form draws out-of-range codes with HCHAR itself, so its warning differs from
  // the other two forms.
  if (form == ExportForm::Display)
    warnings.push_back("DISPLAY AT cannot show codes " + codeList(outside) + "; they are drawn with CALL HCHAR.");
  else
    warnings.push_back("Codes " + codeList(outside) +
                       " are legal in CALL HCHAR, but XB's CALL CHAR defines only codes 32-143.");
}

std::vector<std::string> colorStatements(const Screen& screen, const TiGrid& grid, std::vector<std::string>& warnings) {
  std::vector<std::string> out;
  // CALL SCREEN is written only when the colour differs from the start-up colour.
  if (screen.screenColor != kStartupScreenColor) out.push_back("CALL SCREEN(" + num(screen.screenColor) + ")");
  std::set<int> shown;
  for (uint8_t code : grid)
    if (pairOfCode(code) >= 0) shown.insert(pairOfCode(code));
  for (int pair : shown) {
    const ColorPair& p = screen.colors[static_cast<size_t>(pair)];
    // A pair equal to a default ColorPair gets no CALL COLOR.
    if (p == ColorPair{}) continue;
    // Pairs from 14 up are only warned about. Example: pair 14 is set 15, with codes 144-151.
    if (pair >= 14) {
      warnings.push_back("Colour set " + num(pair + 1) + " (codes " + num(32 + 8 * pair) + "-" + num(39 + 8 * pair) +
                         ") has colours XB cannot set; it shows black on transparent.");
      continue;
    }
    out.push_back("CALL COLOR(" + num(pair + 1) + "," + num(p.fg) + "," + num(p.bg) + ")");
  }
  return out;
}

std::vector<std::string> charStatements(const TiGrid& grid, int set, std::vector<std::string>& warnings) {
  // Each distinct code of the window once, ascending, blank included.
  std::set<int> shown(grid.begin(), grid.end());
  std::vector<std::pair<int, std::string>> defined;
  std::set<int> unreachable;
  for (int code : shown) {
    std::string pattern = uTICharset::GetCharIfDefined(set, code);
    // An empty pattern means the character set defines nothing for this code.
    if (pattern.empty()) continue;
    if (code < kFirstPairCode || code > kLastXbCode) {
      unreachable.insert(code);
      continue;
    }
    defined.emplace_back(code, pattern);
  }
  if (!unreachable.empty())
    warnings.push_back("Codes " + codeList(unreachable) +
                       " have patterns in the character set, but XB's CALL CHAR defines only codes 32-143.");
  // Up to four neighbouring codes share one CALL CHAR: their patterns in one string.
  std::vector<std::string> out;
  for (size_t i = 0; i < defined.size();) {
    // Groups at most four consecutive codes. Each pattern but the last is padded to 16 hex digits,
    // so the next one starts at its own code; the last may stay short. Example: 128
    // "FF818181818181FF" and 129 "18" give CALL CHAR(128,"FF818181818181FF18").
    size_t j = i + 1;
    while (j < defined.size() && j - i < 4 && defined[j].first == defined[j - 1].first + 1) ++j;
    std::string patterns;
    for (size_t k = i; k < j; ++k)
      patterns += k + 1 < j ? strutil::padRight(defined[k].second, 16, '0') : defined[k].second;
    out.push_back("CALL CHAR(" + num(defined[i].first) + ",\"" + patterns + "\")");
    i = j;
  }
  return out;
}

bool isLabelChar(char c) { return ctype::ISALNUM(c) || c == '_'; }

// A label at the start of a line: its name, and where the statement after it begins.
std::optional<std::pair<std::string, size_t>> labelAt(const std::string& line) {
  size_t n = 0;
  while (n < line.size() && isLabelChar(line[n])) ++n;
  // Refuses an empty name, a name that fills the line, a name not followed by ":", and "::", the
  // statement separator. Example: "KEYWAIT:" gives ("KEYWAIT", 8), and "A::B" is no label.
  if (n == 0 || n >= line.size() || line[n] != ':' || (n + 1 < line.size() && line[n + 1] == ':')) return std::nullopt;
  return std::make_pair(strutil::upper(line.substr(0, n)), n + 1);
}

}  // namespace

const char* formName(ExportForm form) {
  switch (form) {
    case ExportForm::HChar: return "hchar";
    case ExportForm::Data: return "data";
    case ExportForm::Display: return "display";
  }
  // Reached only for a value outside the enum's three forms.
  return "";
}

bool parseForm(const std::string& text, ExportForm& form) {
  // Case-insensitive; form is left untouched when nothing matches.
  for (ExportForm f : {ExportForm::HChar, ExportForm::Data, ExportForm::Display})
    if (strutil::equalsNoCase(text, formName(f))) {
      form = f;
      return true;
    }
  return false;
}

std::string defaultRoutineName(const std::string& screenName) {
  std::string name;
  // Example: "level-1" becomes "LEVEL_1".
  for (char c : screenName) name += ctype::ISALNUM(c) ? ctype::TOUPPER(c) : '_';
  if (name.empty() || !ctype::ISALPHA(name[0])) name = "DRAW" + name;
  // A name that is a keyword or a used word gets "DRAW" in front: "clear" becomes "DRAWCLEAR" and
  // "2nd" becomes "DRAW2ND". The cut to 15 fits the SUB limit.
  if (utokenize::GETTOKEN(name) >= 0 || usedWords().count(name)) name = "DRAW" + name;
  return name.substr(0, 15);
}

Export exportScreen(const Screen& screen, const ExportOptions& options) {
  Export result;
  // Upper-cased before the checks, so a given name is compared with keywords and used words
  // regardless of case.
  const std::string name = strutil::upper(options.name.empty() ? defaultRoutineName(screen.name) : options.name);
  if (std::string why = routineNameProblem(name, options.kind); !why.empty()) {
    result.error = why;
    return result;
  }
  // Only the top-left cell of the window must lie on the screen.
  if (options.row < 1 || options.col < 1 || options.row > screen.height || options.col > screen.width) {
    result.error = "The window " + num(options.row) + "," + num(options.col) + " lies outside screen " + screen.name +
                   " (" + num(screen.width) + " x " + num(screen.height) + ").";
    return result;
  }
  const TiGrid grid = windowCells(screen, options.row, options.col);
  addCodeWarnings(grid, options.form, result.warnings);

  // CALL CLEAR first, then colours and characters, so the drawing comes last.
  LinePacker body;
  body.add("CALL CLEAR");
  if (options.withColors)
    for (const std::string& s : colorStatements(screen, grid, result.warnings)) body.add(s);
  if (options.withChars)
    for (const std::string& s : charStatements(grid, options.charSet, result.warnings)) body.add(s);

  std::vector<std::string> dataLines;
  const std::string dataLabel = name + kDataSuffix;
  switch (options.form) {
    case ExportForm::HChar:
      for (const CharRun& run : drawingRuns(grid, false)) body.add(hcharCall(run));
      break;
    case ExportForm::Data: {
      std::vector<CharRun> runs = drawingRuns(grid, true);
      // A leading full-screen fill is drawn by a direct HCHAR rather than as DATA, since the loop
      // draws the remaining runs.
      if (!runs.empty() && runs.front().count == kTiCells) {
        body.add(hcharCall(runs.front()));
        runs.erase(runs.begin());
      }
      // With no runs left there is no RESTORE, loop or DATA, and addData later writes nothing.
      if (runs.empty()) break;
      body.add("RESTORE " + dataLabel);
      // The loop count equals the number of runs, four values each, as written into the DATA lines
      // below.
      body.addAlone("FOR SCR_I=1 TO " + num(static_cast<int>(runs.size())) +
                    " :: READ SCR_R,SCR_C,SCR_K,SCR_N :: CALL HCHAR(SCR_R,SCR_C,SCR_K,SCR_N) :: NEXT SCR_I");
      std::string line;
      for (const CharRun& run : runs) {
        const std::string item = num(run.row) + "," + num(run.col) + "," + num(run.code) + "," + num(run.count);
        // Items are packed comma-separated into DATA lines of at most kMaxLineText characters.
        if (!line.empty() && line.size() + 1 + item.size() > kMaxLineText) {
          dataLines.push_back(line);
          line.clear();
        }
        line += line.empty() ? "DATA " + item : "," + item;
      }
      dataLines.push_back(line);
      break;
    }
    case ExportForm::Display: {
      TiGrid fixups;
      for (const std::string& s : displayStatements(grid, fixups)) body.add(s);
      int edgeCells = 0;
      // Counts filled cells in the edge columns for the warning; displayStatements has already put
      // them into fixups.
      for (int r = 0; r < kTiRows; ++r)
        for (int c : {0, 1, 30, 31})
          if (grid[static_cast<size_t>(r * kTiCols + c)] != kBlank) ++edgeCells;
      if (edgeCells > 0)
        result.warnings.push_back("DISPLAY AT reaches columns 3-30 only; " + num(edgeCells) +
                                  " cells in columns 1-2 and 31-32 are drawn with CALL HCHAR.");
      // Fixups are drawn after the DISPLAY AT statements, with a blank base because CALL CLEAR has
      // already blanked the screen.
      for (const CharRun& run : fewestRuns(fixups, kBlank)) body.add(hcharCall(run));
      break;
    }
  }

  // A "//" header line, which numberRoutine skips, so it adds nothing to the size.
  std::string out = "// " + name + ": draws screen " + screen.name;
  // The window origin is named only when the screen is larger than the TI screen.
  if (screen.width > kTiCols || screen.height > kTiRows)
    out += " from row " + num(options.row) + ", column " + num(options.col);
  out += " (" + std::string(formName(options.form)) + " form, written by Velmora)\n";
  const auto addData = [&] {
    if (dataLines.empty()) return;
    out += dataLabel + ":\n";
    for (const std::string& d : dataLines) out += kIndent + d + "\n";
  };
  // A SUB keeps its DATA before SUBEND; a GOSUB routine puts it after RETURN.
  if (options.kind == RoutineKind::Sub) {
    out += "SUB " + name + "\n";
    for (const std::string& line : body.take()) out += kIndent + line + "\n";
    addData();
    out += "SUBEND\n";
  } else {
    out += name + ":\n";
    for (const std::string& line : body.take()) out += kIndent + line + "\n";
    out += std::string(kIndent) + "RETURN\n";
    addData();
  }
  result.sxb = out;
  // Sized by numbering the text here, not by running the translator.
  result.tokenSize = tokenizedSize(numberRoutine(out));
  return result;
}

Export exportProgram(const Screen& screen, ExportOptions options) {
  // Works on its own copy of the options, so forcing colours on leaves the caller's options
  // unchanged.
  options.withColors = true;
  Export routine = exportScreen(screen, options);
  if (!routine.ok()) return routine;
  // Derived exactly as exportScreen derives the name, so the call matches the routine.
  const std::string name = strutil::upper(options.name.empty() ? defaultRoutineName(screen.name) : options.name);
  std::string head = "// Shows screen " + screen.name + " until a key is pressed (written by Velmora).\n";
  // The main program calls the routine, loops on CALL KEY until the status is nonzero, then ENDs;
  // the routine text follows END, so it runs only when called.
  head += std::string(kIndent) + (options.kind == RoutineKind::Sub ? "CALL " : "GOSUB ") + name + "\n";
  head += std::string(kKeyLabel) + ":\n";
  head += std::string(kIndent) + "CALL KEY(0,SCR_K,SCR_S) :: IF SCR_S=0 THEN " + kKeyLabel + "\n";
  head += std::string(kIndent) + "END\n";
  routine.sxb = head + routine.sxb;
  // Sized again, because the head adds lines to the program.
  routine.tokenSize = tokenizedSize(numberRoutine(routine.sxb));
  return routine;
}

std::string numberRoutine(const std::string& sxb) {
  struct Numbered {
    int number;
    std::string text;
  };
  std::vector<Numbered> lines;
  std::vector<std::pair<std::string, int>> labels;
  std::vector<std::string> pending;
  int next = 100;
  for (const std::string& raw : strutil::splitLines(sxb)) {
    std::string line = strutil::trim(raw);
    if (line.empty() || strutil::startsWith(line, "//")) continue;
    // A label may stand alone or in front of a statement. Pending labels take the number of the
    // next statement line, so consecutive labels share one number, and labels after the last
    // statement are dropped.
    if (auto label = labelAt(line)) {
      pending.push_back(label->first);
      line = strutil::trim(line.substr(label->second));
      if (line.empty()) continue;
    }
    for (const std::string& l : pending) labels.emplace_back(l, next);
    pending.clear();
    lines.push_back({next, line});
    next += 10;
  }
  std::string out;
  for (Numbered& line : lines) {
    // Whole names outside strings become the numbers of their labels.
    std::string text;
    const std::string& t = line.text;
    // Strings are copied unchanged, and an unclosed one runs to the end of the line. Each whole
    // word is upper-cased and looked up, and the first matching label wins. Example: "RESTORE
    // TITLE_DATA" with TITLE_DATA at 150 becomes "RESTORE 150".
    for (size_t i = 0; i < t.size();) {
      if (t[i] == '"') {
        const size_t close = t.find('"', i + 1);
        const size_t end = close == std::string::npos ? t.size() : close + 1;
        text += t.substr(i, end - i);
        i = end;
        continue;
      }
      if (isLabelChar(t[i]) && (i == 0 || !isLabelChar(t[i - 1]))) {
        size_t end = i;
        while (end < t.size() && isLabelChar(t[end])) ++end;
        const std::string word = strutil::upper(t.substr(i, end - i));
        auto found = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.first == word; });
        text += found != labels.end() ? num(found->second) : t.substr(i, end - i);
        i = end;
        continue;
      }
      text += t[i++];
    }
    out += num(line.number) + " " + text + "\n";
  }
  return out;
}

}  // namespace screens
