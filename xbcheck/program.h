// The numbered lines of an XB text, as the checks see them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace xbcheck {

struct ProgramLine {
  int32_t number = 0;
  std::string_view text;  // the statements after the number
};

// The numbered lines of `text` in order; lines without a number (blank lines,
// stray text) are left out, as the tokenizer leaves them out.
void readLines(std::string_view text, std::vector<ProgramLine>& out);

}  // namespace xbcheck
