#include "shell/umessagesource.h"

#include <algorithm>

#include "common/ctype.h"
#include "translator/usxb2xb.h"

namespace umessagesource {

namespace {

// The whole number that starts at `at`, or 0.
int32_t numberAt(std::string_view s, size_t at) {
  int32_t n = 0;
  size_t i = at;
  for (; i < s.size() && i - at < 6 && ctype::ISDIGIT(s[i]); ++i) n = n * 10 + (s[i] - '0');
  return i == at ? 0 : n;
}

}  // namespace

int32_t xbLineOf(std::string_view message) {
  // "Line 120 too long.", "Line 2is strange [...]", "Error atomizing line 120."
  // The first mention counts: a check message quotes the statement after
  // its line number, and the statement may say "line" itself.
  const size_t upper = message.find("Line ");
  const size_t lower = message.find("line ");
  for (size_t at : {std::min(upper, lower), std::max(upper, lower)}) {
    if (at != std::string_view::npos) {
      if (int32_t n = numberAt(message, at + 5)) return n;
    }
  }
  // "ERROR: Unresolved Label in <120 GOTO X>"
  const size_t open = message.find('<');
  return open == std::string_view::npos ? 0 : numberAt(message, open + 1);
}

int32_t sourceLineOf(std::string_view message) {
  if (int32_t line = usxb2xb::messageSourceLine()) return line;
  return sourceLineOfXbLine(xbLineOf(message));
}

int32_t sourceLineOfXbLine(int32_t xbLine) {
  if (xbLine == 0) return 0;
  // The XB text is written in rising line numbers, so the map is sorted.
  const auto& origins = usxb2xb::lastLineOrigins();
  auto found = std::lower_bound(origins.begin(), origins.end(), xbLine,
                                [](const usxb2xb::LineOrigin& o, int32_t n) { return o.XbLine < n; });
  return found != origins.end() && found->XbLine == xbLine ? found->SourceLine : 0;
}

}  // namespace umessagesource
