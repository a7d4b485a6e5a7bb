// The loadable forms chosen with -F: which form, the default output names,
// and the turning of an assembled program into its files.
#pragma once

#include <string>
#include <vector>

#include "loadfile.h"
#include "memimage.h"
#include "segments.h"
#include "symbols.h"

namespace ovra {

enum class Form { kObject, kImage, kCart, kBin, kXb };

// "image", "cart", "bin" or "xb" in any letter case; false for anything else.
bool parseForm(const std::string& text, Form& form);
const char* formName(Form form);

// The output name when -O gives none: image NAME (the source without its
// extension; empty when the source has none), cart NAMEC.bin, bin NAME.bin,
// xb NAMEX.
std::string defaultFormOutput(Form form, const std::string& input);

// What the assembly left for the forms.
struct AssembledProgram {
  const ImageRecorder& recorder;
  const SegmentTable& segments;
  const SymbolTable& symbols;
  bool haveEntry = false;
  uint16_t entryValue = 0;
  bool entryReloc = false;
  int entrySegment = kSegProgram;
  std::string entryName;
};

// The files of the form, named from `output`. False with the messages (one a
// line) when the program cannot take this form.
bool buildForm(Form form, const AssembledProgram& program, const std::string& output, std::vector<LoadFile>& files,
               std::string& error);

}  // namespace ovra
