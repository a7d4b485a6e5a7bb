// The 128-byte TIFILES header that carries a TI file on the host, and the
// two kinds Ovra writes: PROGRAM files and INTERNAL VARIABLE 254 files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovra {

constexpr size_t kSectorBytes = 256;

struct TifilesHeader {
  uint16_t sectors = 0;
  uint8_t flags = 0;  // 0x01 PROGRAM, 0x02 INTERNAL, 0x80 VARIABLE
  uint8_t recordsPerSector = 0;
  uint8_t eofOffset = 0;
  uint8_t recordLength = 0;
  uint16_t level3Records = 0;  // stored low byte first
};

std::string tifilesHeaderBytes(const TifilesHeader& h);

// A PROGRAM file of the memory image: the header, then the image padded with
// zeros to whole sectors (a file of N bytes takes N / 256 sectors, rounded up).
std::string programFile(std::string_view image);

// An INTERNAL VARIABLE 254 file of the records given: each sector holds one
// record (a length byte and at most 254 bytes) and the end mark >FF.
std::string internalVariable254(const std::string* records, size_t count);

}  // namespace ovra
