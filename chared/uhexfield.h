// What the hex definition field makes of typed or pasted text: a bare run of
// hex digits, a whole CALL CHAR statement (only the text after the code
// counts) or a DATA line (the word DATA is dropped).
#pragma once

#include <string>
#include <string_view>

namespace uhexfield {

// Position (1-based) of `pattern` in `line`, letter case ignored, not counting
// text inside double quotes or after a "//" or "!" comment; always 0 when the
// line is a DATA statement. (The same rule the SXB translator searches with;
// the character editor does not link the translator, so it keeps its own.)
size_t posUnquoted(std::string_view pattern, std::string_view line);

// The field text reduced to exactly `digitCount` upper-case hex digits,
// filled with zeros: from a CALL CHAR statement only the part from the first
// comma after "CALL CHAR" counts (at most 256 characters), every "DATA" is
// removed, and everything that is not a hex digit is dropped.
std::string extractHexDigits(std::string_view fieldText, size_t digitCount);

}  // namespace uhexfield
