// Reading the source of a pass: the input file and its COPY files, the
// fields of a statement, conditional assembly and the COPY file search.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "config.h"
#include "files.h"

namespace ovra {

constexpr size_t kMaxLine = 255;

struct Fields;
namespace detail {
// The parts of splitFields; pos is where the next field may begin.
void splitLabelAndMnemonic(std::string_view line, Fields& f, size_t& pos);
void splitOperand(std::string_view line, Fields& f, size_t pos);
// Where the operand that starts at pos ends (not that of COPY).
size_t operandEnd(std::string_view line, size_t pos);
}  // namespace detail
constexpr size_t kMaxCopyDepth = 8;  // COPY files open inside each other
constexpr size_t kMaxCopyName = 259;

// Each file is read whole when it is opened, so a pass walks memory and the
// second pass starts again without reading the input file anew.
class SourceReader {
 public:
  enum class Read { kLine, kEnd, kError };

  SourceFile::Status openInput(const std::string& path);
  const std::string& inputPath() const { return inputPath_; }
  // Back to the first line of the input file with no COPY file open.
  void rewind();
  // The next line: from the innermost COPY file, else the input file. A
  // finished COPY file hands back to the file that named it. A line longer
  // than 255 characters comes in pieces, each a line of its own.
  // The line views the reader's memory until the next call. Inline: a pass
  // asks for every line.
  Read next(std::string_view& line) {
    // Most lines are short lines of the input file itself.
    if (copies_.empty() && restPos_ >= rest_.size() && input_.pos < input_.bytes.size()) {
      const char* all = input_.bytes.data();
      size_t size = input_.bytes.size(), pos = input_.pos;
      size_t end = newlineOrEnd(all, pos, size);
      size_t length = end - pos;
      if (length > 0 && all[end - 1] == '\r') --length;
      if (length <= kMaxLine) {
        input_.pos = end < size ? end + 1 : end;
        line = std::string_view(all + pos, length);
        ++lineNumber_;
        return Read::kLine;
      }
    }
    return nextOtherLine(line);
  }
  Read next(std::string& line) {
    std::string_view view;
    Read r = next(view);
    if (r == Read::kLine) line.assign(view);
    return r;
  }
  SourceFile::Status pushCopy(const std::string& path);
  size_t copyDepth() const { return copies_.size(); }
  void closeCopies() { copies_.clear(); }
  uint32_t lineNumber() const { return lineNumber_; }
  void countLine() { ++lineNumber_; }
  // Whether any file read so far holds a NUL byte.
  bool mayHoldNul() const { return nulSeen_; }
  // Every COPY file opened so far (outputs must not replace them).
  const std::vector<std::string>& copyPaths() const { return copyPaths_; }

 private:
  struct OpenFile {
    FileBytes bytes;
    size_t pos = 0;
    bool readFailed = false;  // reading stopped with an error after `bytes`
  };
  Read nextOtherLine(std::string_view& line);
  // The first newline at or after pos, or size.
  static size_t newlineOrEnd(const char* all, size_t pos, size_t size) {
#if defined(__SSE2__)
    // Sixteen characters at a time, in place: a statement mostly ends within
    // two such blocks, and a call of memchr costs about as much as the search.
    const __m128i newlines = _mm_set1_epi8('\n');
    for (; pos + 16 <= size; pos += 16) {
      __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(all + pos));
      auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, newlines)));
      if (found != 0) return pos + static_cast<size_t>(std::countr_zero(found));
    }
#endif
    const void* newline = std::memchr(all + pos, '\n', size - pos);
    return newline ? static_cast<size_t>(static_cast<const char*>(newline) - all) : size;
  }

  std::string inputPath_;
  OpenFile input_;
  // A deque: a COPY file opened while a line of the file that names it is
  // still in use must not move that file's text.
  std::deque<OpenFile> copies_;
  std::vector<std::string> copyPaths_;
  std::string rest_;  // the pieces of a long line not yet handed out
  size_t restPos_ = 0;
  uint32_t lineNumber_ = 0;
  bool nulSeen_ = false;
};

// The fields view one upper-cased copy of the line, which keeps its storage
// from line to line: a statement costs no string of its own per field.
struct Fields {
  std::string_view label, mnemonic, operand;

  Fields() = default;
  Fields(const Fields& other) { *this = other; }
  Fields& operator=(const Fields& other);

 private:
  friend void detail::splitLabelAndMnemonic(std::string_view, Fields&, size_t&);
  friend void detail::splitOperand(std::string_view, Fields&, size_t);
  // The split writes the characters of the fields only; the storage keeps
  // its size from line to line.
  std::string text_;
};

// Splits a statement into label, mnemonic and operand. Blanks between
// apostrophes stay inside a field, and for COPY blanks between double quotes.
// An operand that begins with "*" is a comment unless starOperand(mnemonic)
// says the operation takes general operands. Label and mnemonic are made
// upper case, the operand outside quotes.
void splitFields(std::string_view line, bool (*starOperand)(std::string_view), Fields& out);
// splitFields with any callable as starOperand (the assembler asks its
// operation table once per statement and keeps the answer).
template <typename StarOperand>
void splitFieldsWith(std::string_view line, Fields& f, StarOperand&& starOperand) {
  size_t pos;
  detail::splitLabelAndMnemonic(line, f, pos);
  if (pos >= line.size()) return;
  if (line[pos] == '*' && !starOperand(std::string_view(f.mnemonic))) return;
  detail::splitOperand(line, f, pos);
}
// splitFields in two steps, for a caller that decides by the mnemonic
// whether it needs the operand at all. splitHead leaves the operand empty
// and returns where it may begin; splitOperandAt then takes it from there
// (when starOperand() says so, an operand that begins with "*" is no comment).
inline size_t splitHead(std::string_view line, Fields& f) {
  size_t pos;
  detail::splitLabelAndMnemonic(line, f, pos);
  return pos;
}
template <typename StarOperand>
void splitOperandAt(std::string_view line, Fields& f, size_t pos, StarOperand&& starOperand) {
  if (pos >= line.size() || (line[pos] == '*' && !starOperand())) return;
  detail::splitOperand(line, f, pos);
}
// splitOperandAt without raising: the operand views the line itself. For a
// caller that reads no more of the operand than its apostrophes, commas and
// first characters, which raising leaves as they are.
template <typename StarOperand>
void splitRawOperandAt(std::string_view line, Fields& f, size_t pos, StarOperand&& starOperand) {
  if (pos >= line.size() || (line[pos] == '*' && !starOperand())) return;
  f.operand = line.substr(pos, detail::operandEnd(line, pos) - pos);
}
inline Fields splitFields(std::string_view line, bool (*starOperand)(std::string_view)) {
  Fields f;
  splitFields(line, starOperand, f);
  return f;
}

// Conditional assembly: up to 10 levels of #if/#ifdef/#ifndef.
class Conditionals {
 public:
  static constexpr size_t kMaxDepth = 10;

  bool active() const { return levels_.empty() || levels_.back().active; }
  bool empty() const { return levels_.empty(); }
  void clear() { levels_.clear(); }
  int push(bool condition);  // 0 or 23
  int elseBranch();          // 0, 24 or 25
  int endif();               // 0 or 26

 private:
  struct Level {
    bool elseSeen;
    bool active;
  };
  bool outerActive() const { return levels_.size() < 2 || levels_[levels_.size() - 2].active; }
  std::vector<Level> levels_;
};

// The file a COPY name stands for: substitution, then the search over the
// configured folders and extensions. Names that do not exist with their
// letter case are tried without regard to case.
std::string resolveCopyName(const std::string& name, const Config& config, const std::string& inputPath,
                            std::vector<std::string>* tried = nullptr);

}  // namespace ovra
