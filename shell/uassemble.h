// The assembly step of a project build: runs Ovra on the project's assembly
// source with the chosen output form and reports what it wrote.
#pragma once

#include <string>
#include <vector>

#include "common/ulog.h"

namespace uassemble {

// Ovra's executable: beside this program's own.
std::string ovraBesideProgram();

struct Result {
  bool ok = false;
  std::vector<std::string> files;  // written, in the order Ovra names them
};

// Runs `ovra -I source -F form -R` directly (no shell). Ovra's error lines
// ("*****  ...") are logged as errors, each file written as a line at level
// -1, its other lines at level 2; a run that fails without an error line of
// its own gets one.
Result assemble(const std::string& ovra, const std::string& source, const std::string& form, ulog::LogWriter& log);

// Every name Ovra may write for this source and form, as it takes them (a
// backslash separates folders): the first output and, for an image, each
// further file's name, the one before with its last character raised by
// one, as far as Ovra would go. How many files an image takes is known only
// after the assembly, so all of them are checked before it.
std::vector<std::string> outputNames(const std::string& source, const std::string& form);

// True for the forms whose files are TI files (with a TIFILES header) that
// can go onto a disk image.
bool formGoesOnDisk(const std::string& form);

}  // namespace uassemble
