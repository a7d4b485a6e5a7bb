/*
 * Reads a screen back from BASIC text by replaying the drawing statements it can evaluate onto a
 * blank Screen. importScreenText lexes every line and hands each statement, in source order, to
 * one Importer, so a later statement overwrites an earlier one. DATA items are only collected
 * along the way and are painted in finish, after all the calls. The Importer counts what it
 * skipped or found out of range and turns those counts into notes at the end. importProgramFile
 * first lists a program file with the lister and puts the lister's errors ahead of the import
 * notes.
 */
#include "screens/import.h"

#include <algorithm>
#include <optional>

#include "common/strutil.h"
#include "lister/lister.h"
#include "screens/xblex.h"

namespace screens {
namespace {

// Accepts only a Number token with no decimal point and at most six characters, so stol always
// gets a whole number that fits a long; callers handle a leading minus themselves.
std::optional<long> numberToken(const Token& t) {
  if (t.kind != Token::Number || t.text.find('.') != std::string::npos || t.text.size() > 6) return std::nullopt;
  return std::stol(t.text);
}

// The numbers between the brackets after position `from` ("(1,2,3)"); nullopt
// when an argument is anything but a whole number.
std::optional<std::vector<long>> numberArgs(const Statement& st, size_t from, size_t* after = nullptr) {
  // Each argument may carry its own leading minus; empty brackets, a trailing comma or a missing
  // closing bracket give nullopt. On success `after` gets the index just past the closing bracket,
  // e.g. 3 for "(5)" starting at index 0.
  if (from >= st.size() || !st[from].is("(")) return std::nullopt;
  std::vector<long> args;
  size_t i = from + 1;
  while (i < st.size()) {
    bool negative = false;
    if (st[i].is("-")) {
      negative = true;
      ++i;
    }
    if (i >= st.size()) return std::nullopt;
    const auto v = numberToken(st[i]);
    if (!v) return std::nullopt;
    args.push_back(negative ? -*v : *v);
    ++i;
    if (i < st.size() && st[i].is(",")) {
      ++i;
      continue;
    }
    if (i < st.size() && st[i].is(")")) {
      if (after) *after = i + 1;
      return args;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// CHR$(n) or RPT$(s,n) with s a string constant or CHR$(n); moves `i` past it.
std::optional<std::string> stringFunction(const Statement& st, size_t& i) {
  if (st[i].isName("CHR$")) {
    size_t after = 0;
    const auto c = numberArgs(st, i + 1, &after);
    // CHR$ needs exactly one argument from 0 to 255; `i` moves only on success, so a failed call
    // leaves the caller's position where it was.
    if (!c || c->size() != 1 || (*c)[0] < 0 || (*c)[0] > 255) return std::nullopt;
    i = after;
    return std::string(1, static_cast<char>((*c)[0]));
  }
  // Otherwise only RPT$ followed by a bracket goes on; the repeated string is a constant or,
  // through recursion, another CHR$ or RPT$.
  if (!st[i].isName("RPT$") || i + 2 >= st.size() || !st[i + 1].is("(")) return std::nullopt;
  size_t j = i + 2;
  std::string one;
  if (st[j].kind == Token::String) {
    one = st[j++].text;
  } else if (auto c = stringFunction(st, j)) {
    one = *c;
  } else {
    return std::nullopt;
  }
  // The count must stand alone between the comma and the closing bracket.
  if (j + 2 >= st.size() || !st[j].is(",") || !st[j + 2].is(")")) return std::nullopt;
  const auto n = numberToken(st[j + 1]);
  if (!n || *n < 0 || *n > 255) return std::nullopt;
  std::string out;
  // The loop stops once 255 characters are reached and substr trims the overshoot: RPT$("AB",200)
  // stops at 256 characters and returns 255.
  for (long k = 0; k < *n && out.size() < 255; ++k) out += one;
  i = j + 3;
  return out.substr(0, 255);
}

// Builds one screen from statements given in source order; finish must be called last, because it
// moves the result out.
class Importer {
 public:
  explicit Importer(const std::string& name) { result_.screen = Screen::blank(name); }

  // Dispatches on the first word; any other statement, including a CALL this code does not draw,
  // is ignored without a note.
  void statement(const Statement& st) {
    if (st[0].isName("DATA")) {
      data(st);
      return;
    }
    if (st[0].isName("DISPLAY")) {
      display(st);
      return;
    }
    if (!st[0].isName("CALL") || st.size() < 2 || st[1].kind != Token::Name) return;
    const std::string& sub = st[1].text;
    if (sub == "CLEAR") {
      // CALL CLEAR blanks every cell and counts as a drawing statement, but leaves the colours as
      // they are.
      result_.screen.cells.assign(kTiCells, kBlank);
      ++result_.statements;
      return;
    }
    if (sub != "HCHAR" && sub != "VCHAR" && sub != "COLOR" && sub != "SCREEN") return;
    // Arguments that are not plain numbers, such as variables, are counted as skipped instead of
    // being guessed.
    const auto args = numberArgs(st, 2);
    if (!args) {
      ++skipped_;
      return;
    }
    if (sub == "SCREEN") {
      // An out-of-range SCREEN colour, or a COLOR set, foreground or background outside its range,
      // is dropped without a note; neither counts as a statement.
      if (args->size() == 1 && (*args)[0] >= 1 && (*args)[0] <= 16) result_.screen.screenColor = static_cast<int>((*args)[0]);
    } else if (sub == "COLOR") {
      // COLOR takes triples of set, foreground and background; an incomplete triple at the end is
      // ignored.
      for (size_t k = 0; k + 2 < args->size(); k += 3) {
        const long set = (*args)[k], fg = (*args)[k + 1], bg = (*args)[k + 2];
        if (set >= 1 && set <= kPairCount && fg >= 1 && fg <= 16 && bg >= 1 && bg <= 16)
          result_.screen.colors[static_cast<size_t>(set - 1)] = ColorPair{static_cast<int>(fg), static_cast<int>(bg)};
      }
    } else if (args->size() == 3 || args->size() == 4) {
      // The fourth argument is the repeat count, 1 when it is absent.
      const long count = args->size() == 4 ? (*args)[3] : 1;
      paint(sub == "VCHAR", (*args)[0], (*args)[1], (*args)[2], count);
    } else {
      ++skipped_;
    }
  }

  ScreenImport finish() {
    // DATA is applied first so that dataUsed_ is known before the skipped note is decided, and so
    // that DATA painting lands on top of every call.
    applyData();
    // Once DATA has drawn the screen, the skipped calls are not reported.
    if (skipped_ > 0 && !dataUsed_)
      result_.notes.push_back(std::to_string(skipped_) +
                              " CALL HCHAR/VCHAR/COLOR statements have arguments that are not plain numbers and were skipped.");
    if (outOfRange_ > 0)
      result_.notes.push_back(std::to_string(outOfRange_) +
                              " drawing statements name a row, column or code outside the screen and were skipped.");
    if (!result_.found()) result_.notes.push_back("No CALL HCHAR, CALL VCHAR, DISPLAY AT or DATA lines that draw a screen were found.");
    return std::move(result_);
  }

 private:
  // HCHAR continues on the next row, VCHAR in the next column; both go round
  // from the last cell to the first, as on the TI.
  void paint(bool down, long row, long col, long code, long count) {
    if (row < 1 || row > kTiRows || col < 1 || col > kTiCols || code < 0 || code > 255 || count < 0 || count > 32767) {
      ++outOfRange_;
      return;
    }
    // The start index is row by row for HCHAR and column by column for VCHAR. HCHAR(2,31,42,4)
    // starts at 1*32+30=62 and paints indices 62 to 65, which are row 1 columns 30 and 31, then
    // row 2 columns 0 and 1. VCHAR(24,1,43,2) starts at 23, paints (23,0), then wraps to (0,1).
    int k = down ? static_cast<int>((col - 1) * kTiRows + row - 1) : static_cast<int>((row - 1) * kTiCols + col - 1);
    // The modulo takes the last cell round to the first; a count of 0 paints nothing but still
    // counts as a statement.
    for (long n = 0; n < count; ++n, k = (k + 1) % kTiCells) {
      const int r = down ? k % kTiRows : k / kTiCols;
      const int c = down ? k / kTiRows : k % kTiCols;
      result_.screen.set(r, c, static_cast<uint8_t>(code));
    }
    ++result_.statements;
  }

  void display(const Statement& st) {
    // DISPLAY AT(r,c)[SIZE(n)]:expression
    if (st.size() < 3 || !st[1].isName("AT")) return;
    size_t i = 0;
    const auto at = numberArgs(st, 2, &i);
    if (!at || at->size() != 2) {
      ++skipped_;
      return;
    }
    long size = -1;
    // An optional SIZE(n) may follow the position.
    if (i < st.size() && st[i].isName("SIZE")) {
      const auto s = numberArgs(st, i + 1, &i);
      if (!s || s->size() != 1) {
        ++skipped_;
        return;
      }
      size = (*s)[0];
    }
    if (i >= st.size() || !st[i].is(":")) return;
    ++i;
    std::string text;
    // The expression is string constants, CHR$ and RPT$ joined by &; any other piece, such as a
    // variable, skips the whole statement.
    while (i < st.size()) {
      if (st[i].kind == Token::String) {
        text += st[i].text;
        ++i;
      } else if (auto piece = stringFunction(st, i)) {
        text += *piece;
      } else {
        ++skipped_;
        return;
      }
      if (i < st.size()) {
        if (!st[i].is("&")) {
          ++skipped_;
          return;
        }
        ++i;
      }
    }
    const long row = (*at)[0], col = (*at)[1];
    if (row < 1 || row > kTiRows || col < 1 || col > 28) {
      ++outOfRange_;
      return;
    }
    // The field runs to column 28 (screen column 30) unless SIZE makes it shorter; it is blanked first.
    const long field = size > 0 ? std::min(size, 29 - col) : 29 - col;
    // Display column c lands on 0-based screen column c+1, so DISPLAY
    // AT(2,1)SIZE(3):"AB"&CHR$(128) writes 65, 66 and 128 into row 1, columns 2 to 4. Text shorter
    // than the field leaves blanks; longer text is cut off.
    for (long k = 0; k < field; ++k) {
      const uint8_t code = k < static_cast<long>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(k)]) : kBlank;
      result_.screen.set(static_cast<int>(row - 1), static_cast<int>(col + 1 + k), code);
    }
    ++result_.statements;
  }

  void data(const Statement& st) {
    // Items from every DATA statement accumulate in source order; a token that is not a whole
    // number marks all of them unusable, though collection goes on.
    for (size_t i = 1; i < st.size(); ++i) {
      if (st[i].is(",")) continue;
      const auto v = numberToken(st[i]);
      if (!v) {
        dataBroken_ = true;
        continue;
      }
      data_.push_back(*v);
    }
  }

  void applyData() {
    if (data_.empty()) return;
    if (dataBroken_) {
      result_.notes.push_back("DATA lines hold items that are not whole numbers; they were not used.");
      return;
    }
    // Groups are tried first: the item count must be a multiple of 4, and every group must be a
    // valid row, column and code with a non-negative count. A row of 32 codes that starts with 32
    // fails this because 32 is no row, so it falls through to the row reading.
    const auto isGroups = [&] {
      if (data_.size() % 4 != 0) return false;
      for (size_t k = 0; k < data_.size(); k += 4)
        if (data_[k] < 1 || data_[k] > kTiRows || data_[k + 1] < 1 || data_[k + 1] > kTiCols || data_[k + 2] < 0 ||
            data_[k + 2] > 255 || data_[k + 3] < 0)
          return false;
      return true;
    };
    if (isGroups()) {
      for (size_t k = 0; k < data_.size(); k += 4) paint(false, data_[k], data_[k + 1], data_[k + 2], data_[k + 3]);
    } else if (data_.size() % kTiCols == 0 && data_.size() <= static_cast<size_t>(kTiCells) &&
               std::all_of(data_.begin(), data_.end(), [](long v) { return v >= 0 && v <= 255; })) {
      // Rows of codes need whole rows only, no more than the screen holds, and every code from 0
      // to 255; each row counts as one statement.
      for (size_t k = 0; k < data_.size(); ++k)
        result_.screen.set(static_cast<int>(k / kTiCols), static_cast<int>(k % kTiCols), static_cast<uint8_t>(data_[k]));
      result_.statements += static_cast<int>(data_.size() / kTiCols);
    } else {
      result_.notes.push_back(
          "The DATA items are neither groups of row, column, code and count nor rows of 32 codes; they were not used.");
      return;
    }
    dataUsed_ = true;
  }

  // The screen, statement count and notes that finish hands out.
  ScreenImport result_;
  std::vector<long> data_;
  // Set when any DATA item is not a whole number; all DATA is then dropped.
  bool dataBroken_ = false;
  bool dataUsed_ = false;
  // Statements whose arguments or text could not be read as constants.
  int skipped_ = 0;
  // Statements with constant values that fall outside the screen or the code range.
  int outOfRange_ = 0;
};

}  // namespace

ScreenImport importScreenText(std::string_view text, const std::string& name) {
  Importer importer(name);
  // Every statement that lexLine yields from each line goes to the same importer, in order.
  for (std::string_view line : strutil::lineViews(text))
    for (const Statement& st : lexLine(line)) importer.statement(st);
  return importer.finish();
}

ScreenImport importProgramFile(const std::string& path, const std::string& name) {
  const lister::Listing listing = lister::listProgramPath(path);
  if (listing.kind == lister::ProgramKind::NotAProgram) {
    ScreenImport none;
    none.screen = Screen::blank(name);
    // The lister's own errors explain a non-program best; the generic note is used only when the
    // lister gave none.
    none.notes = listing.errors.empty() ? std::vector<std::string>{path + " is not a TI program file."} : listing.errors;
    return none;
  }
  ScreenImport result = importScreenText(listing.text, name);
  // Lister errors are placed before the import notes.
  result.notes.insert(result.notes.begin(), listing.errors.begin(), listing.errors.end());
  return result;
}

}  // namespace screens
