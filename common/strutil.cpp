/*
 * Gives 1-based string positions on top of the 0-based std::string_view calls. Each entry
 * subtracts one before the library call and adds one to a found index, and out-of-range input
 * yields 0, an empty string or no change rather than an exception. Comparisons and tryInt fold
 * case through ctype::TOUPPER, while lower maps A–Z by itself. LineReader::read, with its block
 * scanner for line ends, is the one place lines are cut, and lineViews and splitLines build their
 * lists from it. showControls relies on utf8At to decide which high bytes belong to a well-formed
 * character.
 */
#include "strutil.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "ctype.h"

namespace strutil {

// A from of 0 is read as 1, and from - 1 is the 0-based start. For example, pos("B","ABCB",3)
// searches from index 2, finds index 3 and returns 4.
size_t pos(std::string_view sub, std::string_view s, size_t from) {
  if (from < 1) from = 1;
  // An empty sub is reported absent instead of matching at from.
  if (sub.empty() || from > s.size()) return 0;
  size_t at = s.find(sub, from - 1);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Both sides are folded with TOUPPER byte by byte. When the folded first character is not a
// letter, its case cannot differ, so find jumps straight to it. Otherwise every position is tested
// against the folded first character.
size_t posNoCase(std::string_view sub, std::string_view s, size_t from) {
  if (from < 1) from = 1;
  if (sub.empty() || from > s.size() || sub.size() > s.size()) return 0;
  const char first = ctype::TOUPPER(sub[0]);
  const bool caseless = !ctype::ISALPHA(static_cast<unsigned char>(first));
  // The bound at + sub.size() <= s.size() keeps every compared byte inside s.
  for (size_t at = from - 1; at + sub.size() <= s.size(); ++at) {
    if (caseless) {
      at = s.find(first, at);
      // find may land where the rest of sub no longer fits, and that ends the search.
      if (at == std::string_view::npos || at + sub.size() > s.size()) return 0;
    } else if (ctype::TOUPPER(s[at]) != first) {
      continue;
    }
    // Byte 0 already matched. For example, "AB" in "aab" fails on the second byte at index 0, then
    // matches at index 1, giving 2.
    size_t i = 1;
    while (i < sub.size() && ctype::TOUPPER(s[at + i]) == ctype::TOUPPER(sub[i])) ++i;
    if (i == sub.size()) return at + 1;
  }
  return 0;
}

std::string copy(std::string_view s, size_t index, size_t count) {
  if (index < 1) {
    // Pascal-style copy treats positions before the start as the start.
    index = 1;
  }
  // An index past the end gives an empty result, and substr clips count, so copy("HELLO",4,99)
  // gives "LO".
  if (index > s.size()) return {};
  return std::string(s.substr(index - 1, count));
}

std::string copyFrom(std::string_view s, size_t index) { return copy(s, index); }

void erase(std::string& s, size_t index, size_t count) {
  // An out-of-range index or a zero count leaves s untouched, and std::string::erase clips count
  // to the end.
  if (index < 1 || index > s.size() || count == 0) return;
  s.erase(index - 1, count);
}

void insert(std::string& s, size_t index, std::string_view sub) {
  if (index < 1) index = 1;
  // An index beyond one past the end becomes an append, so insert never receives a position past
  // size().
  if (index > s.size() + 1) index = s.size() + 1;
  s.insert(index - 1, sub);
}

std::string trimLeft(std::string_view s) {
  size_t a = 0;
  while (a < s.size() && isTrimmed(s[a])) ++a;
  return std::string(s.substr(a));
}

std::string trimRight(std::string_view s) {
  size_t b = s.size();
  while (b > 0 && isTrimmed(s[b - 1])) --b;
  return std::string(s.substr(0, b));
}

std::string trim(std::string_view s) { return std::string(trimmedView(s)); }

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    c = ctype::TOUPPER(c);
  return r;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  // Different lengths can never match, so there is no per-byte loop.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ctype::TOUPPER(a[i]) != ctype::TOUPPER(b[i])) return false;
  return true;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && equalsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::optional<int32_t> tryInt(std::string_view s) {
  std::string t = trim(s);
  if (t.empty()) return std::nullopt;
  size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  // A lone sign has no digits and is refused.
  if (i >= t.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (!ctype::ISDIGIT(t[i])) return std::nullopt;
    v = v * 10 + (t[i] - '0');
    // This check stops the loop before int64 could overflow on long digit strings. 2147483648 is
    // let through so that -2147483648 can reach the range check.
    if (v > 2147483648LL) return std::nullopt;
  }
  if (negative) v = -v;
  // A positive 2147483648 is refused here.
  if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(v);
}

int32_t intOr(std::string_view s, int32_t fallback) { return tryInt(s).value_or(fallback); }

std::string str(int64_t v) { return std::to_string(v); }

std::string padLeft(std::string_view s, size_t width, char fill) {
  if (s.size() >= width) return std::string(s);
  return std::string(width - s.size(), fill) + std::string(s);
}

std::string padRight(std::string_view s, size_t width, char fill) {
  if (s.size() >= width) return std::string(s);
  return std::string(s) + std::string(width - s.size(), fill);
}

// Each separator ends a field, so n separators give n+1 fields; "a,,b" gives "a", "" and "b".
std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(s.substr(start));
      return parts;
    }
    parts.emplace_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// The byte at i must lie inside s. The high bits of the lead byte give the length, and its low
// bits start cp. Each continuation byte must be 10xxxxxx and adds six bits. For example, C3 A9
// gives 0x03 << 6 | 0x29 = 0xE9.
size_t utf8At(std::string_view s, size_t i, uint32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = b(i);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  size_t len;
  uint32_t min;
  if ((lead & 0xE0) == 0xC0) {
    len = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of s is refused before any continuation byte is read.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(i + k) & 0x3F);
  }
  // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

std::vector<std::string_view> lineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  // One allocation: a long text would otherwise move its lines again and
  // again while the list grows.
  lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n') +
                                    std::count(text.begin(), text.end(), '\r')) + 1);
  // The count of '\n' plus '\r' plus one is an upper bound on the number of lines, since "\r\n" is
  // counted twice.
  for (LineReader reader(text); !reader.atEnd();) lines.push_back(reader.read());
  return lines;
}

namespace {

// Where the first "\n" or "\r" at or after `pos` is, or `size`. Sixteen
// characters at a time: a line of source is mostly shorter than two such
// blocks, and a library search per line end costs about as much as the
// search itself.
size_t lineEndOrSize(const char* data, size_t pos, size_t size) {
#if defined(__SSE2__)
  const __m128i newlines = _mm_set1_epi8('\n');
  const __m128i returns = _mm_set1_epi8('\r');
  // Only whole 16-byte blocks are scanned here. The scalar loop below finishes the tail and does
  // all the work in builds without SSE2.
  for (; pos + 16 <= size; pos += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    // movemask sets bit k when byte k of the block is '\n' or '\r'. countr_zero then gives the
    // first such byte: a mask of 0b100000 puts the end at pos + 5.
    const auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, newlines), _mm_cmpeq_epi8(block, returns))));
    if (found != 0) return pos + static_cast<size_t>(std::countr_zero(found));
  }
#endif
  while (pos < size && data[pos] != '\n' && data[pos] != '\r') ++pos;
  return pos;
}

}  // namespace

// This may only be called when !atEnd(). The line runs from next_ up to the next line end or the
// end of the text.
std::string_view LineReader::read() {
  const size_t start = next_;
  const size_t end = lineEndOrSize(text_.data(), start, text_.size());
  if (end == text_.size()) {
    // With no line end left, the rest is the last line, and next_ moves past the end so atEnd()
    // turns true.
    next_ = text_.size() + 1;
  } else {
    next_ = end + 1;
    // A '\r' directly followed by '\n' is one line end. When a line ends exactly at the text end,
    // next_ equals size(), so no empty final line follows.
    if (text_[end] == '\r' && next_ < text_.size() && text_[next_] == '\n') ++next_;
  }
  return text_.substr(start, end - start);
}

std::vector<std::string> splitLines(std::string_view text) {
  const std::vector<std::string_view> views = lineViews(text);
  return {views.begin(), views.end()};
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string r;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The separator goes only between parts, so one part gives no separator and an empty list
    // gives "".
    if (i) r += sep;
    r += parts[i];
  }
  return r;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  // An empty from would match at the same place forever; the text comes back unchanged.
  if (from.empty()) return std::string(s);
  std::string r;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(from, start);
    if (at == std::string_view::npos) break;
    r.append(s.substr(start, at - start));
    r.append(to);
    // The search resumes after the replaced text, so matches never overlap and text inserted from
    // `to` is never searched.
    start = at + from.size();
  }
  r.append(s.substr(start));
  return r;
}

std::string showControls(std::string_view s) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // A well-formed UTF-8 character (a folder name, say) stays whole.
    uint32_t codePoint = 0;
    const size_t length = utf8At(s, i, codePoint);
    // Only multibyte characters of U+00A0 or above are kept whole. U+0080..U+009F fall through, so
    // their lead byte C2 (194) is copied as-is and the control byte after it is escaped.
    if (length > 1 && codePoint >= 160) {
      out.append(s.substr(i, length));
      i += length;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    // This escapes the C0 controls, DEL and the 128–159 range. c >> 4 and c & 15 pick the two hex
    // digits, so 0x1B gives "\x1B".
    if (c < 32 || (c >= 127 && c < 160)) {
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace strutil
