// Which characters a text holds, letter case folded, in one 64-bit word: a
// quick test that a line cannot hold a keyword or a name, so the search for
// it is not made. Most lines hold none of the words the translator looks for.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/ctype.h"

namespace usxb2xb {

class CharsHeld {
 public:
  constexpr CharsHeld() = default;
  constexpr explicit CharsHeld(std::string_view text) : bits_(maskOf(text)) {}

  // The text holds `c` too.
  constexpr void add(char c) { bits_ |= bitOf(c); }

  // False only when `word` occurs nowhere in the text, in any letter case.
  // Characters share bits, so true does not mean that it occurs.
  constexpr bool mayHold(std::string_view word) const { return mayHold(CharsHeld(word)); }
  // The same for a word whose characters are known already (a keyword
  // worked out at compile time).
  constexpr bool mayHold(const CharsHeld& word) const { return (word.bits_ & ~bits_) == 0; }

 private:
  static constexpr uint64_t bitOf(char c) {
    return uint64_t{1} << (static_cast<unsigned char>(ctype::TOUPPER(c)) & 63);
  }
  static constexpr uint64_t maskOf(std::string_view text) {
    uint64_t bits = 0;
    for (const char c : text) bits |= bitOf(c);
    return bits;
  }

  uint64_t bits_ = 0;
};

}  // namespace usxb2xb
