// The paged listing: page headings, source lines with their code, error
// lines and the reports at its end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files.h"

namespace ovra {

extern const char* const kProgramName;  // "Ovra Cross Assembler"
extern const char* const kVersion;      // "v3.3/a"

// The mark behind a listed word: ' program, " data, + common, blank otherwise.
char relocationMark(bool reloc, int seg);

class Listing {
 public:
  static constexpr size_t kSourceWidth = 60;  // the characters of a source line listed
  static constexpr size_t kLineRoom = 84;     // room for any line of a statement below line 10000
  // Without a stream nothing is written, but the counters still run.
  explicit Listing(OutputFile* out = nullptr) : out_(out) {}
  void setOutput(OutputFile* out) { out_ = out; }
  bool open() const { return out_ != nullptr; }

  std::string title = "VERSION 3.3/A";
  int counter = 1;  // lines are listed while it is 1 or more
  int linesPerPage = 61;
  int lineCount = 999;
  int page = 1;
  // Source lines are listed as C text, which ends at a NUL byte. False once
  // the files read so far are known to hold none, which saves looking.
  bool sourceMayHoldNul = true;

  void newPage() { lineCount = 999; }
  // Writes a page heading now (the first page of pass 2).
  void heading() {
    lineCount = linesPerPage;
    pageCheck();
  }
  // A source line (or its continuation) of pass 2; dropped while UNL is in force.
  void source(std::string_view text) {
    if (counter >= 1) always(text);
  }
  // Written regardless of UNL: error lines of pass 2 and the reports at the end.
  // Inline, as every listed line passes here.
  void always(std::string_view text) {
    pageCheck();
    if (out_) out_->write(text);
    ++lineCount;
  }
  // An error line of pass 1: pages carry no title, the first one says " PASS 1 ERRORS".
  void pass1Error(std::string_view text);

  // Line formats of pass 2.
  void statement(uint32_t line, std::optional<uint16_t> loc, std::optional<uint16_t> word,
                 std::string_view src);
  void value(uint32_t line, std::optional<uint16_t> loc, uint16_t value, char mark, std::string_view src);
  void firstByte(uint32_t line, uint16_t loc, uint8_t byte, std::string_view src);
  void moreWord(uint16_t addr, uint16_t word, char mark);
  void moreByte(uint16_t addr, uint8_t byte);
  void comment(uint32_t line, std::string_view src);
  void preprocessor(uint32_t line, bool state, std::string_view src);

 private:
  void pageCheck() {
    if (lineCount >= linesPerPage) pageHeading();
  }
  void pageHeading();
  // The line formats from line 10000 on, when the line number takes more
  // than four digits. Kept apart, never inline, so that the common formats
  // carry none of their storage and saved registers.
  [[gnu::noinline]] void statementPastLine9999(uint32_t line, std::optional<uint16_t> loc,
                                               std::optional<uint16_t> word, std::string_view src);
  [[gnu::noinline]] void valuePastLine9999(uint32_t line, std::optional<uint16_t> loc, uint16_t value, char mark,
                                           std::string_view src);
  [[gnu::noinline]] void firstBytePastLine9999(uint32_t line, uint16_t loc, uint8_t byte, std::string_view src);
  [[gnu::noinline]] void commentPastLine9999(uint32_t line, std::string_view src);
  // A listed line of at most kLineRoom characters, put together in the list
  // file's storage: lineStart() gives where, lineEnd() its length. Only
  // while listing().
  char* lineStart() {
    pageCheck();
    return out_->room(kLineRoom);
  }
  void lineEnd(size_t length) {
    out_->wrote(length);
    ++lineCount;
  }
  // "%.60s" of a source line. Inline, always (link-time optimization would
  // keep it a call): every listed line asks.
  [[gnu::always_inline]] std::string_view sourceText(std::string_view src) const {
    std::string_view s = src.substr(0, kSourceWidth);
    if (sourceMayHoldNul) s = s.substr(0, std::min(s.size(), s.find('\0')));
    return s;
  }
  void put(std::string_view text);
  // Source lines are not even put together while UNL is in force or when
  // there is no list file (the page counters only matter for the file).
  bool listing() const { return counter >= 1 && out_ != nullptr; }

  OutputFile* out_;
  bool pass1Heading_ = false;
};

}  // namespace ovra
