// Where the translator gets character patterns from: the one character-set
// model of the program, as the Char tab and the project file left it.
#include "chared/uticharset.h"
#include "translator/usxb2xb_state.h"

namespace usxb2xb {

std::string charPlaceholderPattern(const std::string& placeholder) { return uTICharset::GetChar(placeholder); }

std::string definedCharPattern(int set, int code) { return uTICharset::GetCharIfDefined(set, code); }

}  // namespace usxb2xb
