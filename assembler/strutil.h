// Small byte-string helpers for the assembler. Ovra is a program of its own and
// keeps its own helpers instead of sharing Velmora's.
#pragma once

#include <string>
#include <string_view>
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

// Position of the first comma outside apostrophe pairs, or npos. Inline:
// every instruction with two operands asks it.
inline size_t findComma(std::string_view s) {
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\'') quoted = !quoted;
    if (s[i] == ',' && !quoted) return i;
  }
  return std::string_view::npos;
}

// Calls f with each piece splitOperands would give, as views into s. A
// piece ends at a comma outside apostrophes, so the next one starts outside
// them too: each is found by findComma's short loop, which keeps f's work
// out of the loop over the characters.
template <typename F>
void forEachOperand(std::string_view s, F&& f) {
  for (;;) {
    size_t comma = findComma(s);
    if (comma == std::string_view::npos) break;
    f(s.substr(0, comma));
    s.remove_prefix(comma + 1);
  }
  f(s);
}

// How many pieces forEachOperand gives: one more than the commas outside
// apostrophe pairs.
inline size_t countOperands(std::string_view s) {
  size_t count = 1;
  bool quoted = false;
  for (char c : s) {
    if (c == '\'') quoted = !quoted;
    if (c == ',' && !quoted) ++count;
  }
  return count;
}

// Character classes, inline as the field scanner asks them for every character.
constexpr bool isBlank(char c) {
  return static_cast<unsigned char>(c) <= 32 || c == 127;
}  // ends a source field
constexpr bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace ovra
