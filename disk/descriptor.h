// The file descriptor record: one sector per file holding its name, its
// status, its record layout and the chain of clusters (runs of consecutive
// sectors) that hold its data. The first bytes match a V9T9 header; the
// fields map one to one onto a TIFILES header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace disk {

// A cluster entry packs two 12-bit numbers into three bytes; a descriptor
// has room for 76 of them after its 28 bytes of fields.
constexpr size_t kChainOffset = 28;
constexpr size_t kMaxClusters = 76;

struct Cluster {
  int firstSector = 0;
  int sectors = 0;
};

struct FileDescriptor {
  std::string name;  // without the padding blanks
  uint8_t flags = 0;
  uint8_t recordsPerSector = 0;
  uint16_t sectors = 0;
  uint8_t eofOffset = 0;
  uint8_t recordLength = 0;
  uint16_t level3Records = 0;  // stored low byte first
  std::vector<Cluster> clusters;
};

// The fields in the first 20 bytes of a descriptor sector, which a V9T9
// header copies; no clusters.
FileDescriptor decodeFields(std::string_view bytes);
// The fields and the chain of a descriptor sector. The chain ends at the
// first entry that starts at sector 0 or after 76 entries; an entry whose
// last-sector offset does not lie beyond the previous one sets `why`.
FileDescriptor decodeDescriptor(std::string_view sector, std::string* chainProblem);
// 256 bytes; fails (nullopt) when the chain needs more than 76 entries.
std::optional<std::string> encodeDescriptor(const FileDescriptor& fd);

// "PROGRAM", "DIS/FIX 80", "DIS/VAR 80", "INT/FIX 128", "INT/VAR 254".
std::string typeText(uint8_t flags, uint8_t recordLength);

}  // namespace disk
