/*
 * Builds cartridge ROM bytes in two steps. writeCartridgeHeader writes the header into a Memory
 * and marks it covered, and cartridgeRom then cuts out the range from kCartStart up to highest().
 * The menu name comes from the file name.
 */
#include "cartwriter.h"

#include "paths.h"
#include "strutil.h"

namespace ovra {

std::string cartridgeMenuName(const std::string& fileName) {
  std::string base = splitPath(fileName).base;
  return upper(base.substr(0, kCartNameMax));
}

void writeCartridgeHeader(Memory& m, uint16_t start, const std::string& menuName) {
  auto put = [&m](uint32_t at, uint8_t b) {
    m.bytes[at] = b;
    m.used[at] = true;
  };
  auto putWord = [&put](uint32_t at, uint16_t w) {
    put(at, static_cast<uint8_t>(w >> 8));
    put(at + 1, static_cast<uint8_t>(w));
  };
  // Every header byte is zeroed and marked covered first, so fields not written below read as zero
  // and the ROM spans the whole header even with a short name.
  for (uint32_t a = kCartStart; a < kCartCode; ++a) put(a, 0);
  put(0x6000, kCartMark);
  put(0x6001, 0x01);     // version
  put(0x6002, 0x01);     // one program
  putWord(0x6006, 0x600C);  // program list
  putWord(0x600C, 0x0000);  // no further entry
  putWord(0x600E, start);
  std::string name = menuName.substr(0, kCartNameMax);
  put(0x6010, static_cast<uint8_t>(name.size()));
  for (size_t i = 0; i < name.size(); ++i) put(0x6011 + static_cast<uint32_t>(i), static_cast<uint8_t>(name[i]));
}

std::string cartridgeRom(const Memory& m) {
  uint32_t end = m.highest();
  // With nothing covered above >6000 there is no ROM at all.
  if (end <= kCartStart) return {};
  return std::string(reinterpret_cast<const char*>(m.bytes.data()) + kCartStart, end - kCartStart);
}

}  // namespace ovra
