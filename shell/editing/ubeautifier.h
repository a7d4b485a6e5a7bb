// Uppercase Beautifier: writes XB keywords and the standard CALL names of a
// SXB source in capitals, leaving strings, comments and DATA items alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/logproc.h"

namespace ubeautifier {

// Asked (title "Confirmation", buttons Yes and No) before anything changes;
// No ends the command.
inline constexpr const char* kConfirmTitle = "Confirmation";
inline constexpr const char* kConfirmText =
    "Do you want to change all Keywords and standard CALLs to uppercase?";

// Room of the word list: words and characters per word.
constexpr size_t kMaxWords = 150;
constexpr size_t kMaxWordLength = 14;

// The 133 words, in their order: the tokenizer's 93 keywords, then the CALL
// names and the SXB words (HCHAR twice).
const std::vector<std::string>& WORDLIST();

// True when the upper-case `word` is one of the list's words.
bool isListWord(std::string_view word);

// One line rewritten: every run of letters outside strings and comments whose
// upper-case form is a list word is written in upper case. Logs the words it
// looks at (level 5) through `log` when given.
std::string beautifyLine(std::string_view line, const TLOGPROC* log = nullptr);

// The whole command after the confirmation: logs the word list, then rewrites
// every line with the "before : " and "after  : " log lines (level 5).
void beautifyLines(std::vector<std::string>& lines, const TLOGPROC* log = nullptr);

}  // namespace ubeautifier
