#include "lister/programfile.h"

#include <algorithm>
#include <optional>

#include "lister/tokenline.h"
#include "tokenizer/fiadheader.h"

namespace lister {

namespace {

using fiadheader::kFlagInternal;
using fiadheader::kFlagProgram;
using fiadheader::kFlagProtected;
using fiadheader::kFlagVariable;
using fiadheader::kHeaderSize;
using fiadheader::kSectorSize;

uint8_t byteAt(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]);
}

// Big-endian word; the caller has made sure both bytes exist.
uint16_t wordAt(std::string_view b, size_t at) {
  return static_cast<uint16_t>(byteAt(b, at) << 8 | byteAt(b, at + 1));
}

std::string hexWord(uint16_t w) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string(">") + kDigits[w >> 12] + kDigits[(w >> 8) & 15] + kDigits[(w >> 4) & 15] +
         kDigits[w & 15];
}

// The header words of a memory image. The line-number table lies from
// `first` to `last`; the program ends at `top`.
struct ImageHeader {
  uint16_t check = 0, last = 0, first = 0, top = 0;
};

enum class Check { Plain, Protected, Wrong };

// The check word is the exclusive-or of the two table addresses; a program
// saved PROTECTED carries it negated.
Check checkOf(const ImageHeader& h) {
  const uint16_t x = h.first ^ h.last;
  if (h.check == x) return Check::Plain;
  if (h.check == static_cast<uint16_t>(-x) || h.check == static_cast<uint16_t>(~x)) return Check::Protected;
  return Check::Wrong;
}

// Table addresses that make sense: whole 4-byte entries, at least one line,
// the program's end at or above the table.
bool plausible(const ImageHeader& h) {
  return h.last >= h.first && (h.last - h.first + 1) % 4 == 0 && h.top > h.last;
}

// Reads the lines of a memory image: 8 header bytes, then TI memory from
// the table's first byte up to the top address.
void readImage(std::string_view image, ProgramFile& out) {
  if (image.size() < 8) {
    out.errors.push_back("the program image is only " + std::to_string(image.size()) + " bytes long");
    return;
  }
  const ImageHeader h{wordAt(image, 0), wordAt(image, 2), wordAt(image, 4), wordAt(image, 6)};
  const Check check = checkOf(h);
  if (check == Check::Protected) out.warnings.push_back("the program is protected; listed anyway");
  if (check == Check::Wrong)
    out.errors.push_back("the header's check word " + hexWord(h.check) + " does not match its addresses");
  if (!plausible(h)) {
    out.errors.push_back("the line table (" + hexWord(h.first) + "-" + hexWord(h.last) + ", top " +
                         hexWord(h.top) + ") is not a line table");
    return;
  }
  // Memory address -> offset in the image.
  const auto offsetOf = [&](uint32_t address) -> size_t { return 8 + (address - h.first); };
  const size_t needed = offsetOf(h.top) + 1;
  if (image.size() < needed)
    out.errors.push_back("the program image is cut short: " + std::to_string(image.size()) + " of " +
                         std::to_string(needed) + " bytes");
  const size_t entries = (h.last - h.first + 1) / 4;
  if (offsetOf(h.last) >= image.size()) {
    out.errors.push_back("the line table lies outside the program image");
    return;
  }
  // The entry at the table's highest address is the first line LIST shows.
  const size_t end = std::min(image.size(), needed);
  for (size_t k = entries; k-- > 0;) {
    const size_t entry = 8 + 4 * k;
    TokenLine line;
    line.number = wordAt(image, entry);
    const uint16_t address = wordAt(image, entry + 2);
    const std::string which = "line " + std::to_string(line.number);
    // The length byte stands just below the line's first token.
    if (address < h.last + 2u || address > h.top) {
      out.errors.push_back(which + " lies outside the program (address " + hexWord(address) + ")");
      continue;
    }
    const size_t at = offsetOf(address);
    if (at - 1 >= end) {
      out.errors.push_back(which + " lies past the end of the image");
      continue;
    }
    const size_t length = byteAt(image, at - 1);
    if (length == 0) {
      out.errors.push_back(which + " has a length of 0");
      continue;
    }
    if (at + length > end) {
      out.errors.push_back(which + " runs past the end of the program");
      line.tokens = std::string(image.substr(at, end - at));
    } else {
      line.tokens = std::string(image.substr(at, length - 1));
      if (byteAt(image, at + length - 1) != 0)
        out.errors.push_back(which + " does not end with its end mark");
    }
    out.lines.push_back(std::move(line));
  }
}

// Records of a VARIABLE file: in every 256-byte sector a length byte and
// that many bytes, one after the other, up to a 0xFF mark; a record never
// crosses into the next sector.
std::vector<std::string_view> readRecords(std::string_view data, std::vector<std::string>& errors) {
  std::vector<std::string_view> records;
  for (size_t base = 0; base < data.size(); base += kSectorSize) {
    const size_t sectorEnd = std::min(data.size(), base + kSectorSize);
    size_t p = base;
    while (p < sectorEnd) {
      const uint8_t length = byteAt(data, p);
      if (length == 0xFF) break;
      if (p + 1 + length > sectorEnd) {
        errors.push_back(sectorEnd < base + kSectorSize ? "the file ends inside a record"
                                                        : "a record crosses the end of its sector");
        break;
      }
      records.push_back(data.substr(p + 1, length));
      p += 1 + length;
    }
  }
  return records;
}

// The long form: a 10-byte record 0xABCD, the table's first and last
// address, the check word and the top address, then the memory from the
// table's first byte on in records of up to 254 bytes.
void readLong(std::string_view data, ProgramFile& out) {
  const std::vector<std::string_view> records = readRecords(data, out.errors);
  if (records.empty() || records[0].size() != 10 || wordAt(records[0], 0) != 0xABCD) {
    out.errors.push_back("the first record is not the header of a long program");
    return;
  }
  const std::string_view h = records[0];
  std::string image;
  image += h.substr(6, 2);  // check word
  image += h.substr(4, 2);  // last table byte
  image += h.substr(2, 2);  // first table byte
  image += h.substr(8, 2);  // top
  for (size_t i = 1; i < records.size(); ++i) image += records[i];
  readImage(image, out);
}

// One MERGE record: line number, tokens, end mark.
std::optional<TokenLine> mergeLine(std::string_view record) {
  if (record.size() < 3 || record.back() != 0) return std::nullopt;
  return TokenLine{wordAt(record, 0), std::string(record.substr(2, record.size() - 3))};
}

bool isMergeEnd(std::string_view record) {
  return record.size() == 2 && wordAt(record, 0) == 0xFFFF;
}

void readMerge(std::string_view data, ProgramFile& out) {
  const std::vector<std::string_view> records = readRecords(data, out.errors);
  bool ended = false;
  for (std::string_view record : records) {
    if (isMergeEnd(record)) {
      ended = true;
      break;
    }
    std::optional<TokenLine> line = mergeLine(record);
    if (!line) {
      out.errors.push_back("a record of " + std::to_string(record.size()) + " bytes is not a program line");
      continue;
    }
    out.lines.push_back(std::move(*line));
  }
  if (!ended) out.errors.push_back("the MERGE file has no end record");
}

// A raw memory image is told by its header words alone.
bool looksLikeImage(std::string_view b) {
  if (b.size() < 12) return false;
  const ImageHeader h{wordAt(b, 0), wordAt(b, 2), wordAt(b, 4), wordAt(b, 6)};
  return checkOf(h) != Check::Wrong && plausible(h) && 8u + (h.last - h.first + 1) <= b.size();
}

bool looksLikeLong(std::string_view b) {
  return b.size() >= 11 && byteAt(b, 0) == 10 && wordAt(b, 1) == 0xABCD;
}

// A raw MERGE file is told by its first record: a whole program line that
// lists without a fault.
bool looksLikeMerge(std::string_view b) {
  if (b.empty() || byteAt(b, 0) == 0xFF || 1u + byteAt(b, 0) > std::min(b.size(), kSectorSize)) return false;
  const std::optional<TokenLine> line = mergeLine(b.substr(1, byteAt(b, 0)));
  return line && !line->tokens.empty() && listTokens(line->tokens).error.empty();
}

// The fields of a FIAD header that tell what the file holds.
struct Descriptor {
  uint8_t flags = 0;
  uint8_t recordLength = 0;
  uint16_t sectors = 0;
};

bool isV9T9(std::string_view b) {
  if (b.size() < kHeaderSize) return false;
  for (size_t i = 38; i < kHeaderSize; ++i)
    if (b[i] != 0) return false;
  const uint8_t flags = byteAt(b, 12);
  return (flags & kFlagProgram) || (flags & kFlagVariable);
}

void readBehindHeader(const Descriptor& d, std::string_view data, ProgramFile& out) {
  if (d.flags & kFlagProtected) out.warnings.push_back("the file is marked protected; listed anyway");
  // Sectors past the count in the header are not part of the file.
  if (d.sectors > 0 && data.size() > size_t{d.sectors} * kSectorSize)
    data = data.substr(0, d.sectors * kSectorSize);
  if (d.flags & kFlagProgram) {
    out.kind = ProgramKind::Image;
    readImage(data, out);
  } else if (d.flags & kFlagVariable) {
    // A data file of the same kind is no program; a damaged program file
    // with the program's record length still is one.
    const bool internal = d.flags & kFlagInternal;
    const uint8_t programLength = internal ? 254 : 163;
    if ((internal ? looksLikeLong(data) : looksLikeMerge(data)) || d.recordLength == programLength) {
      out.kind = internal ? ProgramKind::Long : ProgramKind::Merge;
      if (internal)
        readLong(data, out);
      else
        readMerge(data, out);
    } else {
      out.errors.push_back(std::string("not a program: a ") + (internal ? "INTERNAL" : "DISPLAY") +
                           " VARIABLE " + std::to_string(d.recordLength) + " data file");
    }
  } else {
    out.errors.push_back(std::string("not a program: a ") +
                         ((d.flags & kFlagInternal) ? "INTERNAL" : "DISPLAY") + " FIXED " +
                         std::to_string(d.recordLength) + " data file");
  }
}

// The TI holds line numbers 1 to 32767, each above the one before; a file
// with others was not made by a TI (or was changed since) and does not
// list or run as its lines say.
void checkLineNumbers(ProgramFile& out) {
  uint32_t previous = 0;
  for (const TokenLine& line : out.lines) {
    if (line.number < 1 || line.number > 32767)
      out.errors.push_back("line " + std::to_string(line.number) + " has a number outside 1 to 32767");
    else if (line.number <= previous)
      out.errors.push_back("line " + std::to_string(line.number) + " is not above the line before it (" +
                           std::to_string(previous) + ")");
    if (line.number >= 1 && line.number <= 32767) previous = line.number;
  }
}

}  // namespace

ProgramFile readProgramFile(std::string_view bytes) {
  ProgramFile out;
  if (bytes.size() >= kHeaderSize && bytes.substr(0, 8) == std::string_view("\x07TIFILES", 8)) {
    out.container = Container::TIFiles;
    readBehindHeader({byteAt(bytes, 10), byteAt(bytes, 13), wordAt(bytes, 8)}, bytes.substr(kHeaderSize),
                     out);
  } else if (looksLikeImage(bytes)) {
    out.kind = ProgramKind::Image;
    readImage(bytes, out);
  } else if (looksLikeLong(bytes)) {
    out.kind = ProgramKind::Long;
    readLong(bytes, out);
  } else if (isV9T9(bytes)) {
    out.container = Container::V9T9;
    readBehindHeader({byteAt(bytes, 12), byteAt(bytes, 17), wordAt(bytes, 14)}, bytes.substr(kHeaderSize),
                     out);
  } else if (looksLikeMerge(bytes)) {
    out.kind = ProgramKind::Merge;
    readMerge(bytes, out);
  } else {
    out.errors.push_back(
        "not a TI program: no TIFILES or V9T9 header, and neither a PROGRAM image nor a "
        "long or MERGE program");
  }
  checkLineNumbers(out);
  return out;
}

const char* kindName(ProgramKind kind) {
  switch (kind) {
    case ProgramKind::Image:
      return "PROGRAM image";
    case ProgramKind::Long:
      return "long program (INTERNAL VARIABLE 254)";
    case ProgramKind::Merge:
      return "MERGE file (DISPLAY VARIABLE 163)";
    case ProgramKind::NotAProgram:
      break;
  }
  return "not a program";
}

}  // namespace lister
