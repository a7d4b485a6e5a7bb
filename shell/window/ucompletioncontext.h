// Which completion entries fit the place being typed at: after CALL the
// subprograms, after GOTO, GOSUB, THEN or ELSE the program's labels, at the
// start of a statement keywords, variables and subprograms (which get their
// CALL when inserted), and elsewhere keywords and variables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ucompletioncontext {

enum class Place { Call, Label, Statement, Other };

// The place of a word that starts at byte `wordStart` of `line`: decided by
// the word before it.
Place placeOf(std::string_view line, size_t wordStart);

// The entries of the list (with their " - call", " - label" and
// " - variable" kinds) that fit `place` and start with `prefix`, letter case
// ignored, in their order.
std::vector<std::string> entriesFor(const std::vector<std::string>& entries, Place place,
                                    std::string_view prefix);

}  // namespace ucompletioncontext
