// Reading source files whole and writing outputs so that a file is replaced
// whole or not at all.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ovra {

// No source is anywhere near this size; a larger file would only exhaust memory.
constexpr size_t kMaxSourceBytes = 16u * 1024 * 1024;

// The bytes of a file read whole, or of an output not yet written. Unlike a
// string the storage is not cleared before it is filled: for a large source
// that would be all of it written twice.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
  FileBytes& operator=(FileBytes&& other) noexcept {
    storage_ = std::move(other.storage_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return storage_.get(); }
  char* data() { return storage_.get(); }
  operator std::string_view() const { return {storage_.get(), size_}; }
  // Storage for n bytes, of which the first size() are kept; the rest is
  // not cleared.
  void resize(size_t n) {
    if (n > capacity_) {
      std::unique_ptr<char[]> more = std::make_unique_for_overwrite<char[]>(n);
      if (size_ > 0) std::memcpy(more.get(), storage_.get(), size_);
      storage_ = std::move(more);
      capacity_ = n;
    }
    size_ = n;
  }
  void clear() { size_ = 0; }

 private:
  std::unique_ptr<char[]> storage_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

struct SourceFile {
  enum class Status { kOk, kCannotOpen, kNotRegular, kTooLarge, kReadError };
  Status status = Status::kCannotOpen;
  // Everything read; after a read error the bytes before it.
  FileBytes bytes;
};

// Reads a regular file of at most kMaxSourceBytes. A folder, FIFO, socket or
// device is refused at once, without waiting for a writer or reading forever.
SourceFile readSourceFile(const std::string& path);

// Why a file was refused, for the line after "Can't open input file"; empty
// when the fixed message says it all.
std::string refusalReason(const std::string& name, SourceFile::Status status);

bool isCharacterDevice(const std::string& path);

// Why an output is refused, for the line after "Can't open output file":
// a FIFO, socket or other file that is neither a regular file nor a device
// such as /dev/null. Empty otherwise.
std::string outputRefusalReason(const std::string& name);

// True when an output of this name could be created now (tried and dropped).
bool canCreateOutput(const std::string& path);

// True when both names reach the same file: the same path, or the same device
// and inode. Names that do not exist yet are compared as absolute paths.
bool sameFile(const std::string& a, const std::string& b);

// A buffered output. Without a file it keeps the text in memory (the tests'
// writer). With a file, the text goes to a temporary file in the target's
// folder that replaces the target only when commit() succeeds; a device such
// as /dev/null is written directly, as there is nothing to replace. A FIFO or
// socket is refused without waiting for a reader.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { discard(); }

  // False when the target cannot be written (missing folder, a folder, FIFO
  // or socket as target, no permission); nothing is created then.
  bool create(const std::string& path);
  bool isFile() const { return created_; }

  // Copies into storage kept at its size, so that a short line costs a copy
  // and no string bookkeeping.
  void write(std::string_view text) {
    if (text.empty()) return;
    std::memcpy(room(text.size()), text.data(), text.size());
    wrote(text.size());
  }
  // Storage for at most n characters, for a line put together in place
  // instead of being copied in; wrote() then takes the length it has.
  char* room(size_t n) {
    if (buffer_.size() - used_ < n) grow(n);
    return buffer_.data() + used_;
  }
  void wrote(size_t n) {
    used_ += n;
    if (fd_ >= 0 && used_ >= kFlushAt) flush();
  }
  // The text of an in-memory output.
  std::string text() const { return std::string(buffer_.data(), used_); }

  // Writes the rest and closes the file; false when anything failed.
  bool finish();
  // Finishes the file and puts it in place; false when anything failed, and
  // the old target is then untouched.
  bool commit();
  // Drops a file that was not committed.
  void discard();

 private:
  // Small enough that the buffer's pages, each a page fault when first
  // touched, cost less than the writes a smaller one would add.
  static constexpr size_t kFlushAt = 1 << 14;
  void flush();
  void grow(size_t more);

  FileBytes buffer_;  // its first used_ bytes are the text not yet written
  size_t used_ = 0;
  int fd_ = -1;
  bool created_ = false;
  bool direct_ = false;
  bool failed_ = false;
  std::string target_;
  std::string temp_;
};

}  // namespace ovra
