// Extraction of pattern digits from the hex definition field.
#include "chared/uhexfield.h"

#include "common/ctype.h"
#include "common/strutil.h"

namespace uhexfield {

namespace {

// Stands for quoted characters while searching; no pattern contains it.
constexpr char kMask = '\xFF';
constexpr size_t kMaxStatementTail = 256;

}  // namespace

size_t posUnquoted(std::string_view pattern, std::string_view line) {
  const std::string pat = strutil::upper(pattern);
  std::string text = strutil::upper(line) + " ";
  if (strutil::startsWith(text, "DATA ")) return 0;
  bool quoted = false;
  for (char& c : text) {
    if (c == '"') {
      // The opening quote is masked, the closing one kept.
      if (!quoted) c = kMask;
      quoted = !quoted;
    } else if (quoted) {
      c = kMask;
    }
  }
  if (pat != "//") {
    const size_t at = strutil::pos("//", text);
    if (at > 0) text.resize(at - 1);
  }
  if (pat != "!") {
    const size_t at = strutil::pos("!", text);
    if (at > 0) text.resize(at - 1);
  }
  if (pat.empty()) return 0;
  return strutil::pos(pat, text);
}

std::string extractHexDigits(std::string_view fieldText, size_t digitCount) {
  std::string text = strutil::upper(fieldText);
  const size_t call = posUnquoted("CALL CHAR", text);
  if (call > 0) {
    // The character code before the first comma is not part of the pattern.
    const size_t comma = strutil::pos(",", text, call);
    text = comma > 0 ? strutil::copy(text, comma, kMaxStatementTail) : std::string();
  }
  text = strutil::replaceAll(text, "DATA", "");
  std::string digits;
  for (char c : text)
    if (ctype::ISXDIGIT(static_cast<unsigned char>(c))) digits += c;
  digits += std::string(64, '0');
  return digits.substr(0, std::min(digitCount, digits.size()));
}

}  // namespace uhexfield
