// Making a run's heap present before the assembly needs it.
//
// On the virtual machines that CI and many builds run on, every page of
// memory a process touches for the first time costs a page fault of about
// 12 microseconds; asking the kernel to make a whole range present at once
// costs about half that per page. Ovra's heap grows with its source (the text
// itself, the symbols, the lines of the listing), so a run asks for about that
// much at its start. Too small a guess leaves the rest to fault as before;
// too large a one costs the pages nobody uses, so it stays a little below
// what runs take.
#pragma once

#include <string>

namespace ovra {

// Makes the heap a run over `sourcePath` will use present; does nothing when
// the file cannot be looked at, on kernels without the call (before Linux
// 5.14) and in sanitizer builds. For the ovra program's start, not the tests.
void reserveHeapForSource(const std::string& sourcePath);

}  // namespace ovra
