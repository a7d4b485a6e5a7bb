// The lister: a TI program file (PROGRAM image, long or MERGE program, with
// or without a FIAD header) back to numbered XB text, one program line per
// text line, exactly as the TI's LIST command prints it. The inverse of the
// tokenizer; the window's import and data-file viewer and the command line
// call it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lister/programfile.h"

namespace lister {

struct Listing {
  ProgramKind kind = ProgramKind::NotAProgram;  // NotAProgram: `text` is empty
  std::string text;                             // "100 PRINT \"HI\"\n" ...
  std::vector<std::string> errors;              // each names the file; what could be listed is in `text`
  std::vector<std::string> warnings;            // each names the file
};

// Lists the bytes of a file; `name` goes in front of every message.
Listing listProgramFile(std::string_view bytes, const std::string& name);

// Reads the file first (regular files up to 16 MB); a file that cannot be
// read gives NotAProgram with one error saying why.
Listing listProgramPath(const std::string& path);

// True when the bytes are a TI program file the lister reads (damaged or
// not), as opposed to text or any other data.
bool isProgramFile(std::string_view bytes);

}  // namespace lister
