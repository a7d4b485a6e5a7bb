// The SXB source line a build message is about. The translator says which
// source line it is working on while it logs; the tokenizer names XB line
// numbers ("Error: Line 120 too long.", "... in <120 GOTO X>"), which lead
// back to the source through the last translation's line map.
#pragma once

#include <cstdint>
#include <string_view>

namespace umessagesource {

// The source line of a message being logged now, or 0 when it names none
// (or an XB line the last translation did not write from the source).
int32_t sourceLineOf(std::string_view message);

// The source line the last translation wrote XB line `xbLine` from, or 0.
int32_t sourceLineOfXbLine(int32_t xbLine);

// The XB line number a tokenizer message names, or 0.
int32_t xbLineOf(std::string_view message);

}  // namespace umessagesource
