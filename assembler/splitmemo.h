// The fields of the input file's lines as pass 1 split them, so that pass 2
// takes them again instead of splitting every line a second time. The input
// file stays in memory between the passes, so a line is known again by where
// its text lies; a line the memo does not know is split as usual.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source.h"

namespace ovra {

struct Operation;

class SplitMemo {
 public:
  // Room for the lines of an input file of this many bytes, so that the
  // memo is not moved while pass 1 fills it (assuming lines of 16 bytes or more).
  void reserveFor(size_t inputBytes) {
    entries_.reserve(inputBytes / 16 + 16);
    arena_.reserve(inputBytes + 64);
  }

  // Keeps the fields of input line `index` (and the operation its mnemonic names).
  void store(size_t index, std::string_view line, const Fields& f, const Operation* op) {
    if (index == SourceReader::kNotInput) return;
    if (index == entries_.size())
      entries_.emplace_back();
    else if (index > entries_.size())
      entries_.resize(index + 1);
    std::string_view upper = f.upperText();
    Entry& e = entries_[index];
    e.line = line.data();
    e.lineSize = static_cast<uint32_t>(line.size());
    e.text = static_cast<uint32_t>(arena_.size());
    e.op = op;
    e.label = place(f.label, upper);
    e.mnemonic = place(f.mnemonic, upper);
    e.operand = place(f.operand, upper);
    arena_.append(upper);
  }

  // Gives the fields kept for input line `index` when it is this very line.
  bool recall(size_t index, std::string_view line, Fields& f, const Operation*& op) const {
    if (index >= entries_.size()) return false;
    const Entry& e = entries_[index];
    if (e.line != line.data() || e.lineSize != line.size() || e.line == nullptr) return false;
    const char* text = arena_.data() + e.text;
    f.label = view(e.label, text);
    f.mnemonic = view(e.mnemonic, text);
    f.operand = view(e.operand, text);
    op = e.op;
    return true;
  }

 private:
  struct Span {
    uint16_t at = 0, size = 0;
  };
  struct Entry {
    const char* line = nullptr;  // where the line lay when it was split
    uint32_t lineSize = 0;
    uint32_t text = 0;  // the upper-cased copy in arena_
    Span label, mnemonic, operand;
    const Operation* op = nullptr;
  };

  static Span place(std::string_view field, std::string_view upper) {
    if (field.empty()) return {};
    return {static_cast<uint16_t>(field.data() - upper.data()), static_cast<uint16_t>(field.size())};
  }
  static std::string_view view(Span s, const char* text) {
    return s.size ? std::string_view(text + s.at, s.size) : std::string_view();
  }

  std::vector<Entry> entries_;
  std::string arena_;
};

}  // namespace ovra
