// E/A option 5 memory-image files: PROGRAM files of at most 8 192 bytes, each
// a 6-byte header (another file follows: >FFFF, else >0000; the file's length
// with the header; the load address) and the code. The next file's name is
// this one's with its last character raised by one.
#pragma once

#include <string>
#include <vector>

#include "loadfile.h"
#include "memimage.h"

namespace ovra {

constexpr uint32_t kImageFileBytes = 8192;
constexpr uint32_t kImageHeaderBytes = 6;

// A stretch of memory to write, [start, end).
struct ImagePart {
  uint32_t start;
  uint32_t end;
};

// The name after this one, or empty when its last character cannot be raised
// to a printable character that may stand in a file name.
std::string nextImageName(const std::string& name);

// The parts in the order given, each cut into files of at most 8 192 bytes;
// the loader starts the program at the first file's address. False with a
// message when the names run out.
bool imageFiles(const Memory& m, const std::vector<ImagePart>& parts, const std::string& firstName,
                std::vector<LoadFile>& out, std::string& error);

}  // namespace ovra
