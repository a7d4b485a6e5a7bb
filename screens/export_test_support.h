// Test support: fixture screens, and the whole road of an exported routine
// through the translator, the tokenizer and the lister into the model TI.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/fileutil.h"
#include "lister/lister.h"
#include "screens/export.h"
#include "screens/model_ti_test_support.h"
#include "tests/scratch.h"
#include "tokenizer/utokenize.h"
#include "translator/usxb2xb.h"

namespace screens::test {

inline void text(Screen& s, int row, int col, const std::string& t) {
  for (size_t i = 0; i < t.size(); ++i) s.set(row, col + static_cast<int>(i), static_cast<uint8_t>(t[i]));
}

// A title screen with a frame in the edge columns, text with a quote, lines
// across and down, a filled block and codes no CALL CHAR reaches.
inline Screen titleScreen() {
  Screen s = Screen::blank("TITLE");
  for (int c = 0; c < 32; ++c) {
    s.set(0, c, 128);
    s.set(23, c, 128);
  }
  for (int r = 0; r < 24; ++r) {
    s.set(r, 0, 129);
    s.set(r, 31, 129);
  }
  text(s, 3, 8, "\"STAR\" CATCHER!");
  for (int r = 6; r < 20; ++r) s.set(r, 15, 130);
  for (int r = 8; r < 12; ++r)
    for (int c = 3; c < 10; ++c) s.set(r, c, 131);
  for (int c = 2; c < 30; ++c) s.set(21, c, static_cast<uint8_t>(c % 2 ? 127 + c : 65 + c));  // many CHR$
  for (int c = 4; c < 28; ++c) s.set(22, c, c < 12 ? 34 : c < 20 ? 140 : 66);  // RPT$ of a quote, CHR$, a letter
  s.set(12, 20, 5);
  s.set(13, 21, 200);
  s.set(14, 22, 150);
  s.colors[12] = {16, 5};  // codes 128-135
  s.colors[0] = {2, 1};
  s.screenColor = 2;
  return s;
}

// Grass everywhere with a few letters: filling first saves calls.
inline Screen grassScreen() {
  Screen s = Screen::blank("GRASS");
  s.cells.assign(kTiCells, 136);
  text(s, 10, 12, "HELLO");
  s.set(0, 0, 32);
  return s;
}

// A map larger than the screen, with something in every window.
inline Screen mapScreen() {
  Screen s = Screen::blank("LEVEL1", 70, 40);
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 70; ++c)
      if ((r * 7 + c * 3) % 11 == 0) s.set(r, c, static_cast<uint8_t>(96 + (r + c) % 20));
  return s;
}

struct ToolRun {
  std::vector<std::string> errors;  // level-0 messages of the translator and the tokenizer
  std::string listing;              // LIST text of the PROGRAM file
  int32_t size = -1;                // tokenizer's program size
};

// Translates an SXB program, tokenizes it into a PROGRAM file and lists that file.
class ToolChainTest : public ScratchTest {
 protected:
  ToolRun build(const std::string& sxb) {
    ToolRun run;
    const auto log = [&](int32_t level, const std::string& m) {
      if (level == 0) run.errors.push_back(m);
    };
    write("prog.sxb", sxb);
    usxb2xb::SXBTOXB(path("prog.sxb"), path("prog.xb"), 100, 10, 20000, 30000, log, "", "", "");
    if (!run.errors.empty()) return run;
    if (utokenize::TOKENIZE(path("prog.xb"), path("prog.prg"), "", "", log, "") != 0) {
      run.errors.push_back("tokenizer failed");
      return run;
    }
    run.size = utokenize::STATREC.Size;
    const lister::Listing listing = lister::listProgramPath(path("prog.prg"));
    run.errors.insert(run.errors.end(), listing.errors.begin(), listing.errors.end());
    run.listing = listing.text;
    return run;
  }

  // The routine called from a two-line main program.
  static std::string callerOf(const Export& e, RoutineKind kind, const std::string& name) {
    return std::string(kind == RoutineKind::Sub ? "  CALL " : "  GOSUB ") + name + "\n  END\n" + e.sxb;
  }
};

}  // namespace screens::test
