// Cartridge ROM images: the bytes from >6000 to the program's last byte, no
// file header. A ROM that does not bring its own header (>AA at >6000) gets
// the standard one, with one program-list entry, and its code at >6030.
#pragma once

#include <cstdint>
#include <string>

#include "memimage.h"

namespace ovra {

constexpr uint32_t kCartStart = 0x6000;
constexpr uint32_t kCartEnd = 0x8000;  // one past the ROM's last byte
constexpr uint32_t kCartCode = 0x6030;  // code behind a header Ovra writes
constexpr uint8_t kCartMark = 0xAA;
constexpr size_t kCartNameMax = kCartCode - 0x6011;  // the name fills the header's rest

// The menu name: the file name without folder and extension, in upper case,
// cut to the room the header has.
std::string cartridgeMenuName(const std::string& fileName);

// Writes the header into memory at >6000: >AA, version 1, one program, then
// the program list at >600C: no next entry, the start address, the name.
void writeCartridgeHeader(Memory& m, uint16_t start, const std::string& menuName);

// The ROM: memory from >6000 to the highest covered byte.
std::string cartridgeRom(const Memory& m);

}  // namespace ovra
