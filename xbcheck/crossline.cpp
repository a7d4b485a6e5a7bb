/*
 * Checks what joins lines. Jump and RESTORE targets are looked up by binary search in the sorted
 * line numbers, and a missing one gives a warning. Each CALL is matched, ignoring case, with a
 * SUB: a different argument count is an error. An unknown name other than FILES is a warning.
 * Every message is appended with When::LineRuns.
 */
#include "xbcheck/crossline.h"

#include <algorithm>
#include <string>

#include "common/strutil.h"

namespace xbcheck {

void crossLineChecks(const ProgramFacts& facts, const std::vector<ProgramLine>& lines,
                     std::vector<Message>& messages) {
  std::vector<int32_t> numbers;
  numbers.reserve(lines.size());
  for (const ProgramLine& l : lines) numbers.push_back(l.number);
  // binary_search needs sorted numbers; the sort runs only when the lines are out of order.
  if (!std::is_sorted(numbers.begin(), numbers.end())) std::sort(numbers.begin(), numbers.end());
  // line is an index into lines, so the message carries that line's program number.
  const auto say = [&](uint32_t line, std::string_view statement, Severity severity, TiText text,
                       std::string detail) {
    messages.push_back(Message{lines[line].number, std::string(statement), severity, text, When::LineRuns,
                               std::move(detail)});
  };
  for (const JumpRef& j : facts.jumps) {
    if (std::binary_search(numbers.begin(), numbers.end(), j.target)) continue;
    say(j.line, j.statement, Severity::Warning, TiText::LineNotFound,
        "there is no line " + std::to_string(j.target) + (j.restore ? " (the TI may take the next DATA line)" : ""));
  }
  for (const CallRef& c : facts.calls) {
    const SubDecl* sub = nullptr;
    // When two SUBs share a name, the first one decides.
    for (const SubDecl& s : facts.subs)
      if (strutil::equalsNoCase(s.name, c.name)) {
        sub = &s;
        break;
      }
    if (sub) {
      // Only the count is compared: a SUB with 1 parameter called with 2 arguments gives an error.
      if (sub->params != c.args)
        say(c.line, c.statement, Severity::Error, TiText::IncorrectArgumentList,
            "SUB " + std::string(sub->name) + " takes " + std::to_string(sub->params) + " argument" +
                (sub->params == 1 ? "" : "s") + ", the CALL gives " + std::to_string(c.args));
      continue;
    }
    // The disk controller supplies FILES.
    if (strutil::equalsNoCase(c.name, "FILES")) continue;
    say(c.line, c.statement, Severity::Warning, TiText::SubprogramNotFound,
        "neither the TI nor the program has a subprogram " + strutil::upper(c.name));
  }
}

}  // namespace xbcheck
