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
  for (std::string_view word : {"Line ", "line "}) {
    const size_t at = message.find(word);
    if (at != std::string_view::npos) {
      if (int32_t n = numberAt(message, at + word.size())) return n;
    }
  }
  // "ERROR: Unresolved Label in <120 GOTO X>"
  const size_t open = message.find('<');
  return open == std::string_view::npos ? 0 : numberAt(message, open + 1);
}

int32_t sourceLineOf(std::string_view message) {
  if (int32_t line = usxb2xb::messageSourceLine()) return line;
  const int32_t xbLine = xbLineOf(message);
  if (xbLine == 0) return 0;
  // The XB text is written in rising line numbers, so the map is sorted.
  const auto& origins = usxb2xb::lastLineOrigins();
  auto found = std::lower_bound(origins.begin(), origins.end(), xbLine,
                                [](const usxb2xb::LineOrigin& o, int32_t n) { return o.XbLine < n; });
  return found != origins.end() && found->XbLine == xbLine ? found->SourceLine : 0;
}

}  // namespace umessagesource
