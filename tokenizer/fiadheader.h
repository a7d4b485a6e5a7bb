// FIAD headers: the 128 bytes in front of a TI file kept as a host file,
// standing in for the TI disk's file descriptor. Two layouts exist, TIFILES
// and V9T9; the program writers produce TIFILES, the data-file editor reads
// both and writes either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fiadheader {

constexpr size_t kHeaderSize = 128;
constexpr size_t kSectorSize = 256;
// Data read after a header is cut to this many bytes.
constexpr size_t kMaxData = 65536;

// Status flags, the same bits in both layouts.
constexpr uint8_t kFlagProgram = 0x01;
constexpr uint8_t kFlagInternal = 0x02;
constexpr uint8_t kFlagProtected = 0x08;
constexpr uint8_t kFlagVariable = 0x80;

// Offsets 0-7: 0x07 "TIFILES". Sectors big-endian, level-3 records
// little-endian, as the TIFILES convention has it.
struct TTIFilesHeader {
  uint8_t Magic[8];
  uint8_t Sectors[2];
  uint8_t Flags;
  uint8_t RecsPerSector;
  uint8_t EofOffset;
  uint8_t RecordLength;
  uint8_t Level3Records[2];
  uint8_t FileName[10];
  uint8_t Reserved[102];
};
static_assert(sizeof(TTIFilesHeader) == kHeaderSize);

// V9T9 keeps the TI file descriptor's first bytes; offsets 38-127 are zero,
// which is how the layout is told apart from arbitrary data.
struct TV9T9Header {
  uint8_t FileName[10];
  uint8_t Unused1[2];
  uint8_t Flags;
  uint8_t RecsPerSector;
  uint8_t Sectors[2];
  uint8_t EofOffset;
  uint8_t RecordLength;
  uint8_t Unused2[110];
};
static_assert(sizeof(TV9T9Header) == kHeaderSize);

// A TIFILES header with every field given; the name is cut to 10 bytes and
// the rest of the record is zero.
TTIFilesHeader makeTIFilesHeader(uint16_t sectors, uint8_t flags, uint8_t recsPerSector,
                                 uint8_t eofOffset, uint8_t recordLength,
                                 uint16_t level3Records, std::string_view tiName = {});

uint16_t sectorCount(const TTIFilesHeader& h);
uint16_t level3Records(const TTIFilesHeader& h);
uint16_t sectorCount(const TV9T9Header& h);
// The TI file name up to its first zero byte.
std::string fileName(const TTIFilesHeader& h);
std::string fileName(const TV9T9Header& h);

// The 128 bytes as written to disk.
std::string headerBytes(const TTIFilesHeader& h);
std::string headerBytes(const TV9T9Header& h);

// The V9T9 form of a header kept in TIFILES form. Bytes the TIFILES form does
// not carry come from `lastRead` (the last V9T9 header read, zero if none).
TV9T9Header v9t9FromTIFiles(const TTIFilesHeader& h, const TV9T9Header& lastRead);
// The TIFILES form of a V9T9 header (level-3 records 0: V9T9 has none).
TTIFilesHeader tifilesFromV9T9(const TV9T9Header& v);

enum class FiadKind { TooShort, TIFiles, V9T9, NoHeader };

// Which header the first bytes of a file carry.
FiadKind recognize(std::string_view fileBytes);

struct FiadFile {
  FiadKind Kind = FiadKind::TooShort;
  TTIFilesHeader Header{};  // TIFILES form of the header, whichever layout was read
  TV9T9Header V9T9{};       // the V9T9 header as read; zero for a TIFILES file
  std::string Data;         // bytes after the header, at most kMaxData
  std::string Error;        // empty when a header was recognised
};

// Splits a whole file into its header and data. `path` only goes into the
// error text: "Error: Unknown file format." for fewer than 128 bytes, or
// "Error: <path> has no TIFILES or V9T9 header.".
FiadFile readFiad(std::string_view fileBytes, const std::string& path);

}  // namespace fiadheader
