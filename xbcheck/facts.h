// What the statement parser learns about a program for the checks that look
// at more than one line: jumps, CALLs, SUBs and the statements the pre-scan
// pairs up. Texts point into the program text being checked.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace xbcheck {

// A line number a statement refers to.
struct JumpRef {
  int32_t target = 0;
  bool restore = false;  // RESTORE n: the TI may take the next line with DATA
  uint32_t line = 0;     // index of the program line
  std::string_view statement;
};

struct CallRef {
  std::string_view name;
  int32_t args = 0;
  uint32_t line = 0;
  std::string_view statement;
};

struct SubDecl {
  std::string_view name;
  int32_t params = 0;
  uint32_t line = 0;
};

// The statements the pre-scan cares about, in program order.
enum class Shape : uint8_t { For, Next, Sub, Subend, Subexit, End, OptionBase, Dim, Other };

struct Event {
  Shape shape = Shape::Other;
  bool conditional = false;  // after THEN or ELSE
  std::string_view name;     // FOR/NEXT variable, SUB name
  int32_t value = -1;        // OPTION BASE value (-1: not a constant)
  uint32_t line = 0;
  std::string_view statement;
};

struct ProgramFacts {
  std::vector<JumpRef> jumps;
  std::vector<CallRef> calls;
  std::vector<SubDecl> subs;
  std::vector<Event> events;
  void clear() {
    jumps.clear();
    calls.clear();
    subs.clear();
    events.clear();
  }
};

}  // namespace xbcheck
