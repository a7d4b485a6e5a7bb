// What the TI's pre-scan finds when RUN starts: SUB/SUBEND structure, the
// statements allowed after the first subprogram, FOR/NEXT pairing and
// OPTION BASE.
#pragma once

#include <vector>

#include "xbcheck/facts.h"
#include "xbcheck/message.h"
#include "xbcheck/program.h"

namespace xbcheck {

void prescanChecks(const ProgramFacts& facts, const std::vector<ProgramLine>& lines, Dialect dialect,
                   std::vector<Message>& messages);

}  // namespace xbcheck
