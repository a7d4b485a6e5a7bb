/*
 * Builds memory as a loader would fill it. ImageRecorder collects ranges and words during pass 2,
 * and placeSegments assigns each relocatable segment an even base. fillMemory marks the covered
 * bytes and writes words, relocating both their addresses and their values through Placement.
 * Memory's queries then report covered runs and bounds.
 */
#include "memimage.h"

namespace ovra {

namespace {
// The segment a relocatable value belongs to, as the loader reads the tags:
// data segment, a common, or else the program segment.
int valueSegment(int seg) {
  // Other segments, PSEG among them, relocate by the program segment's base.
  if (seg == kSegData || isCommon(seg)) return seg;
  return kSegProgram;
}
}  // namespace

void ImageRecorder::extent(int seg, uint16_t start, uint16_t end) {
  if (seg == kSegDummy) return;
  if (seg == kSegPseg) seg = kSegProgram;
  // A location that wrapped past >FFFF covers the rest of memory.
  uint32_t last = end >= start ? end : 0x10000u;
  if (last > start) extents.push_back({seg, start, last});
}

std::vector<Memory::Section> Memory::sections() const {
  // Words are the loader's unit: a covered byte takes its whole word along.
  std::vector<Section> out;
  uint32_t w = 0;
  while (w < 0x10000) {
    // w is always even, so w + 1 never exceeds >FFFF.
    if (!used[w] && !used[w + 1]) {
      w += 2;
      continue;
    }
    uint32_t start = w;
    while (w < 0x10000 && (used[w] || used[w + 1])) w += 2;
    out.push_back({start, w});
  }
  return out;
}

bool Memory::empty() const {
  for (bool u : used)
    if (u) return false;
  return true;
}

uint32_t Memory::lowest() const {
  for (uint32_t a = 0; a < 0x10000; ++a)
    if (used[a]) return a;
  // An empty memory also returns 0, the same as a program whose first byte is at address 0.
  return 0;
}

uint32_t Memory::highest() const {
  for (uint32_t a = 0x10000; a > 0; --a)
    if (used[a - 1]) return a;
  return 0;
}

uint32_t Placement::address(int seg, bool reloc, uint16_t value) const {
  if (!reloc) return value;
  if (seg == kSegPseg) seg = kSegProgram;
  size_t i = static_cast<size_t>(seg);
  // A segment index beyond the table falls back to the program segment's base.
  return (i < bases.size() ? bases[i] : bases[kSegProgram]) + value;
}

Placement placeSegments(const SegmentTable& segments, uint32_t programBase) {
  Placement p;
  p.bases.assign(segments.size(), 0);
  uint32_t next = programBase;
  auto place = [&](size_t i) {
    p.bases[i] = next;
    // Rounded up to even: a 5-byte program at >A000 puts the next segment at >A006.
    next = (next + segments.at(i).size + 1) & ~1u;
  };
  place(kSegProgram);
  for (size_t i = kSegData; i < segments.size(); ++i) place(i);
  // A dummy origin that is relocatable counts from the program segment.
  p.bases[kSegDummy] = programBase;
  return p;
}

uint32_t relocatableEnd(const SegmentTable& segments, const Placement& p) {
  uint32_t end = p.bases[kSegProgram] + segments.at(kSegProgram).size;
  for (size_t i = kSegData; i < segments.size(); ++i)
    if (segments.at(i).size) end = p.bases[i] + segments.at(i).size;
  return end;
}

bool hasRelocatable(const ImageRecorder& r) {
  for (const auto& e : r.extents)
    if (e.seg != kSegAbsolute) return true;
  return false;
}

bool hasAbsolute(const ImageRecorder& r) {
  for (const auto& e : r.extents)
    if (e.seg == kSegAbsolute) return true;
  return false;
}

bool fillMemory(const ImageRecorder& r, const Placement& p, Memory& m, std::string& error) {
  for (const auto& e : r.extents) {
    uint32_t base = e.seg == kSegAbsolute ? 0 : p.address(e.seg, true, 0);
    // e.end is one past the last byte, so an end of exactly 0x10000 still fits.
    if (base + e.end > 0x10000) {
      error = "The program does not fit below >FFFF";
      return false;
    }
    for (uint32_t a = base + e.start; a < base + e.end; ++a) m.used[a] = true;
  }
  for (const auto& w : r.words) {
    uint32_t addr = p.address(w.seg, w.reloc, w.addr);
    // The word's second byte must still lie at or below >FFFF.
    if (addr + 1 >= 0x10000) {
      error = "The program does not fit below >FFFF";
      return false;
    }
    uint16_t value = w.value;
    if (w.valueReloc) value = static_cast<uint16_t>(p.address(valueSegment(w.valueSeg), true, value));
    // Big-endian: the high byte goes to the lower address.
    m.bytes[addr] = static_cast<uint8_t>(value >> 8);
    m.bytes[addr + 1] = static_cast<uint8_t>(value);
    m.used[addr] = m.used[addr + 1] = true;
  }
  return true;
}

bool firstCode(const ImageRecorder& r, const Placement& p, uint32_t& address) {
  for (const auto& e : r.extents) {
    // Only the first extent is used, since the loop returns on its first pass.
    address = e.seg == kSegAbsolute ? e.start : p.address(e.seg, true, e.start);
    return true;
  }
  return false;
}

}  // namespace ovra
