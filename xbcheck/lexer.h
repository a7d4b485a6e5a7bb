// The words of one program line as the TI's tokenizer splits them: keywords
// (by the tokenizer's own table), names, numbers, strings, and the rest of a
// DATA or IMAGE line. Remarks end the words. Also what the TI notices while
// the line is typed: quotes, name lengths, the stored length.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace xbcheck {

enum class TokKind : uint8_t { Keyword, Name, Number, String, Rest };

struct Token {
  TokKind kind = TokKind::Keyword;
  uint8_t code = 0;        // keyword token byte (0x82 for "::")
  bool odd = false;        // a name with a character no name may hold
  std::string_view text;   // as written (a string without its quotes)
  uint32_t pos = 0;        // offset in the line text
  uint32_t end = 0;        // offset after the token
};

// Keyword bytes the checker refers to, beside those of the tokenizer.
namespace tok {
constexpr uint8_t Else = 0x81, DoubleColon = 0x82, If = 0x84, Go = 0x85, Goto = 0x86, Gosub = 0x87,
                  Return = 0x88, Def = 0x89, Dim = 0x8A, End = 0x8B, For = 0x8C, Let = 0x8D, Break = 0x8E,
                  Unbreak = 0x8F, Trace = 0x90, Untrace = 0x91, Input = 0x92, Data = 0x93, Restore = 0x94,
                  Randomize = 0x95, Next = 0x96, Read = 0x97, Stop = 0x98, Delete = 0x99, Rem = 0x9A, Print = 0x9C,
                  On = 0x9B, Call = 0x9D, Option = 0x9E, Open = 0x9F, Close = 0xA0, Sub = 0xA1,
                  Display = 0xA2, Image = 0xA3, Accept = 0xA4, Error = 0xA5, Warning = 0xA6, Subexit = 0xA7,
                  Subend = 0xA8, Run = 0xA9, Linput = 0xAA, Or = 0xBA, Xor = 0xBC, And = 0xBB, Not = 0xBD,
                  Then = 0xB0, To = 0xB1, Step = 0xB2, Comma = 0xB3, Semicolon = 0xB4, Colon = 0xB5,
                  RParen = 0xB6, LParen = 0xB7, Amp = 0xB8, Equals = 0xBE, Less = 0xBF, Greater = 0xC0,
                  Plus = 0xC1, Minus = 0xC2, Times = 0xC3, Divide = 0xC4, Power = 0xC5, Rec = 0xDE,
                  Pi = 0xDD, Rnd = 0xD7, All = 0xEC, At = 0xF0, Base = 0xF1, Variable = 0xF3,
                  Relative = 0xF4, Internal = 0xF5, Sequential = 0xF6, Output = 0xF7, Update = 0xF8,
                  Append = 0xF9, Fixed = 0xFA, Permanent = 0xFB, Tab = 0xFC, Hash = 0xFD, Validate = 0xFE,
                  Using = 0xED, Beep = 0xEE, Erase = 0xEF, Size = 0xEB, Ualpha = 0xEA, Digit = 0xE9,
                  Numeric = 0xE8, Alpha = 0xE7;
}

struct LexedLine {
  std::vector<Token> tokens;
  bool unmatchedQuote = false;
  std::string_view longName;  // the first name of more than 15 characters
  uint32_t tokenBytes = 0;    // what the line takes stored (estimate of the tokenizer's bytes)
};

// Splits `text` (the line after its number) into `out`, reusing its storage.
// TI BASIC has neither "::" nor "!" remarks.
void lexLine(std::string_view text, bool tiBasic, LexedLine& out);

}  // namespace xbcheck
