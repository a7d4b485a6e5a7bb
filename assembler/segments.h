// The segment table and the location state: five fixed entries (dummy,
// absolute, program, data, blank common) and up to 123 named commons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ovra {

struct ImageRecorder;

constexpr int kMaxSegments = 128;
constexpr int kSegDummy = 0;
constexpr int kSegAbsolute = 1;
constexpr int kSegProgram = 2;
constexpr int kSegData = 3;
constexpr int kSegBlank = 4;
constexpr int kSegPseg = 4098;  // the program entry while PSEG is open

enum class SegmentKind : uint16_t { kDummy = 0, kAbsolute = 1, kProgram = 2, kData = 3, kCommon = 4 };

struct Segment {
  std::string name;
  uint16_t number = 0;  // common number: 1 for the blank common, 2.. for named ones
  SegmentKind kind = SegmentKind::kDummy;
  uint16_t saved = 0;
  uint16_t size = 0;
  bool relocatable = false;
};

// True for segment codes that name a common segment.
inline bool isCommon(int seg) { return seg >= kSegBlank && seg != kSegPseg; }

struct Location {
  uint16_t loc = 0;
  bool reloc = true;
  int seg = kSegProgram;
};

class SegmentTable {
 public:
  SegmentTable();

  // Entry behind a segment code (PSEG uses the program entry).
  Segment& entry(int seg) { return table_[static_cast<size_t>(seg == kSegPseg ? kSegProgram : seg)]; }
  const Segment& at(size_t i) const { return table_[i]; }
  size_t size() const { return table_.size(); }
  uint16_t commonNumber(int seg) const;

  void resetCounters();
  // Books the bytes advanced since the segment was entered.
  void leave(Location& l);
  void enter(Location& l, int seg);
  // Index of the named common, created when new; -1 when the table is full.
  int common(const std::string& name);

  // When set (pass 2 of a run that writes a loadable form), every range a
  // segment covered is handed to it on leaving.
  ImageRecorder* recorder = nullptr;

 private:
  std::vector<Segment> table_;
};

}  // namespace ovra
