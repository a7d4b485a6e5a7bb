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

void putWord(std::string& buf, size_t at, uint16_t w) {
  buf[at] = static_cast<char>(w >> 8);
  buf[at + 1] = static_cast<char>(w & 0xFF);
}

uint16_t wordAt(const std::string& buf, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(buf[at]) << 8 | static_cast<uint8_t>(buf[at + 1]));
}

std::string programFormat(const std::string& image) {
  const size_t l = image.size();
  const auto header = fiadheader::makeTIFilesHeader(static_cast<uint16_t>(l / 256 + 1),
                                                    fiadheader::kFlagProgram, 0,
                                                    static_cast<uint8_t>(l % 256), 0, 0);
  // A full sector of zeros follows an image that ends on a sector boundary;
  // the sector count includes it.
  return fiadheader::headerBytes(header) + image + std::string(256 - l % 256, '\0');
}

std::string longFormat(const std::string& image) {
  say(WRITELOG, 2, "Info: Program too large for VDP RAM, use Long Format for CPU RAM");
  say(WRITELOG, 2, "      Program requires 32k Extension to load.");
  const size_t d = image.size() - 8;
  const auto sectors = static_cast<uint16_t>(d / kRecordLength + 2);
  const auto header = fiadheader::makeTIFilesHeader(
      sectors, fiadheader::kFlagInternal | fiadheader::kFlagVariable, 1,
      static_cast<uint8_t>(d % kRecordLength + 1), kRecordLength, sectors);
  std::string out = fiadheader::headerBytes(header);

  out.reserve(out.size() + (d / kRecordLength + 2) * fiadheader::kSectorSize);
  // One record per sector: its length, its bytes, the end mark, zeros.
  auto sector = [&out](std::string_view record) {
    const size_t at = out.size();
    out += static_cast<char>(record.size());
    out += record;
    out += '\xFF';
    out.resize(at + fiadheader::kSectorSize, '\0');
  };
  // First record: a signature, the table's first and last address, the check
  // word and the top address the image was built for.
  std::string first = "\xAB\xCD";
  first += image.substr(4, 2);
  first += image.substr(2, 2);
  first += image.substr(0, 2);
  first += "\xFF\xE7";
  sector(first);
  size_t at = 8;
  for (size_t piece = 0; piece < d / kRecordLength; ++piece, at += kRecordLength)
    sector(std::string_view(image).substr(at, kRecordLength));
  sector(std::string_view(image).substr(at));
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

  std::string image(length, '\0');
  std::vector<size_t> lineSize(static_cast<size_t>(n));
  // The last line of the text lies lowest in memory, so it comes first.
  size_t at = 8 + 4 * static_cast<size_t>(n);
  for (int32_t i = n; i >= 1; --i) {
    const TLine& line = PRG[i];
    const size_t entry = static_cast<size_t>(n - i);
    image[at++] = static_cast<char>(line.Tokens.size() + 1);
    std::memcpy(image.data() + at, line.Tokens.data(), line.Tokens.size());
    at += line.Tokens.size() + 1;
    putWord(image, 8 + 4 * entry, static_cast<uint16_t>(line.LineNr));
    lineSize[entry] = line.Tokens.size() + 2;
  }
  // Line 1 ends at the top address, each further line directly below.
  int32_t a = top;
  for (int32_t k = n - 1; k >= 0; --k) {
    a -= static_cast<int32_t>(lineSize[static_cast<size_t>(k)]);
    putWord(image, 8 + 4 * static_cast<size_t>(k) + 2, static_cast<uint16_t>(a + 2));
  }
  if (a - 4 * n + 1 < 0) throw std::runtime_error("Program does not fit below the top address");
  const uint16_t firstAddr = wordAt(image, 10);
  putWord(image, 6, top);
  putWord(image, 4, static_cast<uint16_t>(firstAddr - 4 * n - 1));
  putWord(image, 2, static_cast<uint16_t>(firstAddr - 2));
  putWord(image, 0, static_cast<uint16_t>(wordAt(image, 2) ^ wordAt(image, 4)));
  return image;
}

std::string programFileBytes() {
  const std::string image = buildProgramImage(topAddress());
  return usesLongFormat() ? longFormat(image) : programFormat(image);
}

void WRITEPROGRAMFILE(std::ostream& out) {
  const std::string file = programFileBytes();
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("Write failed");
}

}  // namespace utokenize
