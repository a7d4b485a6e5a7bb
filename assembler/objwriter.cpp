#include "objwriter.h"

#include "strutil.h"

namespace ovra {

namespace {
constexpr size_t kRecordEnd = 76;  // the sequence number takes columns 77 to 80

std::string name(const std::string& text, int width) { return format("%-*.*s", width, width, text.c_str()); }

// PSEG fills the program segment: the loader sees one segment.
int loaderSegment(int seg) { return seg == kSegPseg ? kSegProgram : seg; }
}  // namespace

void ObjectWriter::reset() {
  record_.clear();
  items_ = 0;
  sum_ = 0;
  sequence_ = 1;
  laValid_ = false;
  posValid_ = false;
  pending_ = false;
}

bool ObjectWriter::makeRoom(size_t length, Limit limit) {
  // Items of 6 to 9 characters count 4 less, so a common number does not
  // shorten a record of plain words.
  size_t counted = (length >= 6 && length <= 9) ? length - 4 : length;
  size_t maxLength = limit == Limit::kLink ? 56 : 66;
  int maxItems = limit == Limit::kLink ? 5 : (limit == Limit::kLoad ? 11 : 12);
  if (record_.size() + counted >= maxLength || items_ >= maxItems) {
    closeRecord();
    return true;
  }
  return false;
}

void ObjectWriter::emit(const std::string& item) {
  for (char c : item) sum_ = static_cast<uint16_t>(sum_ + static_cast<unsigned char>(c));
  record_ += item;
  ++items_;
}

void ObjectWriter::closeRecord() {
  sum_ = static_cast<uint16_t>(sum_ + '7');
  std::string line = record_ + format("7%04XF", static_cast<uint16_t>(-sum_));
  line += std::string(line.size() < kRecordEnd ? kRecordEnd - line.size() : 1, ' ');
  line += format("%04u\n", static_cast<unsigned>(sequence_));
  if (out_) *out_ << line;
  ++sequence_;
  record_.clear();
  items_ = 0;
  sum_ = 0;
  laValid_ = false;
}

void ObjectWriter::endRecord(bool force) {
  if (items_ > 0 || !record_.empty() || force) closeRecord();
}

void ObjectWriter::endLine() {
  std::string line = format(":       OVRA %s", "v3.3/a");
  line += std::string(line.size() < kRecordEnd ? kRecordEnd - line.size() : 1, ' ');
  line += format("%04u\n", static_cast<unsigned>(sequence_));
  if (out_) *out_ << line;
}

void ObjectWriter::header(uint16_t length, const std::string& module) {
  std::string item = format("0%04X", length) + name(module, 8);
  makeRoom(item.size(), Limit::kData);
  emit(item);
}

void ObjectWriter::common(uint16_t size, const std::string& segName, uint16_t number) {
  std::string item = format("M%04X", size) + name(segName, 6) + format("%04X", number);
  makeRoom(item.size(), Limit::kData);
  emit(item);
}

void ObjectWriter::loadAddress(int seg, uint16_t addr, bool reloc) {
  seg = loaderSegment(seg);
  if (seg == kSegDummy) return;
  if (laValid_ && !wordSinceLa_ && laSeg_ == seg && laAddr_ == addr && laReloc_ == reloc) return;
  emitLoad(seg, addr, reloc);
}

void ObjectWriter::emitLoad(int seg, uint16_t addr, bool reloc) {
  std::string item;
  if (!reloc)
    item = format("9%04X", addr);
  else if (seg == kSegData)
    item = format("S%04X", addr);
  else if (isCommon(seg))
    item = format("P%04X%04X", addr, segments_.commonNumber(seg));
  else
    item = format("A%04X", addr);
  makeRoom(item.size(), Limit::kLoad);
  emit(item);
  laValid_ = true;
  laSeg_ = seg;
  laAddr_ = addr;
  laReloc_ = reloc;
  wordSinceLa_ = false;
  posValid_ = true;
  posSeg_ = seg;
  posAddr_ = addr;
  posReloc_ = reloc;
}

std::string ObjectWriter::wordItem(uint16_t word, bool reloc, int seg) const {
  if (!reloc) return format("B%04X", word);
  if (seg == kSegData) return format("T%04X", word);
  if (isCommon(seg)) return format("N%04X%04X", word, segments_.commonNumber(seg));
  return format("C%04X", word);
}

void ObjectWriter::dataWord(int seg, uint16_t addr, bool reloc, uint16_t word, bool wordReloc, int wordSeg) {
  seg = loaderSegment(seg);
  if (seg == kSegDummy) return;
  // The loader needs an address unless the word follows the last one (or the
  // last load address) in the same segment: a segment change in between, such
  // as DEND, has moved it elsewhere.
  if (!(posValid_ && posSeg_ == seg && posAddr_ == addr && posReloc_ == reloc)) emitLoad(seg, addr, reloc);
  std::string item = wordItem(word, wordReloc, wordSeg);
  // A word that opens a new record tells the loader its address again.
  if (makeRoom(item.size(), Limit::kData)) emitLoad(seg, addr, reloc);
  emit(item);
  wordSinceLa_ = true;
  posAddr_ = static_cast<uint16_t>(addr + 2);
}

void ObjectWriter::byte(int seg, uint16_t addr, bool reloc, uint8_t value) {
  seg = loaderSegment(seg);
  if (seg == kSegDummy) return;
  if (pending_ && pendSeg_ == seg && pendReloc_ == reloc && (pendAddr_ & 1) == 0 &&
      static_cast<uint16_t>(pendAddr_ + 1) == addr) {
    pending_ = false;
    dataWord(seg, pendAddr_, reloc, static_cast<uint16_t>(pendValue_ << 8 | value), false, seg);
    return;
  }
  // A byte that cannot pair with the waiting one (other segment or address)
  // does not take its place: the waiting byte goes out alone first.
  flushByte();
  pending_ = true;
  pendSeg_ = seg;
  pendAddr_ = addr;
  pendReloc_ = reloc;
  pendValue_ = value;
  if (addr & 1) flushByte();
}

void ObjectWriter::flushByte() {
  if (!pending_) return;
  pending_ = false;
  if (pendAddr_ & 1)
    dataWord(pendSeg_, static_cast<uint16_t>(pendAddr_ - 1), pendReloc_, pendValue_, false, pendSeg_);
  else
    dataWord(pendSeg_, pendAddr_, pendReloc_, static_cast<uint16_t>(pendValue_ << 8), false, pendSeg_);
}

void ObjectWriter::entry(uint16_t addr, bool reloc) {
  std::string item = format("%c%04X", reloc ? '2' : '1', addr);
  makeRoom(item.size(), Limit::kData);
  emit(item);
}

void ObjectWriter::def(const std::string& symbol, uint16_t value, bool reloc, int seg) {
  std::string item;
  if (!reloc)
    item = format("6%04X", value) + name(symbol, 6);
  else if (seg == kSegData || isCommon(seg))
    item = format("W%04X", value) + name(symbol, 6) + format("%04X", segments_.commonNumber(seg));
  else
    item = format("5%04X", value) + name(symbol, 6);
  makeRoom(item.size(), Limit::kLink);
  emit(item);
}

void ObjectWriter::ref(const std::string& symbol, uint16_t head, bool reloc, int seg) {
  std::string item;
  if (!reloc)  // also a REF never used: its head is still the absolute 0
    item = format("4%04X", head) + name(symbol, 6);
  else if (seg == kSegData || isCommon(seg))
    item = format("X%04X", head) + name(symbol, 6) + format("%04X", segments_.commonNumber(seg));
  else
    item = format("3%04X", head) + name(symbol, 6);
  makeRoom(item.size(), Limit::kLink);
  emit(item);
}

}  // namespace ovra
