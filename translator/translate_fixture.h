// Test support: runs a translation of an SXB text in a scratch folder and
// keeps the XB lines and every log line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tests/scratch.h"
#include "translator/usxb2xb.h"

// One call of the log callback, with the level and message as given.
struct LogLine {
  int32_t level;
  std::string text;
};

struct Translation {
  std::vector<std::string> xb;
  std::vector<LogLine> log;

  // True when some logged line has exactly this level and text.
  bool logged(int32_t level, const std::string& text) const {
    for (const auto& l : log)
      if (l.level == level && l.text == text) return true;
    return false;
  }
  int count(int32_t level) const {
    int n = 0;
    for (const auto& l : log) n += l.level == level;
    return n;
  }
};

// The standard library path points into the scratch folder while a test runs and is set back to
// empty afterwards, so no test reads an installed library.
class TranslatorTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    usxb2xb::setStdLibPath(path("StdLib.xblib"));
  }
  void TearDown() override {
    usxb2xb::setStdLibPath("");
    ScratchTest::TearDown();
  }

  struct Params {
    // The defaults pass the numbering checks: both bases lie above the start line and the SUB base
    // above the GOSUB base.
    int32_t start = 100, inc = 10, gosub = 20000, sub = 30000;
    std::string options = "-debug";
    std::string pkg, userLib;
  };

  Translation translate(const std::string& source, const Params& p) {
    write("prog.sxb", source);
    Translation t;
    usxb2xb::SXBTOXB(path("prog.sxb"), path("prog.xb"), p.start, p.inc, p.gosub, p.sub,
                     [&](int32_t level, const std::string& m) { t.log.push_back({level, m}); }, p.pkg,
                     p.userLib, p.options);
    // A translation that wrote no XB file leaves xb empty rather than failing.
    t.xb = strutil::splitLines(fileutil::readFile(path("prog.xb")).value_or(""));
    return t;
  }
  Translation translate(const std::string& source) { return translate(source, Params{}); }
};
