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
// The value of a hexadecimal digit in either letter case; -1 for any other code.
constexpr int XDIGITVALUE(unsigned char c) {
  if (ISDIGIT(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
// A lower-case ASCII letter in upper case; every other code as it is.
constexpr char TOUPPER(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace ctype
