// "Find" and "Find Next": forward search from FINDPOS over the text of a view
// or over the cells of the Variables grid, starting over at the beginning
// after a search that found nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ufind {

// Where the next search starts: a 1-based character position in the text,
// or a cell number on the Variables grid. "Find" sets it to 1.
extern int32_t FINDPOS;

// Resets FINDPOS to 1, as "Find" does before opening its dialog.
void startFind();

struct TextMatch {
  bool found = false;
  size_t start = 0;   // 1-based position of the first character found
  size_t length = 0;  // characters to select
};

// Searches `text` (the view's whole text, line breaks counted) for `search`
// from FINDPOS; letter case ignored unless `matchCase`. Found at i: FINDPOS
// becomes i + 1. Not found (an empty search text never is): FINDPOS becomes 1.
TextMatch findInText(std::string_view text, std::string_view search, bool matchCase);

// The Variables grid as the search sees it: every row, the title row first,
// four cells each (the fixed column included).
using GridRow = std::array<std::string, 4>;

struct CellMatch {
  bool found = false;
  size_t row = 0;
  size_t col = 0;
};

// Searches the cells from cell number FINDPOS (cell k is column k mod 4 of row
// k div 4) for the first one that contains `search`, letter case always
// ignored. Found: that cell becomes current and FINDPOS its number + 1; none
// up to the last cell: FINDPOS becomes 1.
CellMatch findInGrid(const std::vector<GridRow>& rows, std::string_view search);

}  // namespace ufind
