// The built-in functions: their argument lists and result kinds.
#pragma once

#include <cstdint>

namespace xbcheck {

struct FunctionShape {
  uint8_t code;        // keyword token byte
  const char* name;
  const char* args;    // one letter an argument: n number, s string; "" none (no parentheses)
  bool stringResult;
  bool xbOnly;         // not in TI BASIC
};

// The shape of the function whose keyword byte is `code`, or nullptr.
const FunctionShape* functionShape(uint8_t code);

}  // namespace xbcheck
