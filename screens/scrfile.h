// The ".scr" file: every screen of a project as plain text that diffs well.
//
//   # Velmora screens 1
//   colors 2 1 2 1 ...     16 pairs of TI colours 1..16, foreground then background
//   screen-color 8
//   screen TITLE 32 24
//   2020202041424320...    one line per row: two hex digits per cell
//
// "colors" and "screen-color" apply to the screens after them (XB's start-up
// colours before the first). Lines starting with "#" are comments, blank lines
// are skipped, hex digits may be in either case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screens/screen.h"

namespace screens {

struct ScrParse {
  std::vector<Screen> screens;
  std::string error;  // empty when the whole text was read
  int errorLine = 0;  // the line the error is about, from 1
  bool ok() const { return error.empty(); }
};

// Reads the text; on an error `screens` holds nothing (a half-read file is
// not a file to edit and save back).
ScrParse parseScr(std::string_view text);

// The text of the file: the header, then every screen with the "colors" and
// "screen-color" lines written where they change (and before the first).
std::string renderScr(const std::vector<Screen>& screens);

struct ScrLoad {
  bool missing = false;  // no such file: an empty list, nothing wrong
  std::vector<Screen> screens;
  std::string error;  // "NAME.scr, line 5: ..." or why the file cannot be read
  bool ok() const { return error.empty(); }
};
ScrLoad loadScrFile(const std::string& path);

// Writes atomically (the old file stays whole when writing fails); a file
// that holds these bytes already is left alone. False with the reason in
// `error`.
bool saveScrFile(const std::string& path, const std::vector<Screen>& screens, std::string& error);

}  // namespace screens
