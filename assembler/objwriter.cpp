#include "objwriter.h"

#include "memimage.h"
#include "textfields.h"

namespace ovra {

namespace {
constexpr size_t kRecordEnd = 76;  // the sequence number takes columns 77 to 80

// PSEG fills the program segment: the loader sees one segment.
int loaderSegment(int seg) {
  return seg == kSegPseg ? kSegProgram : seg;
}

// A tag with its four hexadecimal digits, the start of every item.
LineBuilder tagged(char tag, uint16_t value) {
  LineBuilder b;
  b.ch(tag).hex4(value);
  return b;
}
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

void ObjectWriter::emit(std::string_view item) {
  for (char c : item) sum_ = static_cast<uint16_t>(sum_ + static_cast<unsigned char>(c));
  record_ += item;
  ++items_;
}

void ObjectWriter::writeLine(std::string_view text) {
  LineBuilder line;
  line.text(text);
  line.blanks(line.size() < kRecordEnd ? kRecordEnd - line.size() : 1);
  line.dec4(static_cast<uint32_t>(sequence_)).ch('\n');
  if (out_) out_->write(line.view());
}

void ObjectWriter::closeRecord() {
  sum_ = static_cast<uint16_t>(sum_ + '7');
  record_ += tagged('7', static_cast<uint16_t>(-sum_)).ch('F').view();
  writeLine(record_);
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
  writeLine(":       OVRA v3.3/a");
}

void ObjectWriter::header(uint16_t length, const std::string& module) {
  LineBuilder item = tagged('0', length);
  item.padded(module, 8);
  makeRoom(item.size(), Limit::kData);
  emit(item.view());
}

void ObjectWriter::common(uint16_t size, const std::string& segName, uint16_t number) {
  LineBuilder item = tagged('M', size);
  item.padded(segName, 6).hex4(number);
  makeRoom(item.size(), Limit::kData);
  emit(item.view());
}

void ObjectWriter::loadAddress(int seg, uint16_t addr, bool reloc) {
  seg = loaderSegment(seg);
  if (seg == kSegDummy) return;
  if (laValid_ && !wordSinceLa_ && laSeg_ == seg && laAddr_ == addr && laReloc_ == reloc) return;
  emitLoad(seg, addr, reloc);
}

void ObjectWriter::emitLoad(int seg, uint16_t addr, bool reloc) {
  LineBuilder item;
  if (!reloc)
    item = tagged('9', addr);
  else if (seg == kSegData)
    item = tagged('S', addr);
  else if (isCommon(seg))
    item = tagged('P', addr).hex4(segments_.commonNumber(seg));
  else
    item = tagged('A', addr);
  makeRoom(item.size(), Limit::kLoad);
  emit(item.view());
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

void ObjectWriter::dataWord(int seg, uint16_t addr, bool reloc, uint16_t word, bool wordReloc, int wordSeg) {
  seg = loaderSegment(seg);
  if (seg == kSegDummy) return;
  // The loader needs an address unless the word follows the last one (or the
  // last load address) in the same segment: a segment change in between, such
  // as DEND, has moved it elsewhere.
  if (recorder_) recorder_->word(seg, reloc, addr, word, wordReloc, wordSeg);
  if (!(posValid_ && posSeg_ == seg && posAddr_ == addr && posReloc_ == reloc)) emitLoad(seg, addr, reloc);
  LineBuilder item;
  if (!wordReloc)
    item = tagged('B', word);
  else if (wordSeg == kSegData)
    item = tagged('T', word);
  else if (isCommon(wordSeg))
    item = tagged('N', word).hex4(segments_.commonNumber(wordSeg));
  else
    item = tagged('C', word);
  // A word that opens a new record tells the loader its address again.
  if (makeRoom(item.size(), Limit::kData)) emitLoad(seg, addr, reloc);
  emit(item.view());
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
  LineBuilder item = tagged(reloc ? '2' : '1', addr);
  makeRoom(item.size(), Limit::kData);
  emit(item.view());
}

void ObjectWriter::def(const std::string& symbol, uint16_t value, bool reloc, int seg) {
  LineBuilder item;
  if (!reloc)
    item = tagged('6', value).padded(symbol, 6);
  else if (seg == kSegData || isCommon(seg))
    item = tagged('W', value).padded(symbol, 6).hex4(segments_.commonNumber(seg));
  else
    item = tagged('5', value).padded(symbol, 6);
  makeRoom(item.size(), Limit::kLink);
  emit(item.view());
}

void ObjectWriter::ref(const std::string& symbol, uint16_t head, bool reloc, int seg) {
  LineBuilder item;
  if (!reloc)  // also a REF never used: its head is still the absolute 0
    item = tagged('4', head).padded(symbol, 6);
  else if (seg == kSegData || isCommon(seg))
    item = tagged('X', head).padded(symbol, 6).hex4(segments_.commonNumber(seg));
  else
    item = tagged('3', head).padded(symbol, 6);
  makeRoom(item.size(), Limit::kLink);
  emit(item.view());
}

}  // namespace ovra
