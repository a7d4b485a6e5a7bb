// The source line a log message is about: messages of the translator and
// the tokenizer name it as "... in line N ..." or "line N: ...".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace ulognav {

// The line (counted from 1) a message names, or nothing.
std::optional<int> sourceLineOf(std::string_view message);

// Next problem (F8): the first of `problemLines` (in any order, repeats
// allowed) after the caret's line, else the first one (around the end).
// Previous problem (Shift+F8): the last one before the caret's line, else
// the last one. Nothing when there are no lines.
std::optional<int> problemLineFrom(const std::vector<int>& problemLines, int caretLine, bool forward);

}  // namespace ulognav
