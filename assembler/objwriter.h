// Writer of the TI tagged object file: records of tagged items, each closed
// by a checksum, an end tag and a sequence number in columns 77 to 80.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "files.h"
#include "segments.h"

namespace ovra {

class ObjectWriter {
 public:
  // The bytes an item of a record is built in (the longest takes 15).
  static constexpr size_t kItemStorage = 24;

  ObjectWriter(OutputFile* out, const SegmentTable& segments) : out_(out), segments_(segments) {}
  void setOutput(OutputFile* out) { out_ = out; }
  // Receives every data word as well (for the loadable forms).
  void setRecorder(ImageRecorder* r) { recorder_ = r; }

  // Back to the first record (between the passes).
  void reset();

  void header(uint16_t length, const std::string& name);
  void common(uint16_t size, const std::string& name, uint16_t number);
  // Load address written by a directive: skipped in the dummy segment and when
  // the record's last load address is the same and no word has followed it.
  void loadAddress(int seg, uint16_t addr, bool reloc);
  // One data word at addr (of segment seg); the value carries its own relocation.
  void dataWord(int seg, uint16_t addr, bool reloc, uint16_t word, bool wordReloc, int wordSeg);
  // Byte packing for BYTE and TEXT.
  void byte(int seg, uint16_t addr, bool reloc, uint8_t value);
  void flushByte();
  void entry(uint16_t addr, bool reloc);
  void def(const std::string& name, uint16_t value, bool reloc, int seg);
  void ref(const std::string& name, uint16_t head, bool reloc, int seg);
  // Ends the record when it holds anything.
  void endRecord(bool force = false);
  void endLine();

  int itemCount() const { return items_; }
  int sequence() const { return sequence_; }

 private:
  enum class Limit { kData, kLoad, kLink };
  // Ends the record first when the item would not fit; returns whether it did.
  bool makeRoom(size_t length, Limit limit);
  // Adds an item and the sum of its character codes to the record; the item
  // views the text of an Item, which holds kItemStorage bytes.
  void emit(std::string_view item, uint16_t itemSum);
  void closeRecord();
  void emitLoad(int seg, uint16_t addr, bool reloc);
  // dataWord for a word that needs a load address or another record first,
  // or an item longer than five characters, or goes to the loadable forms too.
  void dataWordWithItems(int seg, uint16_t addr, bool reloc, uint16_t word, bool wordReloc, int wordSeg);
  // Writes a finished line padded to column 76, then the sequence number.
  void writeLine(std::string_view text);
  // writeLine of the record, put together in the object file's storage.
  void writeRecord();

  OutputFile* out_;
  ImageRecorder* recorder_ = nullptr;
  const SegmentTable& segments_;
  // The record being filled; makeRoom closes it long before it is full.
  class RecordText {
   public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    RecordText& operator+=(std::string_view s) {
      size_t n = std::min(s.size(), sizeof text_ - size_);
      std::memcpy(text_ + size_, s.data(), n);
      size_ += n;
      return *this;
    }
    RecordText& operator+=(char c) { return *this += std::string_view(&c, 1); }
    // An item read from storage of kItemStorage bytes: copied whole, a fixed
    // length the compiler copies in place, and counted at its own length.
    void appendItem(const char* storage, size_t n) {
      if (size_ + ObjectWriter::kItemStorage > sizeof text_) {
        *this += std::string_view(storage, n);
        return;
      }
      std::memcpy(text_ + size_, storage, ObjectWriter::kItemStorage);
      size_ += n;
    }
    operator std::string_view() const { return {text_, size_}; }
    // All the storage, kStorage bytes of which size() hold the record.
    static constexpr size_t kStorage = 128;
    const char* storage() const { return text_; }
    // Where the next characters go, and how many were put there; the
    // caller knows there is room.
    char* end() { return text_ + size_; }
    void grew(size_t n) { size_ += n; }

   private:
    char text_[kStorage];
    size_t size_ = 0;
  };
  RecordText record_;
  int items_ = 0;
  uint16_t sum_ = 0;
  int sequence_ = 1;
  // The last load address of the current record, and whether a word followed it.
  bool laValid_ = false;
  int laSeg_ = 0;
  uint16_t laAddr_ = 0;
  bool laReloc_ = false;
  bool wordSinceLa_ = false;
  // Where the loader puts the next word.
  bool posValid_ = false;
  int posSeg_ = 0;
  uint16_t posAddr_ = 0;
  bool posReloc_ = false;
  // Byte waiting for its partner.
  bool pending_ = false;
  int pendSeg_ = 0;
  uint16_t pendAddr_ = 0;
  bool pendReloc_ = false;
  uint8_t pendValue_ = 0;
};

}  // namespace ovra
