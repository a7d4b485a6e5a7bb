// A screen read back from code that draws one: CALL CLEAR, CALL HCHAR and
// CALL VCHAR with number arguments, DISPLAY AT with string constants and
// CHR$, CALL COLOR and CALL SCREEN, and DATA lines holding either groups of
// row, column, code and count (as the DATA form writes them) or rows of 32
// codes. The text may be SXB or numbered XB; a PROGRAM or MERGE file is
// listed first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screens/screen.h"

namespace screens {

struct ScreenImport {
  Screen screen;
  int statements = 0;               // drawing statements and DATA groups used
  std::vector<std::string> notes;   // what was skipped, and why
  bool found() const { return statements > 0; }
};

ScreenImport importScreenText(std::string_view text, const std::string& name);

// Lists the program file with the lister, then imports its text. A file that
// is no program gives no statements and a note saying why.
ScreenImport importProgramFile(const std::string& path, const std::string& name);

}  // namespace screens
