#include "objwriter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "memimage.h"
#include "textfields.h"

namespace ovra {

namespace {
constexpr size_t kRecordEnd = 76;  // the sequence number takes columns 77 to 80

// PSEG fills the program segment: the loader sees one segment.
int loaderSegment(int seg) {
  return seg == kSegPseg ? kSegProgram : seg;
}

// One item of a record: a tag with its four hexadecimal digits, then perhaps
// a name and a common number. Small enough to build on the stack per word.
class Item {
 public:
  Item(char tag, uint16_t value) {
    text_[0] = tag;
    putHex4(text_ + 1, value);
    size_ = 5;
    sum_ = static_cast<uint16_t>(static_cast<unsigned char>(tag) + hexSum(value));
  }
  Item& hex4(uint16_t v) {
    putHex4(text_ + size_, v);
    size_ += 4;
    sum_ = static_cast<uint16_t>(sum_ + hexSum(v));
    return *this;
  }
  // "%-*.*s": exactly width characters (at most 8), cut at a NUL byte as C text is.
  Item& padded(std::string_view s, size_t width) {
    s = s.substr(0, width);
    s = s.substr(0, std::min(s.size(), s.find('\0')));
    std::memcpy(text_ + size_, s.data(), s.size());
    std::memset(text_ + size_ + s.size(), ' ', width - s.size());
    for (char c : s) sum_ = static_cast<uint16_t>(sum_ + static_cast<unsigned char>(c));
    sum_ = static_cast<uint16_t>(sum_ + ' ' * (width - s.size()));
    size_ += width;
    return *this;
  }
  size_t size() const { return size_; }
  std::string_view view() const { return {text_, size_}; }
  // The sum of the item's character codes, kept as it is built.
  uint16_t sum() const { return sum_; }

  // The character codes of "%04X" of v added up, by table per byte.
  static unsigned hexSum(uint16_t v) {
    static constexpr auto kPairSums = [] {
      std::array<uint8_t, 256> t{};
      for (size_t b = 0; b < 256; ++b)
        t[b] = static_cast<uint8_t>(kHexPairs.pair[b][0] + kHexPairs.pair[b][1]);
      return t;
    }();
    return kPairSums[v >> 8] + kPairSums[v & 0xFF];
  }

 private:
  char text_[ObjectWriter::kItemStorage];
  size_t size_;
  uint16_t sum_;
};

Item tagged(char tag, uint16_t value) {
  return Item(tag, value);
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

void ObjectWriter::emit(std::string_view item, uint16_t itemSum) {
  sum_ = static_cast<uint16_t>(sum_ + itemSum);
  record_.appendItem(item.data(), item.size());
  ++items_;
}

void ObjectWriter::writeLine(std::string_view text) {
  LineBuilder line;
  line.text(text);
  line.blanks(line.size() < kRecordEnd ? kRecordEnd - line.size() : 1);
  line.dec4(static_cast<uint32_t>(sequence_)).ch('\n');
  if (out_) out_->write(line.view());
}

void ObjectWriter::writeRecord() {
  if (!out_) return;
  size_t n = record_.size();
  if (sequence_ >= 10000) {  // more than four digits: rare enough for the general way
    writeLine(record_);
    return;
  }
  // Copies of fixed length only: the whole storage of the record, then
  // blanks from its end on, which the sequence number and the newline
  // partly overwrite.
  static constexpr char kBlanks[] =
      "                                                                                ";
  static constexpr size_t kBlankRun = kRecordEnd + 4;
  static_assert(sizeof kBlanks - 1 == kBlankRun);
  char* line = out_->room(RecordText::kStorage + kBlankRun);
  std::memcpy(line, record_.storage(), RecordText::kStorage);
  size_t column = kRecordEnd;
  if (n < kRecordEnd) {
    std::memcpy(line + n, kBlanks, kBlankRun);
  } else {
    line[n] = ' ';
    column = n + 1;
  }
  auto sequence = static_cast<uint32_t>(sequence_);
  std::memcpy(line + column, kDecimalPairs.pair[sequence / 100], 2);
  std::memcpy(line + column + 2, kDecimalPairs.pair[sequence % 100], 2);
  line[column + 4] = '\n';
  out_->wrote(column + 5);
}

void ObjectWriter::closeRecord() {
  sum_ = static_cast<uint16_t>(sum_ + '7');
  auto checksum = static_cast<uint16_t>(-sum_);
  if (record_.size() + 6 <= RecordText::kStorage) {  // always: makeRoom closes records long before
    char* end = record_.end();
    end[0] = '7';
    putHex4(end + 1, checksum);
    end[5] = 'F';
    record_.grew(6);
  } else {
    record_ += tagged('7', checksum).view();
    record_ += 'F';
  }
  writeRecord();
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
  Item item = tagged('0', length);
  item.padded(module, 8);
  makeRoom(item.size(), Limit::kData);
  emit(item.view(), item.sum());
}

void ObjectWriter::common(uint16_t size, const std::string& segName, uint16_t number) {
  Item item = tagged('M', size);
  item.padded(segName, 6).hex4(number);
  makeRoom(item.size(), Limit::kData);
  emit(item.view(), item.sum());
}

void ObjectWriter::loadAddress(int seg, uint16_t addr, bool reloc) {
  seg = loaderSegment(seg);
  if (seg == kSegDummy) return;
  if (laValid_ && !wordSinceLa_ && laSeg_ == seg && laAddr_ == addr && laReloc_ == reloc) return;
  emitLoad(seg, addr, reloc);
}

void ObjectWriter::emitLoad(int seg, uint16_t addr, bool reloc) {
  Item item = !reloc ? tagged('9', addr) : seg == kSegData ? tagged('S', addr) : isCommon(seg) ? tagged('P', addr).hex4(segments_.commonNumber(seg)) : tagged('A', addr);
  makeRoom(item.size(), Limit::kLoad);
  emit(item.view(), item.sum());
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
  // Mostly a word that follows the last one, absolute or relative to the
  // program, in a record with room for it and no loadable form to record it
  // for: its item of five characters is put in place, without the calls (and
  // the registers they need saved) of the general path. The record test is
  // makeRoom's for such an item.
  bool follows = posValid_ && posSeg_ == seg && posAddr_ == addr && posReloc_ == reloc;
  bool shortItem = !wordReloc || (wordSeg != kSegData && !isCommon(wordSeg));
  if (!recorder_ && follows && shortItem && record_.size() + 5 < 66 && items_ < 12) {
    char tag = wordReloc ? 'C' : 'B';
    char* item = record_.end();
    item[0] = tag;
    putHex4(item + 1, word);
    record_.grew(5);
    sum_ = static_cast<uint16_t>(sum_ + tag + Item::hexSum(word));
    ++items_;
    wordSinceLa_ = true;
    posAddr_ = static_cast<uint16_t>(addr + 2);
    return;
  }
  dataWordWithItems(seg, addr, reloc, word, wordReloc, wordSeg);
}

[[gnu::noinline]] void ObjectWriter::dataWordWithItems(int seg, uint16_t addr, bool reloc, uint16_t word,
                                                       bool wordReloc, int wordSeg) {
  if (recorder_) recorder_->word(seg, reloc, addr, word, wordReloc, wordSeg);
  // The loader needs an address unless the word follows the last one (or the
  // last load address) in the same segment: a segment change in between, such
  // as DEND, has moved it elsewhere.
  if (!(posValid_ && posSeg_ == seg && posAddr_ == addr && posReloc_ == reloc)) emitLoad(seg, addr, reloc);
  Item item = !wordReloc           ? tagged('B', word)
              : wordSeg == kSegData ? tagged('T', word)
              : isCommon(wordSeg)   ? tagged('N', word).hex4(segments_.commonNumber(wordSeg))
                                    : tagged('C', word);
  // A word that opens a new record tells the loader its address again.
  if (makeRoom(item.size(), Limit::kData)) emitLoad(seg, addr, reloc);
  emit(item.view(), item.sum());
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
  Item item = tagged(reloc ? '2' : '1', addr);
  makeRoom(item.size(), Limit::kData);
  emit(item.view(), item.sum());
}

void ObjectWriter::def(const std::string& symbol, uint16_t value, bool reloc, int seg) {
  Item item = !reloc                           ? tagged('6', value).padded(symbol, 6)
              : seg == kSegData || isCommon(seg) ? tagged('W', value).padded(symbol, 6).hex4(segments_.commonNumber(seg))
                                                 : tagged('5', value).padded(symbol, 6);
  makeRoom(item.size(), Limit::kLink);
  emit(item.view(), item.sum());
}

void ObjectWriter::ref(const std::string& symbol, uint16_t head, bool reloc, int seg) {
  // An unused REF is absolute too: its head is still 0.
  Item item = !reloc                           ? tagged('4', head).padded(symbol, 6)
              : seg == kSegData || isCommon(seg) ? tagged('X', head).padded(symbol, 6).hex4(segments_.commonNumber(seg))
                                                 : tagged('3', head).padded(symbol, 6);
  makeRoom(item.size(), Limit::kLink);
  emit(item.view(), item.sum());
}

}  // namespace ovra
