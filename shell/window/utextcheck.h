// Finds the characters of a source text that the TI cannot show: control
// characters other than line ends and tabs, and everything above 126. A text
// in UTF-8 with multi-byte characters counts each such character once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utextcheck {

struct ForeignChars {
  size_t count = 0;
  size_t firstLine = 0;  // counted from 1; 0 when count is 0
  bool utf8 = false;     // the text is UTF-8 with multi-byte characters
};

ForeignChars findForeignChars(std::string_view bytes);

// "File X holds N characters the TI cannot show (UTF-8 text), the first in
// line L." or empty when there are none.
std::string foreignCharsMessage(const std::string& path, const ForeignChars& found);

}  // namespace utextcheck
