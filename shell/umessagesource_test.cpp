/*
 * Translates a small source, then checks that tokenizer and check messages naming an XB line lead
 * back to the SXB line it was written from, and that while translating, the translator's own
 * current line wins.
 */
#include "shell/umessagesource.h"

#include <gtest/gtest.h>

#include "tests/scratch.h"
#include "translator/usxb2xb.h"

using MessageSource = ScratchTest;

TEST_F(MessageSource, TokenizerMessagesLeadBackToTheSourceLine) {
  // XB 100 comes from source line 2, XB 110 from source line 5.
  const std::string sxb = write("game.sxb", "// a game\nPRINT 1\n\n// next\nPRINT 2\n");
  int32_t seenDuring = -1;
  usxb2xb::SXBTOXB(
      sxb, path("game.xb"), 100, 10, 20000, 30000,
      [&](int32_t, const std::string& m) {
        if (m.find("PRINT 2") != std::string::npos && seenDuring < 0)
          seenDuring = umessagesource::sourceLineOf(m);
      },
      "", "", "");
  const struct {
    const char* message;
    int32_t line;
  } cases[] = {
      {"Error: Line 110 too long.", 5},
      {"Error atomizing line 100.", 2},
      {"ERROR: Unresolved Label in <110 GOTO X :: PRINT>", 5},
      {"Line 100is strange [PRINT]", 2},
      {"Error: Line 120 too long.", 0},  // not written by the translation
      {"Writing PROGRAM-File game", 0},
      // The check's messages quote the statement after the line number.
      {"ERROR: SYNTAX ERROR in line 110 (SXB line 5): PRINT \"Line 100\"", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(umessagesource::sourceLineOf(c.message), c.line) << c.message;
  EXPECT_EQ(seenDuring, 5) << "while translating, the translator's own line counts";
}
