// The fixed-width fields of listing lines and object records, appended
// without going through printf: the listing of a long source is mostly these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ovra {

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
    n = std::min(n, sizeof buffer_ - size_);
    std::memset(buffer_ + size_, ' ', n);
    size_ += n;
    return *this;
  }
  // "%04X"
  LineBuilder& hex4(uint16_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) push(kDigits[(v >> shift) & 0xF]);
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
  // "%.60s": at most the first n characters, ending at a NUL byte as C text does.
  LineBuilder& cut(std::string_view s, size_t n) {
    s = s.substr(0, n);
    return text(s.substr(0, std::min(s.size(), s.find('\0'))));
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
