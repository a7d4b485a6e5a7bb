// Fold levels of SXB source lines: BEGIN/END, SUB/SUBEND, REPEAT/UNTIL,
// WHILE/WEND/ENDWHILE and CASE/ENDCASE blocks, and runs of "//" comment
// lines, fold.
#pragma once

#include <string>
#include <vector>

namespace ufolding {

constexpr int kLevelBase = 0x400;    // the editor's base fold level
constexpr int kHeaderFlag = 0x2000;  // the line starts a fold

// One level per line, with kHeaderFlag on the lines that start a fold.
std::vector<int> foldLevels(const std::vector<std::string>& lines);

}  // namespace ufolding
