// Test support: a small model of the TI running the listing of a drawing
// routine on a 32 x 24 array, so a test can compare what the program draws
// with the screen it was made from. It knows CALL CLEAR, HCHAR, VCHAR, CHAR,
// COLOR, SCREEN, KEY (which ends the run: the screen is up), DISPLAY AT with
// SIZE, FOR/NEXT, READ/RESTORE/DATA, GOSUB/RETURN, GOTO, CALL of a SUB,
// SUBEND and END. Anything else is a fault of the code under test and throws.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/strutil.h"
#include "screens/screen.h"
#include "screens/xblex.h"

namespace screens::test {

// Holds the program and its run state across the statements of a run; the public fields keep what
// the run drew, for the test to read.
class ModelTi {
 public:
  TiGrid screen{};
  std::map<int, std::string> patterns;  // CALL CHAR, one 16-digit pattern per code
  std::map<int, ColorPair> colors;      // CALL COLOR by set number
  // Starts at the start-up colour until CALL SCREEN changes it.
  int screenColor = kStartupScreenColor;

  // Runs a listing ("100 CALL CLEAR :: ...", a line each) from its first line.
  void run(const std::string& listing) {
    screen.fill(kBlank);
    lines_.clear();
    for (const std::string& text : strutil::splitLines(listing)) {
      if (strutil::trim(text).empty()) continue;
      Line line;
      line.statements = lexLine(text, &line.number);
      lines_.push_back(line);
    }
    // All DATA items are collected with their line numbers before the run starts, so READ does not
    // depend on where the DATA lines sit, and RESTORE n can find the first item at line n or
    // later.
    for (size_t l = 0; l < lines_.size(); ++l)
      for (const Statement& st : lines_[l].statements)
        if (st[0].isName("DATA"))
          for (size_t i = 1; i < st.size(); ++i)
            if (!st[i].is(",")) data_.push_back({lines_[l].number, std::stoi(st[i].text)});
    // pc holds an index into lines_ and a statement index within that line, not a BASIC line
    // number.
    Pos pc{0, 0};
    int steps = 0;
    while (pc.line < lines_.size()) {
      // A cap on executed statements turns an endless loop into an exception instead of a hang.
      if (++steps > 100000) throw std::runtime_error("the program does not end");
      // Past the last statement of a line, execution goes on with the first statement of the next
      // line.
      if (pc.stmt >= lines_[pc.line].statements.size()) {
        pc = {pc.line + 1, 0};
        continue;
      }
      const Statement& st = lines_[pc.line].statements[pc.stmt];
      // next defaults to the following statement; jumps, loops and returns in execute overwrite
      // it.
      Pos next{pc.line, pc.stmt + 1};
      // execute returns false where the program stops: at END, on reaching a SUB line, or at CALL
      // KEY.
      if (!execute(st, next)) return;
      pc = next;
    }
  }

 private:
  struct Line {
    int number = 0;
    std::vector<Statement> statements;
  };
  struct Pos {
    size_t line;
    size_t stmt;
  };
  struct Loop {
    std::string var;
    long limit;
    Pos body;
  };

  // Throws with the statement's tokens joined by spaces, so a failing test shows which statement
  // the model rejected.
  [[noreturn]] static void fail(const std::string& why, const Statement& st) {
    std::string text;
    for (const Token& t : st) text += t.text + " ";
    throw std::runtime_error(why + ": " + text);
  }

  // Maps a BASIC line number to its index in lines_ and throws when no line has that number.
  size_t lineIndex(int number) const {
    for (size_t l = 0; l < lines_.size(); ++l)
      if (lines_[l].number == number) return l;
    throw std::runtime_error("line " + std::to_string(number) + " not found");
  }

  // Reads one value at `i`: an optional minus, then a number or a variable set earlier by READ or
  // FOR. An unknown name throws; `i` ends just past the value.
  long value(const Statement& st, size_t& i) {
    bool negative = false;
    if (st[i].is("-")) {
      negative = true;
      ++i;
    }
    long v = 0;
    if (st[i].kind == Token::Number)
      v = std::stol(st[i].text);
    else if (st[i].kind == Token::Name && vars_.count(st[i].text))
      v = vars_[st[i].text];
    else
      fail("not a value", st);
    ++i;
    return negative ? -v : v;
  }

  std::vector<long> args(const Statement& st, size_t& i) {
    if (!st[i].is("(")) fail("( expected", st);
    ++i;
    std::vector<long> out;
    while (true) {
      if (st[i].kind == Token::String) {
        strings_.push_back(st[i].text);
        // A string argument is kept in strings_ and stands in the list as -1000 minus its index:
        // the first is -1000, the second -1001. CALL CHAR turns -1001 back into -1000 - (-1001) =
        // 1.
        out.push_back(-1000 - static_cast<long>(strings_.size() - 1));
        ++i;
      } else {
        out.push_back(value(st, i));
      }
      if (st[i].is(")")) {
        ++i;
        return out;
      }
      if (!st[i].is(",")) fail(", expected", st);
      ++i;
    }
  }

  // The same wrapping fill as HCHAR and VCHAR: k counts row by row or column by column, and a
  // column-wise k becomes grid index (k%24)*32 + k/24. So k=23 is row 23, column 0 and k=24 is row
  // 0, column 1. Values off the screen throw instead of being skipped.
  void paint(bool down, long row, long col, long code, long count, const Statement& st) {
    if (row < 1 || row > 24 || col < 1 || col > 32 || code < 0 || code > 255) fail("BAD VALUE", st);
    int k = down ? static_cast<int>((col - 1) * 24 + row - 1) : static_cast<int>((row - 1) * 32 + col - 1);
    for (long n = 0; n < count; ++n, k = (k + 1) % kTiCells)
      screen[static_cast<size_t>(down ? (k % 24) * 32 + k / 24 : k)] = static_cast<uint8_t>(code);
  }

  bool execute(const Statement& st, Pos& next) {
    const std::string& word = st[0].text;
    size_t i = 1;
    if (word == "DATA") return true;
    // Running into a SUB line ends the run, since the main program stops there.
    if (word == "END" || word == "SUB") return false;
    if (word == "RETURN" || word == "SUBEND") {
      if (returns_.empty()) fail("no GOSUB or CALL to return to", st);
      // RETURN and SUBEND share one stack and pop the position after the latest GOSUB or CALL.
      next = returns_.back();
      returns_.pop_back();
      return true;
    }
    if (word == "GOSUB" || word == "GOTO") {
      // GOSUB saves the statement after itself; GOTO only jumps, always to the first statement of
      // the target line.
      if (word == "GOSUB") returns_.push_back(next);
      next = {lineIndex(std::stoi(st[1].text)), 0};
      return true;
    }
    if (word == "RESTORE") {
      const int from = std::stoi(st[1].text);
      // RESTORE n moves to the first DATA item from line n onward.
      dataPos_ = 0;
      while (dataPos_ < data_.size() && data_[dataPos_].first < from) ++dataPos_;
      return true;
    }
    if (word == "READ") {
      for (; i < st.size(); ++i) {
        if (st[i].is(",")) continue;
        if (dataPos_ >= data_.size()) fail("DATA ERROR", st);
        // Each name between the commas takes the next item; running out throws, like DATA ERROR.
        vars_[st[i].text] = data_[dataPos_++].second;
      }
      return true;
    }
    if (word == "FOR") {
      const std::string var = st[1].text;
      // The start value begins at token 3, after the variable and the equals sign.
      i = 3;
      vars_[var] = value(st, i);
      if (!st[i].isName("TO")) fail("TO expected", st);
      ++i;
      const long limit = value(st, i);
      // The loop returns to the statement after FOR, and the step is always 1: FOR R=1 TO 3 runs
      // its body for 1, 2 and 3 and leaves R at 4.
      loops_.push_back({var, limit, next});
      // A loop whose start exceeds its limit throws, because the model cannot skip ahead to its
      // NEXT.
      if (vars_[var] > limit) fail("loop that never runs", st);
      return true;
    }
    if (word == "NEXT") {
      if (loops_.empty() || loops_.back().var != st[1].text) fail("NEXT WITHOUT FOR", st);
      if (++vars_[st[1].text] <= loops_.back().limit)
        next = loops_.back().body;
      else
        loops_.pop_back();
      return true;
    }
    if (word == "DISPLAY") {
      display(st);
      return true;
    }
    if (word != "CALL" || st.size() < 2) fail("statement the model does not know", st);
    const std::string& sub = st[1].text;
    i = 2;
    if (sub == "CLEAR") {
      screen.fill(kBlank);
      return true;
    }
    // CALL KEY marks the point where the screen is complete, so the run stops there.
    if (sub == "KEY") return false;
    // With no arguments the CALL goes to a SUB: the line whose first statement is exactly SUB and
    // the name. Execution continues with that line's second statement, and SUBEND comes back here.
    if (i >= st.size()) {
      // CALL of a SUB without arguments.
      for (size_t l = 0; l < lines_.size(); ++l) {
        const Statement& first = lines_[l].statements.front();
        if (first[0].isName("SUB") && first.size() == 2 && first[1].text == sub) {
          returns_.push_back(next);
          next = {l, 1};
          return true;
        }
      }
      fail("SUBPROGRAM NOT FOUND", st);
    }
    const std::vector<long> a = args(st, i);
    if (sub == "HCHAR" || sub == "VCHAR") {
      if (a.size() != 3 && a.size() != 4) fail("HCHAR/VCHAR take 3 or 4 arguments", st);
      paint(sub == "VCHAR", a[0], a[1], a[2], a.size() == 4 ? a[3] : 1, st);
    } else if (sub == "SCREEN") {
      screenColor = static_cast<int>(a.at(0));
    } else if (sub == "COLOR") {
      for (size_t k = 0; k + 2 < a.size(); k += 3) {
        // Only colour sets 1 to 14 are accepted.
        if (a[k] < 1 || a[k] > 14) fail("BAD VALUE (colour set)", st);
        colors[static_cast<int>(a[k])] = ColorPair{static_cast<int>(a[k + 1]), static_cast<int>(a[k + 2])};
      }
    } else if (sub == "CHAR") {
      for (size_t k = 0; k + 1 < a.size(); k += 2) {
        if (a[k] < 32 || a[k] > 143) fail("BAD VALUE (CALL CHAR code)", st);
        std::string p = strings_.at(static_cast<size_t>(-1000 - a[k + 1]));
        // A long pattern spreads over consecutive codes, 16 hex digits each, with the last padded
        // with 0s: 20 digits at code 65 give 65 the first 16 and give 66 the last 4 followed by
        // twelve 0s.
        for (int c = static_cast<int>(a[k]); !p.empty(); ++c, p = p.size() > 16 ? p.substr(16) : "")
          patterns[c] = strutil::padRight(p.substr(0, 16), 16, '0');
      }
    } else {
      fail("subprogram the model does not know", st);
    }
    return true;
  }

  // CHR$(n), or RPT$(s,n) with a string constant or CHR$ as s.
  std::string stringFunction(const Statement& st, size_t& i) {
    if (st[i].isName("CHR$")) {
      ++i;
      return std::string(1, static_cast<char>(args(st, i).at(0)));
    }
    // Anything that is not CHR$ is taken as RPT$; this skips the name and its opening bracket.
    i += 2;  // RPT$ (
    std::string one;
    if (st[i].kind == Token::String)
      one = st[i++].text;
    else
      one = stringFunction(st, i);
    if (!st[i].is(",")) fail(", expected in RPT$", st);
    ++i;
    const long n = value(st, i);
    if (!st[i].is(")")) fail(") expected after RPT$", st);
    ++i;
    std::string out;
    // The count comes from value, so it may also be a variable set by READ or FOR.
    for (long k = 0; k < n; ++k) out += one;
    return out;
  }

  void display(const Statement& st) {
    if (st.size() < 3 || !st[1].isName("AT")) fail("only DISPLAY AT is known", st);
    size_t i = 2;
    const std::vector<long> at = args(st, i);
    long size = -1;
    if (st[i].isName("SIZE")) {
      ++i;
      size = args(st, i).at(0);
    }
    if (!st[i].is(":")) fail(": expected", st);
    ++i;
    std::string text;
    while (i < st.size()) {
      if (st[i].kind == Token::String) {
        text += st[i++].text;
      } else if (st[i].isName("CHR$") || st[i].isName("RPT$")) {
        text += stringFunction(st, i);
      } else {
        fail("string expression expected", st);
      }
      if (i < st.size()) {
        if (!st[i].is("&")) fail("& expected", st);
        ++i;
      }
    }
    const long row = at.at(0), col = at.at(1);
    if (row < 1 || row > 24 || col < 1 || col > 28) fail("BAD VALUE (DISPLAY AT)", st);
    // Column c writes from grid column c+1 for at most 29-c cells, or fewer under SIZE, and blanks
    // the field after the text.
    const long field = size > 0 ? std::min(size, 29 - col) : 29 - col;
    for (long k = 0; k < field; ++k)
      screen[static_cast<size_t>((row - 1) * 32 + col + 1 + k)] =
          k < static_cast<long>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(k)]) : uint8_t{kBlank};
  }

  std::vector<Line> lines_;
  std::vector<std::pair<int, int>> data_;  // line number, value
  // Index of the next DATA item that READ takes.
  size_t dataPos_ = 0;
  std::map<std::string, long> vars_;
  // Return positions pushed both by GOSUB and by a CALL of a SUB.
  std::vector<Pos> returns_;
  // Open FOR loops, innermost last; NEXT must name the innermost one.
  std::vector<Loop> loops_;
  // String arguments, referred to by their -1000-based codes in argument lists.
  std::vector<std::string> strings_;
};

}  // namespace screens::test
