/*
 * Keeps one entry per segment: five fixed ones, then named commons appended on demand. leave adds
 * the distance advanced since entry to the segment's size and saves the location. enter restores
 * the saved location, so the current segment must be left before another is entered.
 */
#include "segments.h"

#include "memimage.h"
#include "strutil.h"

namespace ovra {

SegmentTable::SegmentTable() {
  // The order matches the kSeg constants, and blank common takes number 1.
  table_.push_back({"DORG", 0, SegmentKind::kDummy, 0, 0, false});
  table_.push_back({"AORG", 0, SegmentKind::kAbsolute, 0, 0, false});
  table_.push_back({"RORG", 0, SegmentKind::kProgram, 0, 0, true});
  table_.push_back({"$DATA", 0, SegmentKind::kData, 0, 0, true});
  table_.push_back({"$BLANK", 1, SegmentKind::kCommon, 0, 0, true});
}

uint16_t SegmentTable::commonNumber(int seg) const {
  // PSEG and codes out of range give 0.
  if (seg < 0 || seg == kSegPseg || static_cast<size_t>(seg) >= table_.size()) return 0;
  return table_[static_cast<size_t>(seg)].number;
}

void SegmentTable::resetCounters() {
  for (Segment& s : table_) {
    s.saved = 0;
    s.size = 0;
  }
}

void SegmentTable::leave(Location& l) {
  Segment& s = entry(l.seg);
  if (recorder) recorder->extent(l.seg, s.saved, l.loc);
  // The arithmetic is 16-bit: saved 0x100 and loc 0x140 add 0x40 to size.
  s.size = static_cast<uint16_t>(s.size + static_cast<uint16_t>(l.loc - s.saved));
  s.saved = l.loc;
}

void SegmentTable::enter(Location& l, int seg) {
  Segment& s = entry(seg);
  l.loc = s.saved;
  l.reloc = s.relocatable;
  l.seg = seg;
}

int SegmentTable::common(const std::string& name) {
  // The search starts after blank common, and a new common gets the last entry's number plus one,
  // so the first named common is 2.
  for (size_t i = kSegBlank + 1; i < table_.size(); ++i)
    if (equalsNoCase(table_[i].name, name)) return static_cast<int>(i);
  // The table holds at most 128 entries in all.
  if (table_.size() >= static_cast<size_t>(kMaxSegments)) return -1;
  Segment s{name, static_cast<uint16_t>(table_.back().number + 1), SegmentKind::kCommon, 0, 0, true};
  table_.push_back(s);
  return static_cast<int>(table_.size() - 1);
}

}  // namespace ovra
