// The bytes XB text takes once tokenized, measured with the tokenizer's
// conversion. The tokenizer keeps its tables at module level (the window
// shows the last build's variables from them), so they are put back after.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace screens {

// Program size of the numbered XB text (tokens, line ends and the line
// table), or -1 with the reason in `error` when it cannot be tokenized.
int32_t tokenizedSize(std::string_view xbText, std::string* error = nullptr);

}  // namespace screens
