// Expressions: terms combined strictly left to right by + - * /, giving a
// 16-bit value that knows its segment, relocatability and external use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbols.h"

namespace ovra {

struct Assembler;

struct ExprResult {
  uint16_t value = 0;
  int segment = kNoSegment;
  bool reloc = false;
  bool external = false;  // a term was a REF symbol
  bool forward = false;   // a term was a symbol not defined at this point
  Symbol* externalSymbol = nullptr;  // the REF symbol when it stands alone
};

struct ExprOptions {
  bool quietUndefined = false;  // #if: an unknown symbol is 0 without an error
};

// Evaluates text and queues the errors it finds. Returns 0 or the first error
// number (a truncated name only queues its error, the value stays good).
int evaluate(Assembler& a, std::string_view text, ExprResult& out, ExprOptions opts = {});

}  // namespace ovra
