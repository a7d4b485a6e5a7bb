// Line-wise editing commands of the Edit menu: Toggle Comment, Replace
// Identifier, the replace of the XB view, the confirmation of a replace-all
// in the SXB editor and the hidden Special Function.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/logproc.h"

namespace ueditlines {

// "//" in front of a line whose text (leading blanks skipped) does not begin
// with "//"; otherwise the first "//" of the line removed.
std::string toggleCommentLine(std::string_view line);

// Toggles every line from `firstLine` to `lastLine` (0-based, both included,
// clipped to the lines present) on its own. The window passes the selection's
// first and last line, or the caret line twice.
void toggleComment(std::vector<std::string>& lines, size_t firstLine, size_t lastLine);

// Replace Identifier: every line passes through REPLACEIDENT(name, replacement),
// so the name changes only as a whole identifier outside strings and comments.
// An empty name changes nothing.
void replaceIdentifier(std::vector<std::string>& lines, std::string_view name, std::string_view replacement,
                       const TLOGPROC* log = nullptr);

// Items of the "Replace " list: the variable names of the Variables grid,
// sorted with letter case ignored (duplicates kept, as the grid has them).
std::vector<std::string> repIdentItems(std::vector<std::string> variableNames);

// Replace in the XB view: in every line the first occurrence of `search`, or
// every one when `replaceAll` is set, ignoring letter case unless `matchCase`.
// An empty search text changes nothing. Returns the number of replacements.
size_t replaceInXbLines(std::vector<std::string>& lines, std::string_view search,
                        std::string_view replacement, bool replaceAll, bool matchCase);

// Replace in the SXB editor: a replace-all whose replacement is empty after
// trimming is confirmed first (title "Confirmation", buttons Yes and No; No
// ends the command). Returns the question to ask, or nothing to ask.
inline constexpr const char* kConfirmTitle = "Confirmation";
std::optional<std::string> replaceAllQuestion(std::string_view search, std::string_view replacement,
                                              bool replaceAll);

// Special Function: logs "FOR IN " + line at level 4 for every line.
void specialFunction(const std::vector<std::string>& lines, const TLOGPROC& log);

}  // namespace ueditlines
