#include "shell/editing/ufind.h"

#include <limits>

#include "common/strutil.h"

namespace ufind {

int32_t FINDPOS = 1;

namespace {

// FINDPOS as a start position; a value below 1 counts as the beginning.
size_t startPosition() {
  return FINDPOS < 1 ? 1 : static_cast<size_t>(FINDPOS);
}

// The next start, kept inside FINDPOS's 32-bit range: a text or grid longer
// than that starts over rather than wrapping to a negative position.
int32_t nextFindPos(size_t found) {
  if (found >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 1;
  return static_cast<int32_t>(found + 1);
}

}  // namespace

void startFind() {
  FINDPOS = 1;
}

TextMatch findInText(std::string_view text, std::string_view search, bool matchCase) {
  size_t at = 0;
  if (!search.empty()) {
    at = matchCase ? strutil::pos(search, text, startPosition())
                   : strutil::pos(strutil::upper(search), strutil::upper(text), startPosition());
  }
  if (at == 0) {
    FINDPOS = 1;
    return {};
  }
  FINDPOS = nextFindPos(at);
  return {true, at, search.size()};
}

CellMatch findInGrid(const std::vector<GridRow>& rows, std::string_view search) {
  if (!search.empty()) {
    const std::string pattern = strutil::upper(search);
    const size_t cells = rows.size() * 4;
    for (size_t k = startPosition(); k < cells; ++k) {
      const std::string& cell = rows[k / 4][k % 4];
      if (strutil::pos(pattern, strutil::upper(cell)) > 0) {
        FINDPOS = nextFindPos(k);
        return {true, k / 4, k % 4};
      }
    }
  }
  FINDPOS = 1;
  return {};
}

}  // namespace ufind
