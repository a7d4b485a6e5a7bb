/*
 * Finds a built-in function's shape from its keyword byte in a fixed table of 24 entries, each
 * giving the function's name, argument letters, result kind and whether TI BASIC lacks it.
 */
#include "xbcheck/functions.h"

#include <array>

namespace xbcheck {

namespace {

// TAB is a function only as a PRINT or DISPLAY item; the item lists read it.
constexpr std::array<FunctionShape, 24> kFunctions = {{
    {0xCB, "ABS", "n", false, false},  {0xCC, "ATN", "n", false, false}, {0xCD, "COS", "n", false, false},
    {0xCE, "EXP", "n", false, false},  {0xCF, "INT", "n", false, false}, {0xD0, "LOG", "n", false, false},
    {0xD1, "SGN", "n", false, false},  {0xD2, "SIN", "n", false, false}, {0xD3, "SQR", "n", false, false},
    {0xD4, "TAN", "n", false, false},  {0xD5, "LEN", "s", false, false}, {0xD6, "CHR$", "n", true, false},
    {0xD7, "RND", "", false, false},   {0xD8, "SEG$", "snn", true, false}, {0xD9, "POS", "ssn", false, false},
    {0xDA, "VAL", "s", false, false},  {0xDB, "STR$", "n", true, false}, {0xDC, "ASC", "s", false, false},
    {0xDD, "PI", "", false, true},     {0xDE, "REC", "n", false, false}, {0xDF, "MAX", "nn", false, true},
    {0xE0, "MIN", "nn", false, true},  {0xE1, "RPT$", "sn", true, true}, {0xCA, "EOF", "n", false, false},
}};

}  // namespace

const FunctionShape* functionShape(uint8_t code) {
  // A linear scan in which table order doesn't matter, so EOF can sit last; a byte absent from the
  // table, TAB's among them, gives nullptr.
  for (const FunctionShape& f : kFunctions)
    if (f.code == code) return &f;
  return nullptr;
}

}  // namespace xbcheck
