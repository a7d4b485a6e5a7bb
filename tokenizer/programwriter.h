// The PROGRAM image: the program exactly as it lies in TI memory below a top
// address, with its line-number table, written as a PROGRAM file or, for
// programs too large for VDP memory, in the long INTERNAL VARIABLE 254 form.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace utokenize {

// Memory-base option: "AUTO", "IV254", "FILES(0)".."FILES(3)" (upper case).
extern std::string MEMBASE;
// True when MEMBASE is "IV254": always the long format.
extern bool IV254;

// Largest program (PSIZE) that AUTO still places in VDP memory.
constexpr uint16_t kMaxVdpProgram = 11775;
constexpr uint16_t kTopCpu = 0xFFE7;
constexpr uint16_t kTopVdp = 0x37D7;

// Address of the program's last byte in TI memory, from MEMBASE and PSIZE.
uint16_t topAddress();
// True when WRITEPROGRAMFILE uses the long INTERNAL VARIABLE 254 form.
bool usesLongFormat();

// The memory image of PRG[1..MAXL] below `top`: 8 header bytes, the line
// table, the lines. Throws std::runtime_error when the program cannot be
// stored (no lines, a line over 254 token bytes, a line number over 65535,
// 32768 bytes or more, or addresses that would fall below 0).
std::string buildProgramImage(uint16_t top);

// The whole PROGRAM (or long) file: TIFILES header and sectors. Throws
// std::runtime_error when the program cannot be stored.
std::string programFileBytes();

// Writes the program as a FIAD file (TIFILES header and sectors) to an open
// stream. Throws std::runtime_error on any failure.
void WRITEPROGRAMFILE(std::ostream& out);

}  // namespace utokenize
