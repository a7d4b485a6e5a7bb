// The fixed-width fields of listing lines and object records, appended
// without going through printf: the listing of a long source is mostly these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ovra {

// "%02X" of every byte, two characters each: a word takes two lookups.
inline constexpr auto kHexPairs = [] {
  struct Table {
    char pair[256][2];
  } t{};
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int b = 0; b < 256; ++b) {
    t.pair[b][0] = kDigits[b >> 4];
    t.pair[b][1] = kDigits[b & 0xF];
  }
  return t;
}();

// "%02u" of 0 to 99, two characters each.
inline constexpr auto kDecimalPairs = [] {
  struct Table {
    char pair[100][2];
  } t{};
  for (int v = 0; v < 100; ++v) {
    t.pair[v][0] = static_cast<char>('0' + v / 10);
    t.pair[v][1] = static_cast<char>('0' + v % 10);
  }
  return t;
}();

// Writes "%04X" of v at out (four characters, no NUL).
inline void putHex4(char* out, uint16_t v) {
  std::memcpy(out, kHexPairs.pair[v >> 8], 2);
  std::memcpy(out + 2, kHexPairs.pair[v & 0xFF], 2);
}

// A line being put together in a fixed buffer; every line Ovra writes per
// source line is far shorter than its capacity.
class LineBuilder {
 public:
  LineBuilder& text(std::string_view s) {
    size_t n = std::min(s.size(), sizeof buffer_ - size_);
    std::memcpy(buffer_ + size_, s.data(), n);
    size_ += n;
    return *this;
  }
  LineBuilder& ch(char c) {
    push(c);
    return *this;
  }
  LineBuilder& blanks(size_t n) {
    // The usual few blanks are one copy of fixed length, not a call.
    static constexpr char kSpaces[] = "                ";
    if (n <= 16 && sizeof buffer_ - size_ >= 16) {
      std::memcpy(buffer_ + size_, kSpaces, 16);
      size_ += n;
      return *this;
    }
    n = std::min(n, sizeof buffer_ - size_);
    std::memset(buffer_ + size_, ' ', n);
    size_ += n;
    return *this;
  }
  // "%04X"
  LineBuilder& hex4(uint16_t v) {
    if (sizeof buffer_ - size_ < 4) {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      for (int shift = 12; shift >= 0; shift -= 4) push(kDigits[(v >> shift) & 0xF]);
      return *this;
    }
    putHex4(buffer_ + size_, v);
    size_ += 4;
    return *this;
  }
  // "%02X"
  LineBuilder& hex2(uint8_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    push(kDigits[v >> 4]);
    push(kDigits[v & 0xF]);
    return *this;
  }
  // "%04u"
  LineBuilder& dec4(uint32_t v) {
    if (v < 10000 && sizeof buffer_ - size_ >= 4) {
      std::memcpy(buffer_ + size_, kDecimalPairs.pair[v / 100], 2);
      std::memcpy(buffer_ + size_ + 2, kDecimalPairs.pair[v % 100], 2);
      size_ += 4;
      return *this;
    }
    char digits[10];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    for (int i = n; i < 4; ++i) push('0');
    while (n > 0) push(digits[--n]);
    return *this;
  }
  // "%-*.*s": exactly width characters, cut or padded with blanks.
  LineBuilder& padded(std::string_view s, size_t width) {
    s = s.substr(0, width);
    s = s.substr(0, std::min(s.size(), s.find('\0')));
    return text(s).blanks(width - s.size());
  }

  size_t size() const { return size_; }
  std::string_view view() const { return {buffer_, size_}; }

 private:
  void push(char c) {
    if (size_ < sizeof buffer_) buffer_[size_++] = c;
  }
  char buffer_[256];
  size_t size_ = 0;
};

}  // namespace ovra
