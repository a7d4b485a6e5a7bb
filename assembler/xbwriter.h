// Code inside an XB program: a long-format (INTERNAL VARIABLE 254) program
// whose one line is
//   1 CALL INIT :: CALL LOAD(16376,<name>,<address>) :: CALL LOAD(8196,63,248) :: CALL LINK("<name>")
// The code lies in the program's memory just below the top (>FFE7), with a
// branch to its start in the top four bytes; the first CALL LOAD puts the
// name and the branch's address in XB's DEF table (>3FF8), the second sets
// the table's pointer (>2004) to that entry, and CALL LINK starts the code.
#pragma once

#include <cstdint>
#include <string>

#include "memimage.h"

namespace ovra {

constexpr uint32_t kXbTop = 0xFFE7;     // the last byte of an XB program in memory
constexpr uint32_t kXbBranch = 0xFFE4;  // B @start
constexpr uint32_t kXbLowest = 0xA040;  // the first byte XB gives a program
constexpr uint16_t kXbDefEntry = 0x3FF8;
constexpr uint16_t kXbDefPointer = 0x2004;

// The name CALL LINK uses: upper case, cut or padded to 6 characters in the table.
std::string xbLinkName(const std::string& name);

// The token bytes of the program's line (without its length byte and end mark).
std::string xbLineTokens(const std::string& linkName);

// Where code of `size` bytes starts so that it ends at the branch.
uint32_t xbCodeStart(uint32_t size);

// The program file: the line below the code at codeStart, the code as placed
// in memory up to the branch, the branch to `start` at the top. False with a
// message when the program does not fit XB's memory.
bool xbProgramFile(const Memory& m, uint32_t codeStart, uint16_t start, const std::string& linkName,
                   std::string& file, std::string& error);

}  // namespace ovra
