// A module-level table that is built on its first use rather than when the
// program starts. Line tables of a few thousand records with text fields
// would otherwise be constructed, and their memory touched page by page,
// by every start of every program that links the module, including runs
// that never use them (velmora-cli --help, the other commands).
#pragma once

#include <array>
#include <cstddef>
#include <memory>

template <typename Element, std::size_t N>
class LazyTable {
 public:
  constexpr LazyTable() = default;

  Element& operator[](std::size_t i) { return table()[i]; }
  const Element& operator[](std::size_t i) const { return table()[i]; }
  static constexpr std::size_t size() { return N; }
  // True once the table exists (for tests).
  bool built() const { return table_ != nullptr; }

 private:
  std::array<Element, N>& table() const {
    if (!table_) table_ = std::make_unique<std::array<Element, N>>();
    return *table_;
  }

  mutable std::unique_ptr<std::array<Element, N>> table_;
};
