// Small byte-string helpers for the assembler. Ovra is a program of its own and
// keeps its own helpers instead of sharing Velmora's.
#pragma once

#include <string>
#include <vector>

namespace ovra {

std::string upper(std::string s);
std::string trim(const std::string& s);
bool equalsNoCase(const std::string& a, const std::string& b);
bool startsWithNoCase(const std::string& text, const std::string& prefix);

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Splits at any of the separator characters; empty pieces are dropped and the
// others trimmed (configuration lists such as "a99;asm").
std::vector<std::string> splitList(const std::string& s, const std::string& separators);

// Splits at commas that stand outside apostrophe pairs; pieces keep their text.
std::vector<std::string> splitOperands(const std::string& s);

// Position of the first comma outside apostrophe pairs, or npos.
size_t findComma(const std::string& s);

// Character classes, inline as the field scanner asks them for every character.
inline bool isBlank(char c) {
  return static_cast<unsigned char>(c) <= 32 || c == 127;
}  // ends a source field
inline bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
inline bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace ovra
