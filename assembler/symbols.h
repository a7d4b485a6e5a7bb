// The symbol table: at most 2000 names of six significant characters, read
// in byte order of the names and found through a hash of them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "strutil.h"

namespace ovra {

constexpr int kMaxSymbols = 2000;
constexpr size_t kSignificant = 6;
constexpr int kNoSegment = -1;  // "none": all bits set in the 16-bit field

enum SymbolFlag : uint8_t {
  kDefined = 0x01,
  kRelocatable = 0x02,
  kOrigin = 0x04,     // label of AORG, or of an absolute DORG
  kEquate = 0x08,     // defined by EQU
  kMovedEven = 0x10,  // label raised to the next even address
  kDef = 0x20,
  kExternal = 0x40,  // named in REF
  kDxop = 0x80,
};

struct Symbol {
  std::string name;
  int16_t segment = 0;
  uint16_t value = 0;
  int16_t order = 0;
  uint8_t flags = 0;
  bool forward = false;

  bool has(uint8_t f) const { return (flags & f) != 0; }
};

class SymbolTable {
 public:
  enum class Enter { kCreated, kExists, kFull, kNoMemory };

  SymbolTable() = default;
  // The look-up tables point into the table's own blocks of records.
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // Inline, always (link-time optimization would keep it a call): every name
  // in an expression and every label is looked up.
  [[gnu::always_inline]] Symbol* find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    constexpr size_t kMask = (size_t{1} << kSlotBits) - 1;
    for (size_t i = slotOf(name); slots_[i] != nullptr; i = (i + 1) & kMask)
      if (sameName(slots_[i]->name, name)) return slots_[i];
    return nullptr;
  }
  // Creates the name when it is new; an existing name is left as it is.
  Enter enter(const std::string& name, Symbol** out = nullptr);
  void clear() {
    table_.clear();
    slots_.clear();
    pool_.clear();
    madeRecords_.clear();
    sorted_ = true;
  }
  bool empty() const { return table_.empty(); }
  size_t size() const { return table_.size(); }
  // Every symbol in byte order of the names.
  const std::vector<Symbol*>& all() const {
    if (!sorted_) sortTable();
    return table_;
  }

  // Makes the record of a new symbol instead of the table's own storage, when
  // set: the out-of-memory path is exercised through it.
  std::function<std::unique_ptr<Symbol>()> makeRecord;

 private:
  void sortTable() const;
  // New names go to the end; the table is sorted when it is next read in
  // order, not at every insertion (a source defines its labels mostly unsorted).
  mutable std::vector<Symbol*> table_;
  mutable bool sorted_ = true;
  // The records: a block holds several, so a new symbol mostly costs no
  // allocation of its own, and a record never moves once made.
  std::deque<Symbol> pool_;
  std::vector<std::unique_ptr<Symbol>> madeRecords_;  // those of makeRecord
  // Finds a name without going through the table; names never change.
  // Open addressing over twice as many slots as the table may hold
  // symbols, hashed from the first eight bytes of the name: a look-up costs
  // a few instructions and mostly one comparison.
  static constexpr size_t kSlotBits = 12;
  static_assert((size_t{1} << kSlotBits) >= 2 * kMaxSymbols);
  // Loads of fixed length only (a copy of variable length would be a call):
  // a short name is read as two words of four bytes that may overlap. Always
  // inline, as find() is.
  [[gnu::always_inline]] static size_t slotOf(std::string_view name) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const char* p = name.data();
    size_t n = name.size();
    uint64_t h = n;
    if (n >= 8) {
      uint64_t w;
      for (size_t i = 0; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * kMultiplier;
      }
      std::memcpy(&w, p + n - 8, 8);
      h ^= w;
    } else if (n >= 4) {
      uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      h ^= uint64_t{first} << 32 | last;
    } else if (n > 0) {
      h ^= uint64_t{static_cast<unsigned char>(p[0])} << 24 | uint64_t{static_cast<unsigned char>(p[n / 2])} << 16 |
           uint64_t{static_cast<unsigned char>(p[n - 1])} << 8;
    }
    h *= kMultiplier;
    return static_cast<size_t>(h >> (64 - kSlotBits));
  }
  // name == stored, by loads of fixed length as well: a name of up to
  // eight characters is two words of two or four bytes that may overlap.
  // Always inline, as find() is.
  [[gnu::always_inline]] static bool sameName(const std::string& stored, std::string_view name) {
    size_t n = name.size();
    if (stored.size() != n) return false;
    const char* a = stored.data();
    const char* b = name.data();
    if (n >= 4 && n <= 8)
      return load<uint32_t>(a) == load<uint32_t>(b) && load<uint32_t>(a + n - 4) == load<uint32_t>(b + n - 4);
    if (n >= 2 && n < 4)
      return load<uint16_t>(a) == load<uint16_t>(b) && load<uint16_t>(a + n - 2) == load<uint16_t>(b + n - 2);
    if (n == 1) return a[0] == b[0];
    return std::memcmp(a, b, n) == 0;
  }
  template <typename Word>
  static Word load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  std::vector<Symbol*> slots_;
};

// Checks the name at the start of text. Returns 0, 5 (syntax) or 14 (more than
// six characters); name receives the significant part, length the characters used.
int checkName(std::string_view text, std::string& name, size_t* length = nullptr);

// Inline, by table: the expression reader asks it for every character of a name.
inline constexpr auto kNameChars = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    t[static_cast<size_t>(c)] = isLetter(ch) || isDigit(ch) || ch == '#' || ch == '$' || ch == '_';
  }
  return t;
}();
constexpr bool isNameChar(char c) {
  return kNameChars[static_cast<unsigned char>(c)];
}

}  // namespace ovra
