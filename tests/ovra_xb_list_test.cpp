// Ovra's code-inside-XB form as Velmora's own lister reads it: the program's
// one visible line, and nothing the lister finds damaged.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

using OvraXbList = ScratchTest;

TEST_F(OvraXbList, ListsTheLoadAndLinkLine) {
  write("hello.a99",
        "       DEF  HELLO\n"
        "HELLO  LI   R0,>1234\n"
        "       MOV  R0,@BUF\n"
        "       B    *R11\n"
        "BUF    BSS  300\n"
        "       END  HELLO\n");
  auto assembled = runProgram("ovra", {"-I", path("hello.a99"), "-F", "xb", "-R"});
  ASSERT_EQ(assembled.status, 0) << assembled.out << assembled.err;
  auto listed = runProgram("velmora-cli", {"list", path("helloX")});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.err, "");
  // The entry is named HELLO and the branch to the code sits at >FFE4 (255, 228).
  EXPECT_EQ(listed.out,
            "1 CALL INIT :: CALL LOAD(16376,72,69,76,76,79,32,255,228):: CALL LOAD(8196,63,248):: "
            "CALL LINK(\"HELLO\")\n");
}
