// The places in an XB statement that name a line to jump to: after GOTO,
// GOSUB, THEN, ELSE, RESTORE, RUN, BREAK, UNBREAK, USING and ERROR, and the
// lists of ON ... GOTO / GOSUB. The translator checks each name found there
// against its labels.
#pragma once

#include <string>
#include <vector>

namespace usxb2xb {

struct JumpTarget {
  std::string Name;    // upper case
  bool Gosub = false;  // GOSUB: the line is called and returns, not entered
  bool Goto = false;   // GOTO, THEN, ELSE: control continues at the line
};

// Every name used as a line reference in `text`. Line numbers, variables
// (THEN X=1), string expressions (RUN A$, USING "##") and statements
// (THEN PRINT, ON ERROR STOP) are no references; strings, comments, REM,
// DATA and IMAGE text are not looked at.
std::vector<JumpTarget> jumpTargets(const std::string& text);

}  // namespace usxb2xb
