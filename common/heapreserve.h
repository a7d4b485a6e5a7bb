// Making a short run's heap present before the run needs it.
//
// On the virtual machines that CI and many builds run on, every page of
// memory a process touches for the first time costs a page fault of about
// 12 microseconds; asking the kernel to make a whole range present at once
// costs about half that per page. A command-line run that knows from the size
// of its input roughly how much heap it will use asks for that much at its
// start, and its allocations then find their pages ready. A guess that is too
// small only leaves the rest to fault as before; one that is too large costs
// the pages nobody uses, so the estimates stay a little below what runs take.
#pragma once

#include <cstddef>
#include <string>

namespace heapreserve {

// Makes about `bytes` of heap present for the allocations that follow; large
// blocks are then taken from the heap too rather than mapped one by one, and
// freed memory stays with the process (it ends soon). Returns false when
// nothing was made present: nothing asked for, a kernel without the call
// (before Linux 5.14), a sanitizer build (its allocator keeps its own heap).
// Meant for the start of a command-line run, once: never in the window.
bool reserve(std::size_t bytes);

// The estimate for a run over the file `path`: `base` plus `perInputByte`
// times the file's size, at most 16 MB (an input that large is no TI program and
// may well be refused at once); 0 when the file cannot be looked at.
std::size_t forInput(const std::string& path, std::size_t base, std::size_t perInputByte);

}  // namespace heapreserve
