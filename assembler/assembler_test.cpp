// The driver in-process: the stops that cannot be provoked from outside.
#include "assembler.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>

#include "test_support.h"

namespace ovra {
namespace {

TEST(OvraRunOvra, OutOfMemoryForASymbolEndsWithCode5) {
  testing::Scratch s;
  s.write("a.a99", "L      NOP\n       END\n");
  std::ostringstream out, err;
  RunHooks hooks;
  hooks.makeSymbol = []() -> std::unique_ptr<Symbol> { throw std::bad_alloc(); };
  std::vector<std::string> args = {"-I" + (s / "a.a99").string()};
  EXPECT_EQ(runOvra(args, (s / "ovra").string(), out, err, hooks), kResultMemory);
  EXPECT_EQ(out.str(), "*Ovra Cross Assembler v3.3/a\n\n PASS 1 ERRORS\n*****  FATAL CAN'T GET MEMORY - 0001\n");
}

}  // namespace
}  // namespace ovra
