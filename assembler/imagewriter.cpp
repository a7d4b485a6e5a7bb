/*
 * Turns stretches of memory into chained E/A option 5 image files. Each part is cut into pieces of
 * at most 8 186 code bytes, and the pieces are named in turn from the first name by nextImageName.
 * Each piece gets the three-word big-endian header before programFile gives the file its bytes.
 */
#include "imagewriter.h"

#include "tifiles.h"

namespace ovra {

std::string nextImageName(const std::string& name) {
  if (name.empty()) return {};
  std::string next = name;
  char& last = next.back();
  // Nothing below a blank or from '~' up is raised, nor a character whose successor is a path
  // separator, such as '.' before '/'.
  if (last < ' ' || last >= '~' || last + 1 == '/' || last + 1 == '\\') return {};
  ++last;
  return next;
}

bool imageFiles(const Memory& m, const std::vector<ImagePart>& parts, const std::string& firstName,
                std::vector<LoadFile>& out, std::string& error) {
  std::vector<LoadFile> files;
  // 8 192 minus the 6-byte header leaves 8 186 code bytes in each file.
  constexpr uint32_t kCodeBytes = kImageFileBytes - kImageHeaderBytes;
  for (const ImagePart& part : parts) {
    for (uint32_t at = part.start; at < part.end; at += kCodeBytes) {
      LoadFile f;
      f.address = at;
      f.length = std::min(kCodeBytes, part.end - at);
      f.bytes.assign(reinterpret_cast<const char*>(m.bytes.data()) + at, f.length);
      files.push_back(std::move(f));
    }
  }
  std::string name = firstName;
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) name = nextImageName(name);
    if (name.empty()) {
      error = "No name for image file " + std::to_string(i + 1) + " after " + files[i - 1].name;
      return false;
    }
    LoadFile& f = files[i];
    f.name = name;
    const uint16_t more = i + 1 < files.size() ? 0xFFFF : 0x0000;
    const uint32_t total = f.length + kImageHeaderBytes;
    std::string image;
    for (uint32_t word : {static_cast<uint32_t>(more), total, f.address}) {
      image += static_cast<char>((word >> 8) & 0xFF);
      image += static_cast<char>(word & 0xFF);
    }
    image += f.bytes;
    f.bytes = programFile(image);
  }
  out = std::move(files);
  return true;
}

}  // namespace ovra
