// The state of one assembler run, shared by the passes, the operations and
// the reports. It lives for one run; each pass resets the parts the pass owns.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "config.h"
#include "errors.h"
#include "listing.h"
#include "objwriter.h"
#include "options.h"
#include "segments.h"
#include "source.h"
#include "symbols.h"

namespace ovra {

// Thrown to end the run with a result code of 2 to 5.
struct FatalStop {
  int code;
};

// The statement being assembled.
// The fields keep their storage from line to line.
struct Statement : Fields {
  std::string_view text;          // the line as read, kept by the pass while the statement runs
  Symbol* labelSymbol = nullptr;  // the label's record when it was accepted
  bool labelExternal = false;     // the label names a REF symbol
};

struct Assembler {
  Assembler(std::ostream& console, std::ostream& errorOut)
      : console(console), errorOut(errorOut), errors(console, listing), object(nullptr, segments) {}

  std::ostream& console;
  std::ostream& errorOut;
  Options options;
  Config config;
  SymbolTable symbols;
  SegmentTable segments;
  Listing listing;
  ErrorReport errors;
  ObjectWriter object;
  SourceReader source;
  Conditionals conditionals;

  int pass = 1;
  Location here;
  bool endSeen = false;
  std::string moduleName;  // IDT
  int16_t nextOrder = 1;   // DEF and REF declarations
  bool haveEntry = false;
  uint16_t entryValue = 0;
  bool entryReloc = false;
  int entrySegment = kSegProgram;
  std::string entryName;
  Statement st;

  bool pass2() const { return pass == 2; }
  uint32_t lineNumber() const { return source.lineNumber(); }
  // Enters a name or ends the run when the table is full or memory ran out.
  Symbol* enterSymbol(const std::string& name, bool* created = nullptr);
  // Raises an odd location; a label on the statement moves with it.
  void alignWord();
  // A word at the current location that refers to REF symbol s: it takes the
  // symbol's previous chain head, and the chain head becomes this word.
  void linkReference(Symbol& s, uint16_t& value, bool& reloc, int& seg);
  // Sets the label to the location as a relocatable or absolute address.
  void setRelocFlag(Symbol& s, bool reloc);
  // Error 8 for a label that names a REF symbol, on the directives that list their line.
  void checkExternalLabel();
};

}  // namespace ovra
