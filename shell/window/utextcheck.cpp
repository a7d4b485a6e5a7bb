/*
 * Counts what a text holds outside printable ASCII, tabs and line ends, notes the line of the
 * first such character, and words the result as a status message. A first pass decides whether the
 * whole text is valid UTF-8 with at least one multi-byte character; only then does the counting
 * pass step over each sequence as one character.
 */
#include "shell/window/utextcheck.h"

#include <cstdint>

#include "common/strutil.h"

namespace utextcheck {

namespace {

// Length of the multi-byte UTF-8 sequence at `at`, or 0 when the bytes
// there form none.
size_t utf8Sequence(std::string_view s, size_t at) {
  uint32_t codePoint = 0;
  const size_t length = strutil::utf8At(s, at, codePoint);
  // A length below 2 is reported as 0, so only multi-byte sequences count.
  return length >= 2 ? length : 0;
}

bool isUtf8WithMultiByte(std::string_view s) {
  bool multi = false;
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = utf8Sequence(s, i);
    // One byte above 127 that starts no sequence makes the whole text non-UTF-8, so every high
    // byte is then counted alone.
    if (length == 0) return false;
    multi = true;
    i += length;
  }
  // A text of plain ASCII gives false.
  return multi;
}

}  // namespace

ForeignChars findForeignChars(std::string_view bytes) {
  ForeignChars found;
  found.utf8 = isUtf8WithMultiByte(bytes);
  size_t line = 1;
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    size_t step = 1;
    bool foreign = false;
    if (c == '\n') {
      ++line;
    } else if (c == '\r' || c == '\t') {
    } else if (c < 32 || c > 126) {
      foreign = true;
      if (found.utf8 && c >= 0x80) step = utf8Sequence(bytes, i);
    }
    if (foreign) {
      // Only the first foreign character records its line, since count is 0 just then.
      if (found.count++ == 0) found.firstLine = line;
    }
    i += step;
  }
  return found;
}

std::string foreignCharsMessage(const std::string& path, const ForeignChars& found) {
  if (found.count == 0) return "";
  return "File " + path + " holds " + std::to_string(found.count) +
         (found.count == 1 ? " character" : " characters") + " the TI cannot show" +
         (found.utf8 ? " (UTF-8 text)" : "") + ", the first in line " + std::to_string(found.firstLine) + ".";
}

}  // namespace utextcheck
