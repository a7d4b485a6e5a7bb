// Expressions of a single term: the common operands have paths of their own,
// which must give what the general reader gives.
#include "expr.h"

#include <gtest/gtest.h>

#include <sstream>

#include "context.h"

namespace ovra {
namespace {

// Each case evaluates one operand text against the symbols defined below, then checks the return
// code, every field of the result and the errors queued on the assembler.
TEST(OvraEvaluate, SingleTerms) {
  std::ostringstream console, errorOut;
  Assembler a(console, errorOut);
  // Puts a symbol straight into the assembler's table with the given flags, value and segment, so
  // that no source has to be assembled first.
  auto define = [&](const char* name, uint8_t flags, uint16_t value, int16_t segment) {
    Symbol* s = a.enterSymbol(name);
    s->flags = flags;
    s->value = value;
    s->segment = segment;
  };
  define("LABEL", kDefined | kRelocatable, 0x0124, kSegProgram);
  define("EQUATE", kDefined | kEquate, 0xBEEF, kNoSegment);
  define("DATAL", kDefined | kRelocatable, 0x0010, kSegData);
  define("EXT", kExternal, 0x0042, kSegProgram);
  // A symbol flagged as a DXOP is expected to be refused as an operand with a syntax error.
  define("SVC", kDxop | kDefined, 3, kNoSegment);
  define("LATER", 0, 0, kNoSegment);  // named, not yet defined

  // The expected outcome of one text: the return code, the result's fields, and the error codes
  // queued, in order; by this table NOWHERE queues a truncation error before the undefined one,
  // and NOPE does not.
  struct Case {
    const char* text;
    int rc;
    uint16_t value;
    int segment;
    bool reloc, external, forward;
    std::vector<int> queued;
  } cases[] = {
      {"0", 0, 0, kNoSegment, false, false, false, {}},
      {"00012", 0, 12, kNoSegment, false, false, false, {}},
      {"65535", 0, 0xFFFF, kNoSegment, false, false, false, {}},
      {"70000", 0, 70000 & 0xFFFF, kNoSegment, false, false, false, {}},
      {"99999999", 0, 99999999 & 0xFFFF, kNoSegment, false, false, false, {}},
      {">0", 0, 0, kNoSegment, false, false, false, {}},
      {">abcD", 0, 0xABCD, kNoSegment, false, false, false, {}},
      {">12345", 0, 0x2345, kNoSegment, false, false, false, {}},
      {">", kErrSyntax, 0, kNoSegment, false, false, false, {kErrSyntax}},
      {">G", kErrSyntax, 0, kNoSegment, false, false, false, {kErrSyntax}},
      {"LABEL", 0, 0x0124, kSegProgram, true, false, false, {}},
      {"EQUATE", 0, 0xBEEF, kNoSegment, false, false, false, {}},
      {"DATAL", 0, 0x0010, kSegData, true, false, false, {}},
      {"EXT", 0, 0x0042, kSegProgram, false, true, false, {}},
      {"SVC", kErrSyntax, 0, kNoSegment, false, false, false, {kErrSyntax}},
      {"LATER", kErrForward, 0, kNoSegment, false, false, true, {kErrForward}},
      {"NOWHERE", kErrUndefined, 0, kNoSegment, false, false, true, {kErrTruncation, kErrUndefined}},
      {"NOPE", kErrUndefined, 0, kNoSegment, false, false, true, {kErrUndefined}},
      {"LABEL+1", 0, 0x0125, kSegProgram, true, false, false, {}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the queued list compared at the end holds only this text's
    // errors.
    a.errors.clear();
    ExprResult r;
    // Decimal and > hexadecimal numbers keep their low 16 bits: 70000 gives 70000 - 65536 = 4464,
    // and >12345 gives >2345.
    EXPECT_EQ(evaluate(a, c.text, r), c.rc) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.segment, c.segment) << c.text;
    EXPECT_EQ(r.reloc, c.reloc) << c.text;
    EXPECT_EQ(r.external, c.external) << c.text;
    EXPECT_EQ(r.forward, c.forward) << c.text;
    // An external result must carry its symbol, and any other result none.
    EXPECT_EQ(r.externalSymbol != nullptr, c.external) << c.text;
    EXPECT_EQ(a.errors.queued(), c.queued) << c.text;
  }
}

}  // namespace
}  // namespace ovra
