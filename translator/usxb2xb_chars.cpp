// Where the translator gets character patterns from. Until the character-set
// model is linked in, placeholders expand to empty strings and AUTOCHAR has
// no characters to define.
#include "translator/usxb2xb_state.h"

namespace usxb2xb {

std::string charPlaceholderPattern(const std::string&) { return {}; }

std::string definedCharPattern(int, int) { return {}; }

}  // namespace usxb2xb
