// The checks that join lines: jumps and RESTOREs to lines that exist, CALLs
// of subprograms that exist, with as many arguments as the SUB has.
#pragma once

#include <vector>

#include "xbcheck/facts.h"
#include "xbcheck/message.h"
#include "xbcheck/program.h"

namespace xbcheck {

void crossLineChecks(const ProgramFacts& facts, const std::vector<ProgramLine>& lines,
                     std::vector<Message>& messages);

}  // namespace xbcheck
