/*
 * Splits the text into numbered lines: each line loses a trailing carriage return and its leading
 * blanks, the digits that follow become its number, and the rest after further blanks is its text,
 * a view into `text`. Lines with no leading digits are skipped.
 */
#include "xbcheck/program.h"

#include "common/ctype.h"

namespace xbcheck {

void readLines(std::string_view text, std::vector<ProgramLine>& out) {
  out.clear();
  // A plain loop, which the compiler turns into vector compares; std::count
  // here goes a character at a time.
  size_t newlines = 0;
  for (const char c : text) newlines += c == '\n';
  out.reserve(newlines + 1);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t digits = i;
    int64_t number = 0;
    while (i < line.size() && ctype::ISDIGIT(line[i])) {
      // Digits stop counting once the value reaches 1000000, so a long run cannot overflow;
      // "99999999" gives 9999999, still out of range for the typing check.
      if (number < 1000000) number = number * 10 + (line[i] - '0');
      ++i;
    }
    if (i == digits) continue;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    out.push_back(ProgramLine{static_cast<int32_t>(number), line.substr(i)});
  }
}

}  // namespace xbcheck
