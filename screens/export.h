// A screen (or the 32 x 24 window of a map) as SXB code that draws it, in
// one of three forms, as a labelled GOSUB routine or as a SUB:
//   - CALL HCHAR / CALL VCHAR runs, the fewest calls;
//   - DATA lines of row, column, code and count read by a loop that calls HCHAR;
//   - DISPLAY AT strings for columns 3-30, HCHAR for what DISPLAY AT cannot show.
// Every routine starts with CALL CLEAR, so it draws the same screen whatever
// was shown before. On request it also defines the characters the screen
// shows (CALL CHAR) and colours the colour sets it uses (CALL COLOR, CALL SCREEN).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/screen.h"

namespace screens {

enum class ExportForm { HChar, Data, Display };
enum class RoutineKind { Gosub, Sub };

// "hchar", "data", "display" and back; nullopt/empty for anything else.
const char* formName(ExportForm form);
bool parseForm(const std::string& text, ExportForm& form);

struct ExportOptions {
  ExportForm form = ExportForm::HChar;
  RoutineKind kind = RoutineKind::Gosub;
  std::string name;     // label or SUB name; empty: made from the screen's name
  int row = 1;          // top left cell of the window, from 1
  int col = 1;
  bool withChars = false;   // CALL CHAR lines from this character set of the model
  int charSet = 0;
  bool withColors = false;  // CALL SCREEN and CALL COLOR lines where they differ from XB's start-up
};

struct Export {
  std::string sxb;                    // the routine, lines ending in "\n"; empty on an error
  std::string error;                  // why there is no routine (a name XB cannot take, a bad window)
  std::vector<std::string> warnings;  // what XB cannot show as drawn
  int32_t tokenSize = -1;             // bytes the routine takes in a tokenized program; -1 unknown
  bool ok() const { return error.empty(); }
};

// The label or SUB name the export uses when none is given: the screen's
// name in upper case with anything but letters and digits made "_", "DRAW"
// in front when it does not start with a letter.
std::string defaultRoutineName(const std::string& screenName);

Export exportScreen(const Screen& screen, const ExportOptions& options);

// A whole SXB program that shows the screen until a key is pressed: the
// routine with its colours (and characters when asked), called once.
Export exportProgram(const Screen& screen, ExportOptions options);

// Numbered XB text of an SXB text as this module writes it: labels on lines
// of their own or in front of a statement, references after GOSUB, RESTORE
// and THEN. Lines from 100 in steps of 10. For the size of a routine without
// running the translator (whose last-build state the window keeps).
std::string numberRoutine(const std::string& sxb);

}  // namespace screens
