#include "shell/window/utextcheck.h"

namespace utextcheck {

namespace {

// Length of the UTF-8 sequence starting at `at`, or 0 when the bytes there
// are no valid multi-byte sequence.
size_t utf8Sequence(std::string_view s, size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (length == 0 || at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool isUtf8WithMultiByte(std::string_view s) {
  bool multi = false;
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = utf8Sequence(s, i);
    if (length == 0) return false;
    multi = true;
    i += length;
  }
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
