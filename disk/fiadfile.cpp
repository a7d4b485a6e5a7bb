/*
 * Turns a host file with a TIFILES or V9T9 header into descriptor fields and data, and builds a
 * TIFILES file from a descriptor and data. readFiadFile sorts the bytes by header kind and fills
 * the fields: from a copy of the raw TIFILES header, or straight from the V9T9 bytes. It then
 * checks that the data holds the sectors the header announces and keeps only those.
 */
#include "disk/fiadfile.h"

#include <algorithm>
#include <cstdint>

#include "disk/bytes.h"
#include "disk/geometry.h"
#include "disk/tiname.h"
#include "tokenizer/fiadheader.h"

namespace disk {

namespace {

// The name is stripped of its padding; the sector and level-3 counts come through fiadheader
// helpers.
FileDescriptor fieldsOfTIFiles(const fiadheader::TTIFilesHeader& h) {
  FileDescriptor fd;
  fd.name = unpaddedName(fiadheader::fileName(h));
  fd.flags = h.Flags;
  fd.recordsPerSector = h.RecsPerSector;
  fd.sectors = fiadheader::sectorCount(h);
  fd.eofOffset = h.EofOffset;
  fd.recordLength = h.RecordLength;
  fd.level3Records = fiadheader::level3Records(h);
  return fd;
}

}  // namespace

std::optional<FiadContent> readFiadFile(std::string_view bytes, const std::string& label, std::string* why) {
  FiadContent content;
  switch (fiadheader::recognize(bytes)) {
    case fiadheader::FiadKind::TooShort:
      fail(why, label + " is shorter than a TIFILES or V9T9 header (128 bytes)");
      return std::nullopt;
    case fiadheader::FiadKind::NoHeader:
      fail(why, label + " has no TIFILES or V9T9 header");
      return std::nullopt;
    case fiadheader::FiadKind::TIFiles: {
      fiadheader::TTIFilesHeader h;
      // Any kind other than TooShort has at least a full header, so copying kHeaderSize bytes
      // stays within the input.
      std::copy_n(bytes.data(), fiadheader::kHeaderSize, reinterpret_cast<char*>(&h));
      content.fields = fieldsOfTIFiles(h);
      break;
    }
    case fiadheader::FiadKind::V9T9:
      // A V9T9 header is the first part of a file descriptor, so its fields
      // sit where the descriptor keeps them, level-3 records included.
      content.fields = decodeFields(bytes);
      break;
  }
  const size_t wanted = static_cast<size_t>(content.fields.sectors) * kSectorSize;
  // This cannot wrap, since a recognized header means at least kHeaderSize bytes.
  const size_t held = bytes.size() - fiadheader::kHeaderSize;
  if (held < wanted) {
    fail(why, label + " holds " + std::to_string(held) +
                  " bytes after its header, but the header announces " +
                  std::to_string(content.fields.sectors) + " sectors (" + std::to_string(wanted) + " bytes)");
    return std::nullopt;
  }
  // Extra trailing bytes are dropped. Example: 3 announced sectors keep exactly 768 bytes, and 640
  // bytes are refused above.
  content.data = std::string(bytes.substr(fiadheader::kHeaderSize, wanted));
  return content;
}

std::string tiNameFor(const FiadContent& content, const std::string& hostPath) {
  // An empty header name falls back to the name derived from the host path.
  return content.fields.name.empty() ? tiNameFromHostFile(hostPath) : content.fields.name;
}

std::string tifilesFile(const FileDescriptor& fd, std::string_view data) {
  const auto h = fiadheader::makeTIFilesHeader(fd.sectors, fd.flags, fd.recordsPerSector, fd.eofOffset,
                                               fd.recordLength, fd.level3Records, fd.name);
  return fiadheader::headerBytes(h) + std::string(data);
}

}  // namespace disk
