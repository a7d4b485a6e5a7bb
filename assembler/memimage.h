// The memory a loader would fill from an assembled program: pass 2 records
// the ranges each segment covers and the words written into them, and the
// program is then placed at a chosen address and turned into bytes for the
// loadable forms (E/A 5 images, cartridge, binary, code inside XB).
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "segments.h"

namespace ovra {

// Collected during pass 2 only.
struct ImageRecorder {
  struct Extent {
    int seg;  // segment table index (PSEG counts as the program segment)
    uint16_t start;
    uint32_t end;  // one past the last byte
  };
  struct Word {
    int seg;  // segment of the address
    bool reloc;
    uint16_t addr;
    uint16_t value;
    bool valueReloc;
    int valueSeg;
  };
  std::vector<Extent> extents;  // in source order
  std::vector<Word> words;
  std::set<std::string> usedRefs;  // REF symbols whose chain holds a word

  void extent(int seg, uint16_t start, uint16_t end);
  void word(int seg, bool reloc, uint16_t addr, uint16_t value, bool valueReloc, int valueSeg) {
    words.push_back({seg == kSegPseg ? kSegProgram : seg, reloc, addr, value, valueReloc, valueSeg});
  }
};

// 64 KB of memory with a mark for every byte the program covers.
struct Memory {
  std::array<uint8_t, 0x10000> bytes{};
  std::array<bool, 0x10000> used{};
  // Covered runs, each from an even address to an even end (one past its last byte).
  struct Section {
    uint32_t start;
    uint32_t end;
  };
  std::vector<Section> sections() const;
  bool empty() const;
  uint32_t lowest() const;
  uint32_t highest() const;  // one past the last covered byte
};

// Where the relocatable segments go: the program segment at base, the data
// segment after it, then the commons in table order, each at an even address.
struct Placement {
  std::vector<uint32_t> bases;  // by segment table index; absolute segments 0
  // The address of a value of segment seg (relocatable or not).
  uint32_t address(int seg, bool reloc, uint16_t value) const;
};

Placement placeSegments(const SegmentTable& segments, uint32_t programBase);
// The first address past the last relocatable segment.
uint32_t relocatableEnd(const SegmentTable& segments, const Placement& p);
// True when the program has relocatable content (program, data or common segments).
bool hasRelocatable(const ImageRecorder& r);
bool hasAbsolute(const ImageRecorder& r);

// Fills memory as the loader would. False with a message when a part of the
// program would lie beyond >FFFF.
bool fillMemory(const ImageRecorder& r, const Placement& p, Memory& m, std::string& error);

// The address where the source's code begins: the first range of pass 2 that
// holds anything, placed.
bool firstCode(const ImageRecorder& r, const Placement& p, uint32_t& address);

}  // namespace ovra
