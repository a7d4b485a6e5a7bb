// Helpers shared by the tokenizer's tests: byte strings written as hex, a
// log that keeps what it is told, and one-line conversion.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/logproc.h"

namespace testsupport {

// "9C C7 02" -> the three bytes; blanks between pairs are optional.
inline std::string bytes(const std::string& hex) {
  std::string out;
  std::string digits;
  for (char c : hex) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      out += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  return out;
}

// Bytes as "9C C7 02" so a failing comparison is readable.
inline std::string hex(const std::string& b) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : b) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

struct LogCapture {
  std::vector<std::pair<int32_t, std::string>> entries;
  TLOGPROC proc() {
    return [this](int32_t level, const std::string& msg) { entries.emplace_back(level, msg); };
  }
  bool has(int32_t level, const std::string& msg) const {
    for (const auto& e : entries)
      if (e.first == level && e.second == msg) return true;
    return false;
  }
  // A line at `level` that begins with `start` (a failure followed by its cause).
  bool hasStart(int32_t level, const std::string& start) const {
    for (const auto& e : entries)
      if (e.first == level && e.second.compare(0, start.size(), start) == 0) return true;
    return false;
  }
  int count(int32_t level) const {
    int n = 0;
    for (const auto& e : entries)
      if (e.first == level) ++n;
    return n;
  }
};

}  // namespace testsupport
