// Character classes over ASCII codes. Codes 128 to 255 belong to no class, so
// text in any 8-bit code page is classified the same way the TI would.
#pragma once

namespace ctype {

constexpr bool ISDIGIT(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool ISALPHA(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool ISALNUM(unsigned char c) { return ISALPHA(c) || ISDIGIT(c); }
constexpr bool ISPRINT(unsigned char c) { return c >= 32 && c <= 126; }
// The blank and every control character.
constexpr bool ISSPACE(unsigned char c) { return c <= 32 || c == 127; }
constexpr bool ISXDIGIT(unsigned char c) {
  return ISDIGIT(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace ctype
