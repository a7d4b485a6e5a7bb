#include "translator/usxb2xb_jumps.h"

#include <string_view>

#include "common/ctype.h"
#include "translator/usxb2xb_text.h"

namespace usxb2xb {

namespace {

bool isNameChar(char c) {
  return ctype::ISALNUM(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `word` can be one the scanner acts on: they all have two
// characters or more and begin with one of these letters.
bool mayBeKeyword(std::string_view word) {
  if (word.size() < 2) return false;
  const char c = ctype::TOUPPER(word[0]);
  return c == 'B' || c == 'D' || c == 'E' || c == 'G' || c == 'I' || c == 'R' || c == 'T' || c == 'U';
}

// The masked text holds the words of the line outside strings and comments,
// each whole: a line without a possible keyword holds no reference.
bool mayHoldKeyword(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (!isNameChar(text[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (mayBeKeyword(text.substr(start, i - start))) return true;
  }
  return false;
}

bool oneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (w == word) return true;
  return false;
}

// Statements that may stand alone after THEN or ELSE, or after ON ERROR /
// ON BREAK / ON WARNING: a name among them is no label.
bool isStatementWord(std::string_view word) {
  return oneOf(word, {"PRINT", "DISPLAY", "STOP",    "END",   "RETURN",  "RANDOMIZE", "RESTORE",
                      "RUN",   "BREAK",   "UNBREAK", "TRACE", "UNTRACE", "SUBEXIT",   "SUBEND",
                      "NEXT",  "REM",     "BYE",     "NEW",   "LIST",    "CON",       "CONTINUE",
                      "SAVE",  "OLD",     "MERGE",   "SIZE",  "DELETE",  "NUM",       "RES"});
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::vector<JumpTarget> run() {
    while (pos_ < text_.size()) {
      if (!isNameChar(text_[pos_])) {
        ++pos_;
        continue;
      }
      std::string_view word = readWord();
      if (!mayBeKeyword(word)) continue;
      if (word == "REM" || word == "DATA" || word == "IMAGE") skipStatement();
      std::string joined;
      if (word == "GO") {
        size_t mark = pos_;
        std::string_view next = (skipBlanks(), readWord());
        if (next == "TO" || next == "SUB") {
          joined = "GO";
          joined += next;
          word = joined;
        } else {
          pos_ = mark;
        }
      }
      if (word == "GOTO" || word == "GOSUB") {
        readList(word == "GOSUB", word == "GOTO", true);
      } else if (word == "THEN" || word == "ELSE") {
        readList(false, true, false);
      } else if (word == "BREAK" || word == "UNBREAK") {
        readList(false, false, true);
      } else if (oneOf(word, {"RESTORE", "RUN", "USING", "ERROR"})) {
        readList(false, false, false);
      }
    }
    return found_;
  }

 private:
  // The word at pos_, as a part of the text.
  std::string_view readWord() {
    size_t start = pos_;
    while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  // The text of a REM, DATA or IMAGE statement is no code; such a
  // statement ends its line.
  void skipStatement() { pos_ = text_.size(); }
  // The word at pos_ ends a reference: the end, a comma, a statement
  // separator, or ELSE after a THEN target.
  bool referenceEnds() {
    skipBlanks();
    if (pos_ >= text_.size() || text_[pos_] == ',' || text_[pos_] == ':') return true;
    size_t mark = pos_;
    bool elseFollows = readWord() == "ELSE";
    pos_ = mark;
    return elseFollows;
  }
  void readList(bool gosub, bool jump, bool list) {
    for (;;) {
      skipBlanks();
      if (pos_ >= text_.size()) return;
      char c = text_[pos_];
      if (ctype::ISDIGIT(static_cast<unsigned char>(c))) {
        readWord();  // a line number
      } else if (ctype::ISALPHA(static_cast<unsigned char>(c)) || c == '_') {
        size_t start = pos_;
        std::string_view name = readWord();
        bool variable = pos_ < text_.size() && (text_[pos_] == '$' || text_[pos_] == '@');
        if (variable || isStatementWord(name) || !referenceEnds()) {
          pos_ = start;  // the words are read again as statements
          return;
        }
        found_.push_back({std::string(name), gosub, jump});
      } else {
        return;
      }
      skipBlanks();
      if (!list || pos_ >= text_.size() || text_[pos_] != ',') return;
      ++pos_;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<JumpTarget> found_;
};

}  // namespace

std::vector<JumpTarget> jumpTargets(const std::string& text) {
  if (!mayHoldKeyword(text)) return {};
  // The scanner searches no other text, so the view stays valid.
  return Scanner(searchableView(text)).run();
}

}  // namespace usxb2xb
