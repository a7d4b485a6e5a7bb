// A module-level table whose records come into being when first used rather
// than when the program starts. Line tables of a few thousand records with
// text fields would otherwise be constructed, and their memory touched page
// by page, by every start of every program that links the module, including
// runs that never use them (velmora-cli --help, the other commands). The
// records are made in chunks, so a short program touches only the memory of
// the lines it has: on a machine where every touched page costs a fault of
// several microseconds, that is most of a short command's time.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <memory>

template <typename Element, std::size_t N>
class LazyTable {
 public:
  constexpr LazyTable() = default;

  // A record stays where it is once made: references to it stay valid while
  // other records are made.
  Element& operator[](std::size_t i) {
    assert(i < N);
    return chunk(i / kChunk)[i % kChunk];
  }
  const Element& operator[](std::size_t i) const {
    assert(i < N);
    return chunk(i / kChunk)[i % kChunk];
  }
  static constexpr std::size_t size() { return N; }
  // Gives the memory of every record back; records made later start fresh.
  void clear() {
    for (auto& c : chunks_) c.reset();
  }
  // True once any record exists (for tests).
  bool built() const {
    for (const auto& c : chunks_)
      if (c) return true;
    return false;
  }

 private:
  static constexpr std::size_t kChunk = 64;
  using Chunk = std::array<Element, kChunk>;

  Chunk& chunk(std::size_t c) const {
    if (!chunks_[c]) chunks_[c] = std::make_unique<Chunk>();
    return *chunks_[c];
  }

  mutable std::array<std::unique_ptr<Chunk>, (N + kChunk - 1) / kChunk> chunks_{};
};
