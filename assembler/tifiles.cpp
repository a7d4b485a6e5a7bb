/*
 * Builds TIFILES files as byte strings. tifilesHeaderBytes writes a header struct into a
 * zero-filled 128-byte block. programFile and internalVariable254 each fill a header from their
 * input, then append their data in whole 256-byte sectors after it.
 */
#include "tifiles.h"

namespace ovra {

std::string tifilesHeaderBytes(const TifilesHeader& h) {
  std::string out(128, '\0');
  out.replace(0, 8, "\x07TIFILES");
  // The sector count is stored high byte first, while the level-3 record count at 14 and 15 is
  // stored low byte first.
  out[8] = static_cast<char>(h.sectors >> 8);
  out[9] = static_cast<char>(h.sectors & 0xFF);
  out[10] = static_cast<char>(h.flags);
  out[11] = static_cast<char>(h.recordsPerSector);
  out[12] = static_cast<char>(h.eofOffset);
  out[13] = static_cast<char>(h.recordLength);
  out[14] = static_cast<char>(h.level3Records & 0xFF);
  out[15] = static_cast<char>(h.level3Records >> 8);
  return out;
}

std::string programFile(std::string_view image) {
  TifilesHeader h;
  // Rounds up: 6 bytes give 1 sector, 256 give 1 and 8193 give 33.
  h.sectors = static_cast<uint16_t>((image.size() + kSectorBytes - 1) / kSectorBytes);
  h.flags = 0x01;
  // The bytes used in the last sector, so an image that fills its last sector exactly gives 0.
  h.eofOffset = static_cast<uint8_t>(image.size() % kSectorBytes);
  std::string out = tifilesHeaderBytes(h);
  out.append(image);
  out.resize(128 + h.sectors * kSectorBytes, '\0');
  return out;
}

std::string internalVariable254(const std::string* records, size_t count) {
  TifilesHeader h;
  h.sectors = static_cast<uint16_t>(count);
  h.flags = 0x82;
  h.recordsPerSector = 1;
  // The last record's length plus its length byte, which is where its >FF end mark sits: an empty
  // last record gives 1, and no records give 0.
  h.eofOffset = count ? static_cast<uint8_t>(records[count - 1].size() + 1) : 0;
  h.recordLength = 254;
  h.level3Records = static_cast<uint16_t>(count);
  std::string out = tifilesHeaderBytes(h);
  for (size_t i = 0; i < count; ++i) {
    // One record per sector: length byte, data, >FF, then zeros up to 256, so a 254-byte record
    // fills its sector exactly.
    std::string sector(1, static_cast<char>(records[i].size()));
    sector += records[i];
    sector += '\xFF';
    sector.resize(kSectorBytes, '\0');
    out += sector;
  }
  return out;
}

}  // namespace ovra
