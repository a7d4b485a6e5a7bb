// The source line a log message is about: messages of the translator and
// the tokenizer name it as "... in line N ..." or "line N: ...".
#pragma once

#include <optional>
#include <string_view>

namespace ulognav {

// The line (counted from 1) a message names, or nothing.
std::optional<int> sourceLineOf(std::string_view message);

}  // namespace ulognav
