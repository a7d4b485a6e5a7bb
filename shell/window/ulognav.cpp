/*
 * Finds the source line a build message names, and picks the problem line that F8 or Shift+F8 goes
 * to from the caret. sourceLineOf lowercases the message, then tries each "line " that starts a
 * word. It takes the first one that is followed by a number from 1 up, and that either has "in "
 * before it or a colon after the number.
 */
#include "shell/window/ulognav.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/strutil.h"

namespace ulognav {

namespace {

// The number that starts at `at`, when there is one of up to 6 digits.
std::optional<int> numberAt(std::string_view s, size_t at, size_t* end) {
  // The scan stops at the seventh digit, so a longer run is rejected here and stoi never sees more
  // than six digits: "99999999" reaches i - at == 7 and gives nothing.
  size_t i = at;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - at < 7) ++i;
  if (i == at || i - at > 6) return std::nullopt;
  *end = i;
  return std::stoi(std::string(s.substr(at, i - at)));
}

bool wordStartsAt(std::string_view s, size_t at) {
  return at == 0 || !std::isalnum(static_cast<unsigned char>(s[at - 1]));
}

}  // namespace

std::optional<int> sourceLineOf(std::string_view message) {
  const std::string lower = strutil::lower(message);
  for (size_t at = lower.find("line "); at != std::string::npos; at = lower.find("line ", at + 1)) {
    if (!wordStartsAt(lower, at)) continue;
    size_t end = 0;
    std::optional<int> n = numberAt(lower, at + 5, &end);
    if (!n || *n < 1) continue;
    const bool inLine = at >= 3 && lower.compare(at - 3, 3, "in ") == 0;
    const bool colon = end < lower.size() && lower[end] == ':';
    if (inLine || colon) return n;
  }
  return std::nullopt;
}

std::optional<int> problemLineFrom(const std::vector<int>& problemLines, int caretLine, bool forward) {
  if (problemLines.empty()) return std::nullopt;
  std::vector<int> lines = problemLines;
  std::sort(lines.begin(), lines.end());
  if (forward) {
    // upper_bound finds the first line strictly after the caret, and lower_bound - 1 finds the
    // last line strictly before it. With {3, 3, 6, 9} and the caret on 3, F8 gives 6, and Shift+F8
    // wraps around to 9.
    auto after = std::upper_bound(lines.begin(), lines.end(), caretLine);
    return after != lines.end() ? *after : lines.front();
  }
  auto before = std::lower_bound(lines.begin(), lines.end(), caretLine);
  return before != lines.begin() ? *(before - 1) : lines.back();
}

}  // namespace ulognav
