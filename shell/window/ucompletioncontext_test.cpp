/*
 * Checks ucompletioncontext against small tables: where a word sits, judged by the text before it,
 * and which entries fit each place and prefix.
 */
#include "shell/window/ucompletioncontext.h"

#include <gtest/gtest.h>

using namespace ucompletioncontext;

TEST(CompletionContext, ThePlaceFollowsTheWordBefore) {
  // The cases cover lower case, extra spaces, GO TO and GO SUB spelt as two words, a lone SUB,
  // FOR…TO, RECALL, an empty line and "::" with and without spaces.
  const std::pair<const char*, Place> cases[] = {
      {"  CALL ", Place::Call},    {"  call  ", Place::Call},     {"IF A THEN ", Place::Label},
      {"GOTO ", Place::Label},     {"ON X GOSUB ", Place::Label}, {"GO TO ", Place::Label},
      {"GO SUB ", Place::Label},   {"ELSE ", Place::Label},       {"FOR I=1 TO ", Place::Other},
      {"SUB ", Place::Other},      {"  X=", Place::Other},        {"", Place::Statement},
      {"PRINT ", Place::Other},    {"RECALL ", Place::Other},     {"  ", Place::Statement},
      {"A=1::", Place::Statement}, {"A=1 :: ", Place::Statement},
  };
  for (const auto& [before, place] : cases) {
    // WORD is appended after the text so that wordStart is the text's length; placeOf reads only
    // what comes before it.
    const std::string line = std::string(before) + "WORD";
    EXPECT_EQ(placeOf(line, std::string(before).size()), place) << before;
  }
}

TEST(CompletionContext, EntriesFitThePlaceAndThePrefix) {
  const std::vector<std::string> entries = {"CLEAR - call", "CLOSE",           "COUNTER - variable",
                                            "CSUB - call",  "CLEANUP - label", "SPRITE( - call"};
  // "SPRITE( - call" is left out because it does not start with c.
  EXPECT_EQ(entriesFor(entries, Place::Call, "c"), (std::vector<std::string>{"CLEAR - call", "CSUB - call"}));
  // An empty prefix matches every entry of the place's kind.
  EXPECT_EQ(entriesFor(entries, Place::Label, ""), (std::vector<std::string>{"CLEANUP - label"}));
  EXPECT_EQ(entriesFor(entries, Place::Other, "C"),
            (std::vector<std::string>{"CLOSE", "COUNTER - variable"}));
  // At a statement start only labels are excluded, so calls appear next to keywords and variables.
  EXPECT_EQ(entriesFor(entries, Place::Statement, "C"),
            (std::vector<std::string>{"CLEAR - call", "CLOSE", "COUNTER - variable", "CSUB - call"}));
  EXPECT_TRUE(entriesFor(entries, Place::Call, "X").empty());
}
