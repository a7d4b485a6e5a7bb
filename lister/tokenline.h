// One program line from its token bytes back to text, spaced the way the
// TI's LIST command prints it: a blank after a statement keyword and "::",
// a blank before a keyword that follows a name, number or string but not
// after punctuation ("PRINT X;:: A", "F #H", "OR\"C\""), strings with their
// inner quotes doubled, line references in decimal and remarks exactly as
// stored.
#pragma once

#include <string>
#include <string_view>

namespace lister {

struct LineText {
  std::string text;   // the statement text, without the line number
  std::string error;  // empty, or what stopped the listing of the line
};

// The bytes are the line's tokens without length byte and end mark. A line
// that cannot be read to its end is listed up to the fault.
LineText listTokens(std::string_view tokens);

}  // namespace lister
