// The XB check: numbered Extended BASIC (or TI BASIC) text in, the TI's own
// messages out, for everything the TI would report on typing the lines, when
// RUN starts, or when a line runs, as far as the text alone tells. No files.
#pragma once

#include <string_view>
#include <vector>

#include "xbcheck/message.h"

namespace xbcheck {

struct Options {
  Dialect dialect = Dialect::ExtendedBasic;
};

// The messages for `text`, by line.
std::vector<Message> check(std::string_view text, const Options& options = {});

// True when any message is an error.
bool hasErrors(const std::vector<Message>& messages);

}  // namespace xbcheck
