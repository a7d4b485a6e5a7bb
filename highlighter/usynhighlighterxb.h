// The XB/SXB syntax scanner behind the source editor's colouring: splits one
// line into comment, identifier, keyword, number, space, string, symbol and
// unknown tokens. Lines are scanned on their own; nothing carries over from
// one line to the next, so the editor may rescan any line at any time.
//
// Use either the step-by-step scanner (SetLine, then Next until GetEol) or
// scanLine, which returns all tokens of a line at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace uSynHighlighterXB {

// Token kinds by value, as the editor stores them per character.
enum class TokenKind : int32_t {
  Comment = 0,
  Identifier = 1,
  Key = 2,
  Null = 3,  // end of line
  Number = 4,
  Space = 5,
  String = 6,
  Symbol = 7,
  Unknown = 8,
};

struct Token {
  TokenKind kind;
  int32_t start;   // 0-based byte offset in the line
  int32_t length;  // bytes
  bool operator==(const Token&) const = default;
};

// The text attributes the tokens are shown with.
enum class Attribute : int32_t { None = -1, Comment, Identifier, Key, Number, Space, String, Symbol };
constexpr int kAttributeCount = 7;

struct AttributeInfo {
  const char* storedName;  // name under which the editor saves the style
  bool bold;
  bool italic;
};
// Indexed by Attribute; defaults: comments italic, reserved words bold.
extern const std::array<AttributeInfo, kAttributeCount> kAttributes;

// Identifier and unknown share one look; end of line has none.
Attribute GetTokenAttribute(TokenKind kind);
// The editor's generic indexes: comment 0, identifier 1, keyword 2, string 3,
// white space 4, symbol 5, number 6; anything else has none.
Attribute GetDefaultAttribute(int32_t index);
// Characters the editor treats as part of a word: 0-9, A-Z, _, a-z, 128-255.
bool isIdentChar(unsigned char c);

inline constexpr const char* kLanguageName = "Visual Basic";
inline constexpr const char* kDefaultFilter = "Visual Basic Files (*.bas)|*.bas";
bool IsFilterStored(std::string_view filter);

constexpr int32_t kHashSlots = 134;  // hash values 0..133
constexpr int kKeywordCount = 108;
// Sum of the letter values of a word: A-Z and a-z count 1..26, "_" 31, others 0.
int32_t keywordHash(std::string_view word);
// The keyword a word is (upper case), or empty when it is none; case is ignored.
std::string keywordOf(std::string_view word);
// All keywords in lower case with their hash, in table order.
struct KeywordEntry {
  int32_t hash;
  const char* word;
};
extern const std::array<KeywordEntry, kKeywordCount> kKeywords;

class XBScanner {
 public:
  // Stores the line, starts at position 0 and scans the first token.
  void SetLine(std::string_view line);
  // Scans the token that starts at the current position.
  void Next();
  bool GetEol() const { return kind_ == TokenKind::Null; }
  std::string GetToken() const { return line_.substr(static_cast<size_t>(tokenPos_), static_cast<size_t>(run_ - tokenPos_)); }
  int32_t GetTokenPos() const { return tokenPos_; }
  int32_t GetTokenLength() const { return run_ - tokenPos_; }
  TokenKind GetTokenKind() const { return kind_; }
  int32_t GetTokenID() const { return static_cast<int32_t>(kind_); }

 private:
  // Code 0 past the end, as the line ends there.
  unsigned char at(int32_t i) const {
    return i >= 0 && static_cast<size_t>(i) < line_.size() ? static_cast<unsigned char>(line_[static_cast<size_t>(i)]) : 0;
  }
  void toLineEnd();
  void scanNumber();
  void scanString();
  void scanIdentifier();
  void scanUnknown();

  std::string line_;
  int32_t run_ = 0;       // current position
  int32_t tokenPos_ = 0;  // start of the current token
  TokenKind kind_ = TokenKind::Null;
};

// Every token of the line in order, without the end-of-line token.
std::vector<Token> scanLine(std::string_view line);

}  // namespace uSynHighlighterXB
