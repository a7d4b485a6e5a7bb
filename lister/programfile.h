// TI program files as they come from disks and emulator folders: a PROGRAM
// memory image, a long program (INTERNAL VARIABLE 254 records) or a MERGE
// file (DISPLAY VARIABLE 163 records), each behind a TIFILES or V9T9 header
// or raw as stored on a disk. Reading one gives its numbered token lines in
// the order LIST shows them; every fault found is described, and nothing is
// read outside the bytes given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lister {

enum class ProgramKind { NotAProgram, Image, Long, Merge };
enum class Container { Raw, TIFiles, V9T9 };

struct TokenLine {
  uint32_t number = 0;
  std::string tokens;  // without length byte and end mark
};

struct ProgramFile {
  ProgramKind kind = ProgramKind::NotAProgram;
  Container container = Container::Raw;
  std::vector<TokenLine> lines;
  std::vector<std::string> errors;    // damage found; the lines hold what could be read
  std::vector<std::string> warnings;  // readable, but worth saying (a protected program)
};

// Messages do not name the file; the caller puts its name in front.
ProgramFile readProgramFile(std::string_view bytes);

// Short description of the kind, as a user knows it ("PROGRAM image").
const char* kindName(ProgramKind kind);

}  // namespace lister
