/*
 * Converts between a 256-byte file descriptor sector and a FileDescriptor, and turns a file's
 * flags into its type text. decodeFields reads the fixed fields, and decodeDescriptor adds the
 * cluster chain to them. encodeDescriptor writes both back in the same byte layout. The sector
 * count is stored high byte first and the level-3 record count low byte first.
 */
#include "disk/descriptor.h"

#include "disk/bytes.h"
#include "disk/tiname.h"
#include "tokenizer/fiadheader.h"

namespace disk {

FileDescriptor decodeFields(std::string_view bytes) {
  FileDescriptor fd;
  fd.name = unpaddedName(bytes.substr(0, kNameLength));
  fd.flags = byteAt(bytes, 12);
  fd.recordsPerSector = byteAt(bytes, 13);
  fd.sectors = static_cast<uint16_t>(byteAt(bytes, 14) << 8 | byteAt(bytes, 15));
  fd.eofOffset = byteAt(bytes, 16);
  fd.recordLength = byteAt(bytes, 17);
  fd.level3Records = static_cast<uint16_t>(byteAt(bytes, 19) << 8 | byteAt(bytes, 18));
  return fd;
}

FileDescriptor decodeDescriptor(std::string_view sector, std::string* chainProblem) {
  FileDescriptor fd = decodeFields(sector);
  // Each entry: the first sector in 12 bits, then the file-relative offset
  // of the cluster's last sector in 12 bits.
  int lastOffset = -1;
  for (size_t k = 0; k < kMaxClusters; ++k) {
    const size_t p = kChainOffset + 3 * k;
    // Byte p and the low nibble of byte p+1 give the first sector, and the high nibble of p+1 with
    // byte p+2 give the end offset. For bytes 34 F2 0F, first = 0x234 and end = 0x0F0 | 0xF =
    // 0x0FF.
    const int first = (byteAt(sector, p + 1) & 0x0F) << 8 | byteAt(sector, p);
    const int endOffset = byteAt(sector, p + 2) << 4 | byteAt(sector, p + 1) >> 4;
    // A zero first sector marks the unused rest of the chain, because encodeDescriptor leaves
    // those bytes zero.
    if (first == 0) break;
    // Clusters read before the bad entry are kept in fd.
    if (endOffset <= lastOffset) {
      if (chainProblem)
        *chainProblem = "cluster " + std::to_string(k + 1) + " ends at offset " + std::to_string(endOffset) +
                        ", not beyond the previous cluster's " + std::to_string(lastOffset);
      break;
    }
    // Offsets count from -1, so a first cluster ending at 0x0FF holds 0x100 sectors; each later
    // cluster holds the difference from the previous end.
    fd.clusters.push_back({first, endOffset - lastOffset});
    lastOffset = endOffset;
  }
  return fd;
}

std::optional<std::string> encodeDescriptor(const FileDescriptor& fd) {
  if (fd.clusters.size() > kMaxClusters) return std::nullopt;
  std::string s(256, '\0');
  s.replace(0, kNameLength, paddedName(fd.name));
  s[12] = static_cast<char>(fd.flags);
  s[13] = static_cast<char>(fd.recordsPerSector);
  s[14] = static_cast<char>(fd.sectors >> 8);
  s[15] = static_cast<char>(fd.sectors & 0xFF);
  s[16] = static_cast<char>(fd.eofOffset);
  s[17] = static_cast<char>(fd.recordLength);
  s[18] = static_cast<char>(fd.level3Records & 0xFF);
  s[19] = static_cast<char>(fd.level3Records >> 8);
  int endOffset = -1;
  for (size_t k = 0; k < fd.clusters.size(); ++k) {
    const Cluster& c = fd.clusters[k];
    // The running end offset is the file-relative offset of this cluster's last sector. For
    // clusters of 0x100 and 0x23 sectors it becomes 0x0FF, then 0x122.
    endOffset += c.sectors;
    const size_t p = kChainOffset + 3 * k;
    s[p] = static_cast<char>(c.firstSector & 0xFF);
    // The end offset's low nibble shares byte p+1 with the top nibble of the first sector.
    s[p + 1] = static_cast<char>((c.firstSector >> 8 & 0x0F) | (endOffset & 0x0F) << 4);
    s[p + 2] = static_cast<char>(endOffset >> 4 & 0xFF);
  }
  return s;
}

std::string typeText(uint8_t flags, uint8_t recordLength) {
  // The program flag wins, so any other flag bits are ignored for a program.
  if (flags & fiadheader::kFlagProgram) return "PROGRAM";
  return std::string(flags & fiadheader::kFlagInternal ? "INT" : "DIS") + "/" +
         (flags & fiadheader::kFlagVariable ? "VAR" : "FIX") + " " + std::to_string(recordLength);
}

}  // namespace disk
