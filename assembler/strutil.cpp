/*
 * Implements the string helpers: ASCII-only raising, trimming by isBlank, case-blind comparisons
 * built on upper, printf-style formatting, and two list splitters.
 */
#include "strutil.h"

#include <cstdarg>
#include <cstdio>

namespace ovra {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool equalsNoCase(const std::string& a, const std::string& b) {
  // Different lengths return false before any raised copies are made.
  return a.size() == b.size() && upper(a) == upper(b);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == upper(prefix);
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  // A null buffer makes vsnprintf only measure the output. It measures from a copy, because a
  // va_list it uses cannot be read again.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The size + 1 leaves room for the terminator vsnprintf writes after the n characters. A
  // negative n gives an empty string.
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  va_end(args);
  return out;
}

std::vector<std::string> splitList(const std::string& s, const std::string& separators) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (separators.find(c) != std::string::npos) {
      // Empty pieces are dropped, so "a;;b" gives {"a", "b"}.
      if (!trim(cur).empty()) out.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!trim(cur).empty()) out.push_back(trim(cur));
  return out;
}

std::vector<std::string> splitOperands(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (char c : s) {
    // The apostrophe toggles before the comma test and stays in the piece.
    if (c == '\'') quoted = !quoted;
    if (c == ',' && !quoted) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece is always pushed: "" gives one empty piece, and "a," gives "a" and "".
  out.push_back(cur);
  return out;
}


}  // namespace ovra
