/*
 * Builds, converts and recognises the 128-byte headers in front of FIAD files. A TIFILES header
 * starts with a fixed magic; a V9T9 header is any header without it whose bytes from offset 38 on
 * are all zero. readFiad classifies a file and always hands back a TIFILES-shaped header,
 * converting from V9T9 when needed and keeping the raw V9T9 one too, plus the data after the
 * header. Headers are written by copying the struct bytes directly.
 */
#include "tokenizer/fiadheader.h"

#include <algorithm>
#include <cstring>

namespace fiadheader {

namespace {

constexpr char kMagic[8] = {0x07, 'T', 'I', 'F', 'I', 'L', 'E', 'S'};
// The part of a V9T9 header that must be zero for it to be recognised.
constexpr size_t kV9T9ZeroFrom = 38;

// Zero-fills all ten bytes first and cuts a longer name to ten.
void putName(uint8_t (&dst)[10], std::string_view name) {
  std::memset(dst, 0, sizeof dst);
  if (!name.empty()) std::memcpy(dst, name.data(), std::min(name.size(), sizeof dst));
}

// Stops at the first zero byte, so blank padding is kept and left for the caller to trim.
std::string nameOf(const uint8_t (&src)[10]) {
  size_t n = 0;
  while (n < sizeof src && src[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(src), n);
}

template <typename T>
std::string rawBytes(const T& h) {
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

}  // namespace

// The sector count is stored high byte first and the level-3 record count low byte first;
// makeTIFilesHeader and the readers below follow that order.
TTIFilesHeader makeTIFilesHeader(uint16_t sectors, uint8_t flags, uint8_t recsPerSector,
                                 uint8_t eofOffset, uint8_t recordLength,
                                 uint16_t level3Records, std::string_view tiName) {
  TTIFilesHeader h{};
  std::memcpy(h.Magic, kMagic, sizeof kMagic);
  h.Sectors[0] = static_cast<uint8_t>(sectors >> 8);
  h.Sectors[1] = static_cast<uint8_t>(sectors & 0xFF);
  h.Flags = flags;
  h.RecsPerSector = recsPerSector;
  h.EofOffset = eofOffset;
  h.RecordLength = recordLength;
  h.Level3Records[0] = static_cast<uint8_t>(level3Records & 0xFF);
  h.Level3Records[1] = static_cast<uint8_t>(level3Records >> 8);
  putName(h.FileName, tiName);
  return h;
}

uint16_t sectorCount(const TTIFilesHeader& h) {
  return static_cast<uint16_t>(h.Sectors[0] << 8 | h.Sectors[1]);
}

uint16_t level3Records(const TTIFilesHeader& h) {
  return static_cast<uint16_t>(h.Level3Records[1] << 8 | h.Level3Records[0]);
}

uint16_t sectorCount(const TV9T9Header& h) {
  return static_cast<uint16_t>(h.Sectors[0] << 8 | h.Sectors[1]);
}

std::string fileName(const TTIFilesHeader& h) { return nameOf(h.FileName); }
std::string fileName(const TV9T9Header& h) { return nameOf(h.FileName); }

std::string headerBytes(const TTIFilesHeader& h) { return rawBytes(h); }
std::string headerBytes(const TV9T9Header& h) { return rawBytes(h); }

TV9T9Header v9t9FromTIFiles(const TTIFilesHeader& h, const TV9T9Header& lastRead) {
  // Starting from the last V9T9 header read keeps its other bytes, such as the two after the name.
  TV9T9Header v = lastRead;
  std::memcpy(v.FileName, h.FileName, sizeof v.FileName);
  v.Flags = h.Flags;
  v.RecsPerSector = h.RecsPerSector;
  v.Sectors[0] = h.Sectors[0];
  v.Sectors[1] = h.Sectors[1];
  v.EofOffset = h.EofOffset;
  v.RecordLength = h.RecordLength;
  // Whatever was read there, the bytes that identify a V9T9 header stay zero
  // so the file is recognised again.
  uint8_t* raw = reinterpret_cast<uint8_t*>(&v);
  std::memset(raw + kV9T9ZeroFrom, 0, kHeaderSize - kV9T9ZeroFrom);
  return v;
}

TTIFilesHeader tifilesFromV9T9(const TV9T9Header& v) {
  TTIFilesHeader h = makeTIFilesHeader(sectorCount(v), v.Flags, v.RecsPerSector, v.EofOffset,
                                       v.RecordLength, 0);
  // The name is copied raw rather than through putName, so every byte after an embedded zero is
  // kept too.
  std::memcpy(h.FileName, v.FileName, sizeof h.FileName);
  return h;
}

// The magic is checked before the zero test, so a TIFILES header with non-zero bytes past 38 is
// still recognised.
FiadKind recognize(std::string_view fileBytes) {
  if (fileBytes.size() < kHeaderSize) return FiadKind::TooShort;
  if (fileBytes.substr(0, sizeof kMagic) == std::string_view(kMagic, sizeof kMagic))
    return FiadKind::TIFiles;
  const std::string_view tail = fileBytes.substr(kV9T9ZeroFrom, kHeaderSize - kV9T9ZeroFrom);
  if (std::all_of(tail.begin(), tail.end(), [](char c) { return c == 0; }))
    return FiadKind::V9T9;
  return FiadKind::NoHeader;
}

FiadFile readFiad(std::string_view fileBytes, const std::string& path) {
  FiadFile f;
  f.Kind = recognize(fileBytes);
  switch (f.Kind) {
    case FiadKind::TooShort:
      f.Error = "Error: Unknown file format.";
      return f;
    case FiadKind::NoHeader:
      f.Error = "Error: " + path + " has no TIFILES or V9T9 header.";
      return f;
    case FiadKind::TIFiles:
      std::memcpy(&f.Header, fileBytes.data(), kHeaderSize);
      break;
    case FiadKind::V9T9:
      std::memcpy(&f.V9T9, fileBytes.data(), kHeaderSize);
      f.Header = tifilesFromV9T9(f.V9T9);
      break;
  }
  // substr caps the data at kMaxData and yields an empty string when nothing follows the header.
  f.Data = std::string(fileBytes.substr(kHeaderSize, kMaxData));
  return f;
}

}  // namespace fiadheader
