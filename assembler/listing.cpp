#include "listing.h"

#include "segments.h"
#include "strutil.h"

namespace ovra {

const char* const kProgramName = "Ovra Cross Assembler";
const char* const kVersion = "v3.3/a";

char relocationMark(bool reloc, int seg) {
  if (!reloc) return ' ';
  if (seg == kSegProgram || seg == kSegPseg) return '\'';
  if (seg == kSegData) return '"';
  if (seg >= kSegBlank) return '+';
  return ' ';
}

void Listing::put(const std::string& text) {
  if (out_) *out_ << text;
}

void Listing::pageCheck() {
  if (lineCount < linesPerPage) return;
  put("\f\n");
  put(format(" %s\n", kProgramName));
  put(format("%-60.60s PAGE %04u\n", title.c_str(), static_cast<unsigned>(page)));
  lineCount = 2;
  ++page;
}

void Listing::source(const std::string& text) {
  if (counter < 1) return;
  always(text);
}

void Listing::always(const std::string& text) {
  pageCheck();
  put(text);
  ++lineCount;
}

void Listing::pass1Error(const std::string& text) {
  if (lineCount >= linesPerPage) {
    put("\f\n");
    put(format(" %s\n", kProgramName));
    lineCount = 2;
    if (!pass1Heading_) {
      put(" PASS 1 ERRORS\n");
      pass1Heading_ = true;
      ++lineCount;
    }
  }
  put(text);
  ++lineCount;
}

namespace {
std::string hex4(std::optional<uint16_t> v) { return v ? format("%04X", *v) : std::string("    "); }
}  // namespace

void Listing::statement(uint32_t line, std::optional<uint16_t> loc, std::optional<uint16_t> word,
                        const std::string& src) {
  source(format("  %04u %s %s  %.60s\n", line, hex4(loc).c_str(), hex4(word).c_str(), src.c_str()));
}

void Listing::value(uint32_t line, std::optional<uint16_t> loc, uint16_t v, char mark, const std::string& src) {
  source(format("  %04u %s %04X%c %.60s\n", line, hex4(loc).c_str(), v, mark, src.c_str()));
}

void Listing::firstByte(uint32_t line, uint16_t loc, uint8_t byte, const std::string& src) {
  source(format("  %04u %04X   %02X  %.60s\n", line, loc, byte, src.c_str()));
}

void Listing::moreWord(uint16_t addr, uint16_t word, char mark) {
  source(format("       %04X %04X%c\n", addr, word, mark));
}

void Listing::moreByte(uint16_t addr, uint8_t byte) { source(format("       %04X   %02X \n", addr, byte)); }

void Listing::comment(uint32_t line, const std::string& src) {
  source(format("  %04u            %.60s\n", line, src.c_str()));
}

void Listing::preprocessor(uint32_t line, bool state, const std::string& src) {
  source(format("  %04u %s     %.60s\n", line, state ? "TRUE  " : "FALSE ", src.c_str()));
}

}  // namespace ovra
