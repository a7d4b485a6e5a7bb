// The Hex to BIN$ tools: text in, text out, plus the one-level undo.
#include "hex2bin/uhex2bin.h"

#include <algorithm>

#include "common/ctype.h"
#include "common/strutil.h"

namespace uHex2Bin {

std::string BAK;
int32_t RC1 = 0;
int32_t RC2 = 0;

namespace {

constexpr char kTab = 9;
constexpr char kVT = 11;
constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr const char* kLineEnd = "\r\n";

bool isHex(char c) { return ctype::ISXDIGIT(static_cast<unsigned char>(c)); }

// Lines of the memo text; a final line end leaves a final empty line so that
// joining gives the line ends back.
std::vector<std::string> memoLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kCR || c == kLF) {
      if (c == kCR && i + 1 < text.size() && text[i + 1] == kLF) ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

std::string toToolText(std::string_view memoText) { return strutil::join(memoLines(memoText), kLineEnd); }

std::string fromToolText(std::string_view toolText) { return strutil::join(memoLines(toolText), "\n"); }

void resetUndo() { BAK.clear(); }

void rememberForUndo(std::string_view input) { BAK = std::string(input); }

std::string undo(std::string_view current) { return BAK.empty() ? std::string(current) : BAK; }

void setColumnSelection(int32_t selStart, int32_t selLength) {
  RC1 = selStart;
  RC2 = selStart + selLength;
}

bool hasColumnSelection() { return RC1 != RC2; }

std::string removeColsCaption() {
  std::string caption = "Remove Cols: ";
  if (hasColumnSelection()) caption += strutil::str(RC1) + " to " + strutil::str(RC2);
  return caption;
}

std::string removeNonHex(std::string_view text, bool sibling) {
  std::string result(text);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    bool keep;
    if (isHex(c))
      keep = !sibling || (i > 0 && isHex(text[i - 1])) || (i + 1 < text.size() && isHex(text[i + 1]));
    else
      // The LF of a CR LF pair is part of the line end; blanking it would join
      // the lines once the window turns the text back into its own form.
      keep = c == kTab || c == kVT || c == kCR || (c == kLF && i > 0 && text[i - 1] == kCR);
    if (!keep) result[i] = ' ';
  }
  return result;
}

std::string condense(std::string_view text) {
  std::vector<std::string> lines = memoLines(strutil::replaceAll(text, "  ", ""));
  for (size_t i = lines.size(); i-- > 0;) {
    lines[i] = strutil::trim(lines[i]);
    if (lines[i].empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return strutil::join(lines, kLineEnd);
}

std::string removeCols(std::string_view text, int32_t rc1, int32_t rc2) {
  if (rc1 == rc2) return std::string(text);
  const size_t from = static_cast<size_t>(std::max(0, std::min(rc1, rc2)));
  const size_t to = static_cast<size_t>(std::max(0, std::max(rc1, rc2)));
  std::vector<std::string> lines = memoLines(text);
  // The whole rest of a line is kept, however long it is.
  for (std::string& line : lines) line = strutil::copy(line, 1, from) + strutil::copyFrom(line, to + 1);
  return strutil::join(lines, kLineEnd);
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return strutil::replaceAll(text, from, to);
}

std::string byteListToHex(std::string_view text) {
  std::string s(text);
  for (const char* junk : {"byte", "        ", ">0", ","}) s = strutil::replaceAll(s, junk, "");
  return s;
}

std::vector<std::string> createBin(std::string_view text, const BinOptions& options) {
  std::vector<std::string> out;
  if (options.maxBytes <= 0) return out;
  const size_t m = static_cast<size_t>(options.maxBytes) * 2;
  std::string piece;
  auto endPiece = [&] {
    if (!piece.empty()) out.push_back((options.dataStatements ? "DATA \"" : "\"") + piece + "\"");
    piece.clear();
  };
  for (char c : text) {
    if ((c == kTab && !options.ignoreTab) || ((c == kCR || c == kVT) && !options.ignoreCRLF)) {
      endPiece();
    } else if (isHex(c)) {
      if (piece.size() >= m) endPiece();
      piece += (options.uppercase && c >= 'a' && c <= 'f') ? static_cast<char>(c - 32) : c;
    }
  }
  endPiece();
  return out;
}

}  // namespace uHex2Bin
