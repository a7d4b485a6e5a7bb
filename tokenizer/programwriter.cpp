#include "tokenizer/programwriter.h"

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/strutil.h"
#include "tokenizer/fiadheader.h"
#include "tokenizer/linetokenizer.h"
#include "tokenizer/runlog.h"

namespace utokenize {

std::string MEMBASE = "AUTO";
bool IV254 = false;

namespace {

constexpr size_t kMaxImage = 32768;
constexpr size_t kMaxProgramLine = 254;
constexpr size_t kRecordLength = 254;

void putWord(char* buf, size_t at, uint16_t w) {
  buf[at] = static_cast<char>(w >> 8);
  buf[at + 1] = static_cast<char>(w & 0xFF);
}

uint16_t wordAt(const char* buf, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(buf[at]) << 8 | static_cast<uint8_t>(buf[at + 1]));
}

// The size of the image of PRG[1..MAXL]; throws when a line cannot be stored.
size_t imageLength() {
  const int32_t n = MAXL;
  if (n <= 0) throw std::runtime_error("The program has no lines");
  size_t length = 8 + 4 * static_cast<size_t>(n);
  for (int32_t i = 1; i <= n; ++i) {
    const TLine& line = PRG[i];
    if (line.Tokens.size() > kMaxProgramLine)
      throw std::runtime_error("Line " + strutil::str(line.LineNr) + " has more than 254 token bytes");
    if (line.LineNr < 0 || line.LineNr > 65535)
      throw std::runtime_error("Line number " + strutil::str(line.LineNr) + " above 65535");
    length += line.Tokens.size() + 2;
  }
  if (length >= kMaxImage) throw std::runtime_error("Program image of 32768 bytes or more");
  return length;
}

// Writes the image (`length` bytes, as imageLength() says) at `image`, so
// that the files can have it made in their own buffer instead of copying it
// there.
void putImage(char* image, size_t length, uint16_t top) {
  const int32_t n = MAXL;
  // The last line of the text lies lowest in memory, so it comes first. The
  // image's last byte lies at the top address, so a byte's address follows
  // from its place in the image: each table entry gets its line's address in
  // the same pass that copies the line.
  const int32_t base = static_cast<int32_t>(top) - static_cast<int32_t>(length) + 1;
  size_t at = 8 + 4 * static_cast<size_t>(n);
  for (int32_t i = n; i >= 1; --i) {
    const TLine& line = PRG[i];
    const size_t entry = 8 + 4 * static_cast<size_t>(n - i);
    // The entry points at the line's first token, past its length byte.
    putWord(image, entry + 2, static_cast<uint16_t>(base + static_cast<int32_t>(at) + 1));
    image[at++] = static_cast<char>(line.Tokens.size() + 1);
    std::memcpy(image + at, line.Tokens.data(), line.Tokens.size());
    at += line.Tokens.size();
    image[at++] = '\0';
    putWord(image, entry, static_cast<uint16_t>(line.LineNr));
  }
  // Below line n's table entry there must be room for the table (4 bytes a
  // line) and the byte below it.
  const int32_t lowest = static_cast<int32_t>(top) - static_cast<int32_t>(length - 8 - 4 * static_cast<size_t>(n));
  if (lowest - 4 * n + 1 < 0) throw std::runtime_error("Program does not fit below the top address");
  const uint16_t firstAddr = wordAt(image, 10);
  putWord(image, 6, top);
  putWord(image, 4, static_cast<uint16_t>(firstAddr - 4 * n - 1));
  putWord(image, 2, static_cast<uint16_t>(firstAddr - 2));
  putWord(image, 0, static_cast<uint16_t>(wordAt(image, 2) ^ wordAt(image, 4)));
}

void putHeader(std::string& out, const fiadheader::TTIFilesHeader& header) {
  const std::string bytes = fiadheader::headerBytes(header);
  std::memcpy(out.data(), bytes.data(), fiadheader::kHeaderSize);
}

// Header, image, and zeros up to the end of the sector; an image that ends
// on a sector boundary gets a full sector of zeros, which the sector count
// includes.
std::string programFormat(uint16_t top) {
  const size_t l = imageLength();
  std::string out(fiadheader::kHeaderSize + (l / 256 + 1) * 256, '\0');
  putImage(out.data() + fiadheader::kHeaderSize, l, top);
  putHeader(out, fiadheader::makeTIFilesHeader(static_cast<uint16_t>(l / 256 + 1), fiadheader::kFlagProgram, 0,
                                               static_cast<uint8_t>(l % 256), 0, 0));
  return out;
}

// One record per sector: its length, its bytes, the end mark, zeros. The
// image is made in the file's own buffer just below where its records go,
// and each record is moved up into its sector, the last one first, so that
// no record overwrites bytes not yet moved.
std::string longFormat(uint16_t top) {
  const size_t l = imageLength();
  const size_t d = l - 8;
  const size_t pieces = d / kRecordLength;
  const auto sectors = static_cast<uint16_t>(pieces + 2);
  constexpr size_t kHeader = fiadheader::kHeaderSize;
  constexpr size_t kSector = fiadheader::kSectorSize;
  // The image's bytes from 8 on start where the first record after the
  // signature record has its bytes.
  const size_t records = kHeader + kSector;
  std::string out(kHeader + static_cast<size_t>(sectors) * kSector, '\0');
  char* const buf = out.data();
  putImage(buf + records + 1 - 8, l, top);
  say(WRITELOG, 2, "Info: Program too large for VDP RAM, use Long Format for CPU RAM");
  say(WRITELOG, 2, "      Program requires 32k Extension to load.");

  // First record: a signature, the table's first and last address, the check
  // word and the top address the image was built for.
  const char* const image = buf + records + 1 - 8;
  const char first[10] = {'\xAB', '\xCD', image[4], image[5], image[2], image[3], image[0], image[1], '\xFF', '\xE7'};
  for (size_t piece = pieces + 1; piece-- > 0;) {
    const size_t size = piece == pieces ? d - pieces * kRecordLength : kRecordLength;
    char* const sector = buf + records + piece * kSector;
    std::memmove(sector + 1, buf + records + 1 + piece * kRecordLength, size);
    sector[0] = static_cast<char>(size);
    sector[size + 1] = '\xFF';
    std::memset(sector + size + 2, 0, kSector - size - 2);
  }
  char* const sector = buf + kHeader;
  sector[0] = static_cast<char>(sizeof first);
  std::memcpy(sector + 1, first, sizeof first);
  sector[sizeof first + 1] = '\xFF';
  std::memset(sector + sizeof first + 2, 0, kSector - sizeof first - 2);
  putHeader(out, fiadheader::makeTIFilesHeader(sectors, fiadheader::kFlagInternal | fiadheader::kFlagVariable, 1,
                                               static_cast<uint8_t>(d % kRecordLength + 1), kRecordLength,
                                               sectors));
  return out;
}

}  // namespace

uint16_t topAddress() {
  if (MEMBASE == "AUTO") return PSIZE > kMaxVdpProgram ? kTopCpu : kTopVdp;
  if (MEMBASE == "IV254") return kTopCpu;
  if (MEMBASE == "FILES(3)") return 0x37D7;
  if (MEMBASE == "FILES(2)") return 0x39DD;
  if (MEMBASE == "FILES(1)") return 0x3BE3;
  if (MEMBASE == "FILES(0)") return 0x3FFF;
  return kTopVdp;
}

bool usesLongFormat() {
  return (PSIZE > kMaxVdpProgram && !strutil::startsWith(MEMBASE, "FILES")) || IV254;
}

std::string buildProgramImage(uint16_t top) {
  const size_t l = imageLength();
  std::string image(l, '\0');
  putImage(image.data(), l, top);
  return image;
}

std::string programFileBytes() {
  const uint16_t top = topAddress();
  return usesLongFormat() ? longFormat(top) : programFormat(top);
}

void WRITEPROGRAMFILE(std::ostream& out) {
  const std::string file = programFileBytes();
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("Write failed");
}

}  // namespace utokenize
