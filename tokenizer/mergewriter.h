// The MERGE file: the program's token lines as DISPLAY VARIABLE 163 records,
// which the TI's MERGE command reads back into a program in memory.
#pragma once

#include <ostream>
#include <string>

namespace utokenize {

// The sector stream of PRG[1..MAXL] (without header), the used part only:
// up to and including the final 0xFF mark. Throws std::runtime_error when a
// line has more than 251 token bytes, a number above 65535, or the stream
// reaches 32768 bytes.
std::string buildMergeStream();

// The whole MERGE file: TIFILES header and sectors. Throws
// std::runtime_error as buildMergeStream does.
std::string mergeFileBytes();

// Writes the MERGE file (TIFILES header and sectors) to an open stream.
// Throws std::runtime_error on any failure.
void WRITEMERGEFILE(std::ostream& out);

}  // namespace utokenize
