// Test support: disk images and TIFILES files put together byte by byte,
// without the code under test, so the tests check that code against the
// layout itself.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testimages {

inline void put16(std::string& s, size_t at, int value) {
  s[at] = static_cast<char>(value >> 8 & 0xFF);
  s[at + 1] = static_cast<char>(value & 0xFF);
}

inline void markUsed(std::string& image, int sector) {
  image[56 + sector / 8] =
      static_cast<char>(static_cast<uint8_t>(image[56 + sector / 8]) | 1 << (sector % 8));
}

// A formatted image of one sector per allocation unit: volume sector with
// sectors 0 and 1 marked in use, an empty index, zero data sectors.
inline std::string formatted(int sides, int tracks, int sectorsPerTrack,
                             const std::string& name = "TESTDISK") {
  const int total = sides * tracks * sectorsPerTrack;
  std::string image(static_cast<size_t>(total) * 256, '\0');
  std::string padded = name;
  padded.resize(10, ' ');
  image.replace(0, 10, padded);
  put16(image, 10, total);
  image[12] = static_cast<char>(sectorsPerTrack);
  image.replace(13, 3, "DSK");
  image[16] = ' ';
  image[17] = static_cast<char>(tracks);
  image[18] = static_cast<char>(sides);
  image[19] = static_cast<char>(sectorsPerTrack == 9 ? 1 : 2);
  markUsed(image, 0);
  markUsed(image, 1);
  return image;
}

inline void setIndex(std::string& image, const std::vector<int>& descriptorSectors) {
  for (size_t i = 0; i < descriptorSectors.size(); ++i) put16(image, 256 + 2 * i, descriptorSectors[i]);
}

struct Descriptor {
  std::string name;
  int flags = 0x80;  // DIS/VAR
  int recordsPerSector = 3;
  int eofOffset = 0;
  int recordLength = 80;
  int level3 = 0;
  std::vector<std::pair<int, int>> clusters;  // first sector, sector count
};

// Writes the descriptor into `sector`, the clusters' sectors counted
// together into the sector field, and marks every sector it uses.
inline void putDescriptor(std::string& image, int sector, const Descriptor& d) {
  std::string s(256, '\0');
  std::string padded = d.name;
  padded.resize(10, ' ');
  s.replace(0, 10, padded);
  s[12] = static_cast<char>(d.flags);
  s[13] = static_cast<char>(d.recordsPerSector);
  int total = 0;
  for (const auto& c : d.clusters) total += c.second;
  put16(s, 14, total);
  s[16] = static_cast<char>(d.eofOffset);
  s[17] = static_cast<char>(d.recordLength);
  s[18] = static_cast<char>(d.level3 & 0xFF);
  s[19] = static_cast<char>(d.level3 >> 8);
  int end = -1;
  size_t p = 28;
  for (const auto& [first, count] : d.clusters) {
    end += count;
    s[p] = static_cast<char>(first & 0xFF);
    s[p + 1] = static_cast<char>((first >> 8 & 0x0F) | (end & 0x0F) << 4);
    s[p + 2] = static_cast<char>(end >> 4);
    p += 3;
    for (int k = 0; k < count; ++k) markUsed(image, first + k);
  }
  image.replace(static_cast<size_t>(sector) * 256, 256, s);
  markUsed(image, sector);
}

// Sector contents that tell sectors apart: every byte names its sector.
inline std::string pattern(int tag) {
  std::string s(256, '\0');
  for (int i = 0; i < 256; ++i) s[i] = static_cast<char>((tag * 7 + i) & 0xFF);
  return s;
}

inline void fill(std::string& image, int sector, const std::string& data) {
  image.replace(static_cast<size_t>(sector) * 256, 256, data);
}

// A TIFILES file with the given fields, written field by field.
inline std::string tifiles(const std::string& name, int flags, int recordsPerSector, int eofOffset,
                           int recordLength, int level3, const std::string& data) {
  std::string h(128, '\0');
  h[0] = 0x07;
  h.replace(1, 7, "TIFILES");
  put16(h, 8, static_cast<int>(data.size() / 256));
  h[10] = static_cast<char>(flags);
  h[11] = static_cast<char>(recordsPerSector);
  h[12] = static_cast<char>(eofOffset);
  h[13] = static_cast<char>(recordLength);
  h[14] = static_cast<char>(level3 & 0xFF);
  h[15] = static_cast<char>(level3 >> 8);
  h.replace(16, name.size(), name);
  return h + data;
}

}  // namespace testimages
