#include "listing.h"

#include <algorithm>
#include <cstring>

#include "segments.h"
#include "strutil.h"
#include "textfields.h"

namespace ovra {

const char* const kProgramName = "Ovra Cross Assembler";
const char* const kVersion = "v3.3/a";

// A relocatable word in program or PSEG takes an apostrophe, one in data a quote, and one in a
// segment numbered kSegBlank or higher a plus; any other word takes a blank.
char relocationMark(bool reloc, int seg) {
  if (!reloc) return ' ';
  if (seg == kSegProgram || seg == kSegPseg) return '\'';
  if (seg == kSegData) return '"';
  if (seg >= kSegBlank) return '+';
  return ' ';
}

void Listing::put(std::string_view text) {
  if (out_) out_->write(text);
}

void Listing::pageHeading() {
  LineBuilder b;
  b.text("\f\n ").text(kProgramName).ch('\n');
  b.padded(title, 60).text(" PAGE ").dec4(static_cast<uint32_t>(page)).ch('\n');
  put(b.view());
  lineCount = 2;
  ++page;
}

void Listing::pass1Error(std::string_view text) {
  // A full page starts a new one that carries the program name but no title or page number; only
  // the first such page adds the PASS 1 ERRORS line, counted as a third.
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
// The fixed formats take at most 18 columns, 60 source characters and a newline, 79 in all, within
// the room that lineStart() asks for.
static_assert(24 + Listing::kSourceWidth <= Listing::kLineRoom);

LineBuilder& hexOrBlank(LineBuilder& b, std::optional<uint16_t> v) {
  return v ? b.hex4(*v) : b.blanks(4);
}

// The lines of a statement below line 10000 are put together at fixed
// columns: "  NNNN " first, then the fields of the line kind from column 7.
constexpr size_t kFieldsColumn = 7;
[[gnu::always_inline]] inline void putLineNumber(char* text, uint32_t line) {
  std::memcpy(text, "  ", 2);
  std::memcpy(text + 2, kDecimalPairs.pair[line / 100], 2);
  std::memcpy(text + 4, kDecimalPairs.pair[line % 100], 2);
  text[6] = ' ';
}

// "%.60s\n" of the source (cut already, see sourceText()) at column `at`;
// the length of the whole line.
// The characters are copied in pieces of fixed length (a copy of variable
// length is a call per line): blocks of sixteen, then the last sixteen, or
// two pieces that may overlap for a shorter text. Nothing is read or written
// beyond the text.
[[gnu::always_inline]] inline size_t putSource(char* text, size_t at, std::string_view s) {
  char* to = text + at;
  const char* from = s.data();
  size_t n = s.size();
  // A text of 40 copies 0-15 and 16-31 in the loop, then 24-39 as the last sixteen, overlapping
  // the block before; a text of 10 copies 0-7, then 2-9.
  if (n >= 16) {
    for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
  // The length returned counts the newline, for example 18 + 40 + 1 = 59 for a 40-character source
  // at column 18.
  to[n] = '\n';
  return at + n + 1;
}
}  // namespace

void Listing::statement(uint32_t line, std::optional<uint16_t> loc, std::optional<uint16_t> word,
                        std::string_view src) {
  if (!listing()) return;
  if (line < 10000) {
    char* text = lineStart();
    putLineNumber(text, line);
    if (loc)
      putHex4(text + 7, *loc);
    else
      std::memcpy(text + 7, "    ", 4);
    // Columns 0-6 hold the line number, 7-10 the location, 11 a blank, 12-15 the word, 16-17
    // blanks, and the source starts at 18.
    text[11] = ' ';
    if (word)
      putHex4(text + 12, *word);
    else
      std::memcpy(text + 12, "    ", 4);
    std::memcpy(text + 16, "  ", 2);
    lineEnd(putSource(text, 18, sourceText(src)));
    return;
  }
  statementPastLine9999(line, loc, word, src);
}

void Listing::statementPastLine9999(uint32_t line, std::optional<uint16_t> loc, std::optional<uint16_t> word,
                                    std::string_view src) {
  LineBuilder b;
  b.blanks(2).dec4(line).ch(' ');
  hexOrBlank(b, loc).ch(' ');
  hexOrBlank(b, word).blanks(2).text(sourceText(src)).ch('\n');
  source(b.view());
}

void Listing::value(uint32_t line, std::optional<uint16_t> loc, uint16_t v, char mark, std::string_view src) {
  if (!listing()) return;
  if (line < 10000) {
    char* text = lineStart();
    putLineNumber(text, line);
    if (loc)
      putHex4(text + kFieldsColumn, *loc);
    else
      std::memcpy(text + kFieldsColumn, "    ", 4);
    text[11] = ' ';
    putHex4(text + 12, v);
    // Column 16 holds the relocation mark where statement() has a blank.
    text[16] = mark;
    text[17] = ' ';
    lineEnd(putSource(text, 18, sourceText(src)));
    return;
  }
  valuePastLine9999(line, loc, v, mark, src);
}

void Listing::valuePastLine9999(uint32_t line, std::optional<uint16_t> loc, uint16_t v, char mark,
                                std::string_view src) {
  LineBuilder b;
  b.blanks(2).dec4(line).ch(' ');
  hexOrBlank(b, loc).ch(' ').hex4(v).ch(mark).ch(' ').text(sourceText(src)).ch('\n');
  source(b.view());
}

void Listing::firstByte(uint32_t line, uint16_t loc, uint8_t byte, std::string_view src) {
  if (!listing()) return;
  if (line < 10000) {
    char* text = lineStart();
    putLineNumber(text, line);
    putHex4(text + kFieldsColumn, loc);
    // A byte is listed in the word's last two columns, 14-15, behind three blanks.
    std::memcpy(text + 11, "   ", 3);
    std::memcpy(text + 14, kHexPairs.pair[byte], 2);
    std::memcpy(text + 16, "  ", 2);
    lineEnd(putSource(text, 18, sourceText(src)));
    return;
  }
  firstBytePastLine9999(line, loc, byte, src);
}

void Listing::firstBytePastLine9999(uint32_t line, uint16_t loc, uint8_t byte, std::string_view src) {
  LineBuilder b;
  b.blanks(2).dec4(line).ch(' ').hex4(loc).blanks(3).hex2(byte).blanks(2).text(sourceText(src)).ch('\n');
  source(b.view());
}

// A line with no line number or source: seven blanks in their place, then the address and the word
// with its mark.
void Listing::moreWord(uint16_t addr, uint16_t word, char mark) {
  if (!listing()) return;
  char* text = lineStart();
  std::memcpy(text, "       ", 7);
  putHex4(text + 7, addr);
  text[11] = ' ';
  putHex4(text + 12, word);
  text[16] = mark;
  text[17] = '\n';
  lineEnd(18);
}

void Listing::moreByte(uint16_t addr, uint8_t byte) {
  if (!listing()) return;
  char* text = lineStart();
  std::memcpy(text, "       ", 7);
  putHex4(text + 7, addr);
  std::memcpy(text + 11, "   ", 3);
  std::memcpy(text + 14, kHexPairs.pair[byte], 2);
  std::memcpy(text + 16, " \n", 2);
  lineEnd(18);
}

void Listing::comment(uint32_t line, std::string_view src) {
  if (!listing()) return;
  if (line < 10000) {
    char* text = lineStart();
    putLineNumber(text, line);  // "  NNNN", then 12 blanks
    // The blank putLineNumber leaves at column 6 and these eleven make the twelve, so the source
    // starts at column 18, as in the other kinds.
    std::memcpy(text + kFieldsColumn, "           ", 11);
    lineEnd(putSource(text, 18, sourceText(src)));
    return;
  }
  commentPastLine9999(line, src);
}

void Listing::commentPastLine9999(uint32_t line, std::string_view src) {
  LineBuilder b;
  b.blanks(2).dec4(line).blanks(12).text(sourceText(src)).ch('\n');
  source(b.view());
}

void Listing::preprocessor(uint32_t line, bool state, std::string_view src) {
  if (!listing()) return;
  LineBuilder b;
  // Whether the condition held, padded to six characters; this kind has no fixed-column path and
  // always goes through the builder and source().
  b.blanks(2).dec4(line).ch(' ').text(state ? "TRUE  " : "FALSE ").blanks(5).text(sourceText(src)).ch('\n');
  source(b.view());
}

}  // namespace ovra
