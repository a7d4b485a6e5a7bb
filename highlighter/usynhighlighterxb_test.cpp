/*
 * Tests the XB scanner's tokenising and the tables the editor relies on. Most cases go through
 * runCases, which scans a line with scanLine, turns each token's offsets back into the text it
 * covers, and compares the result with an expected list of kind and text pairs. On a mismatch it
 * prints what was actually scanned. Separate tests check the keyword table against its own hashes,
 * the step-by-step scanner's positions and end-of-line state, and the numeric mappings from token
 * kind and editor index to attribute.
 */
#include "highlighter/usynhighlighterxb.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace uSynHighlighterXB;

namespace {

using K = TokenKind;
using Pieces = std::vector<std::pair<TokenKind, std::string>>;

// Cuts each token's start and length out of the line, so a case can be written as text and a wrong
// offset shows up as wrong text.
Pieces pieces(std::string_view line) {
  Pieces out;
  for (const Token& t : scanLine(line)) out.emplace_back(t.kind, std::string(line.substr(t.start, t.length)));
  return out;
}

std::string show(const Pieces& p) {
  std::string s;
  // Prints each token as its kind number and bracketed text, e.g. "2[PRINT] 5[ ] " for a keyword
  // then a space.
  for (const auto& [kind, text] : p) s += std::to_string(static_cast<int>(kind)) + "[" + text + "] ";
  return s;
}

struct LineCase {
  const char* name;
  std::string line;
  Pieces expected;
};

// Uses EXPECT rather than ASSERT, so every case in the list runs and reports on its own, tagged
// with its name.
void runCases(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    const Pieces got = pieces(c.line);
    EXPECT_EQ(got, c.expected) << c.name << ": " << show(got);
  }
}

// Recomputes each entry's hash and keeps it within the 134 slots. keywordOf must give the
// upper-case word for both the upper-case and the lower-case spelling.
TEST(XBHighlighter, KeywordTableMatchesItsHashes) {
  std::set<std::string> words;
  for (const KeywordEntry& e : kKeywords) {
    EXPECT_EQ(keywordHash(e.word), e.hash) << e.word;
    EXPECT_GE(e.hash, 0);
    EXPECT_LT(e.hash, kHashSlots);
    words.insert(e.word);
    std::string up(e.word);
    // Subtracting 32 maps a-z onto A-Z, as the table's words are stored in lower case.
    for (char& c : up) c = static_cast<char>(c - 32);
    EXPECT_EQ(keywordOf(up), up);
    EXPECT_EQ(keywordOf(e.word), up);
  }
  // The set drops duplicates, so 108 distinct words means the 108-entry table holds no repeated
  // word.
  EXPECT_EQ(words.size(), 108u);
  EXPECT_EQ(keywordOf("UAlpha"), "UALPHA");
  EXPECT_EQ(keywordHash("_"), 31);
  // Digits count 0, so "a1" hashes like "a" alone: 1 + 0 = 1.
  EXPECT_EQ(keywordHash("a1"), 1);
  // Each of these must come back empty, since a word is a keyword only when its letters match a
  // table entry.
  EXPECT_EQ(keywordOf("REMARK"), "");
  EXPECT_EQ(keywordOf("fo"), "");
  EXPECT_EQ(keywordOf("clear"), "");
  // Forty 'z' letters hash to 40 × 26 = 1040, far above slot 133.
  EXPECT_EQ(keywordOf(std::string(40, 'z')), "");  // hash far past the table
}

// A doubled quote ends one string and starts the next rather than escaping, so "A""B" gives two
// string tokens. A string with no closing quote runs to CR or to the line end. Comments start with
// !, ', // or the word REM in any case, and they end at LF, which is left as space. A lone "/" is
// a symbol, and "$" after a name is unknown.
TEST(XBHighlighter, StringsAndComments) {
  runCases({
      {"doubled quote", "PRINT \"A\"\"B\" ! note",
       {{K::Key, "PRINT"}, {K::Space, " "}, {K::String, "\"A\""}, {K::String, "\"B\""}, {K::Space, " "},
        {K::Comment, "! note"}}},
      {"empty string", "\"\"X", {{K::String, "\"\""}, {K::Identifier, "X"}}},
      {"three quotes open", "\"\"\"A\" B", {{K::String, "\"\"\"A\""}, {K::Space, " "}, {K::Identifier, "B"}}},
      {"unclosed string", "A$=\"HI there", {{K::Identifier, "A"}, {K::Unknown, "$"}, {K::Symbol, "="},
                                             {K::String, "\"HI there"}}},
      {"string ends at CR", "\"AB\rC", {{K::String, "\"AB"}, {K::Space, "\r"}, {K::Identifier, "C"}}},
      {"apostrophe", "X ' c:\"q\"", {{K::Identifier, "X"}, {K::Space, " "}, {K::Comment, "' c:\"q\""}}},
      {"comment ends at LF", "! a\nB", {{K::Comment, "! a"}, {K::Space, "\n"}, {K::Identifier, "B"}}},
      {"REM", "REM hello", {{K::Comment, "REM hello"}}},
      {"Rem after number", "10 Rem x", {{K::Number, "10"}, {K::Space, " "}, {K::Comment, "Rem x"}}},
      {"REMARK", "REMARK", {{K::Identifier, "REMARK"}}},
      {"double slash", "A // B", {{K::Identifier, "A"}, {K::Space, " "}, {K::Comment, "// B"}}},
      {"single slash", "A / B",
       {{K::Identifier, "A"}, {K::Space, " "}, {K::Symbol, "/"}, {K::Space, " "}, {K::Identifier, "B"}}},
  });
}

// A number takes one fraction and an E exponent with an optional sign. A second dot ends it, so
// "1..5" gives 1, two dots and 5, and a leading dot is a symbol. Only <>, <= and >= join into one
// symbol; "=<" and "><" split in two.
TEST(XBHighlighter, NumbersAndSymbols) {
  runCases({
      {"exponent", "1.5E-3", {{K::Number, "1.5E-3"}}},
      {"exponent plus", "2e+10", {{K::Number, "2e+10"}}},
      {"bare exponent", "1E5", {{K::Number, "1E5"}}},
      {"trailing dot", "3.", {{K::Number, "3."}}},
      {"range dots", "1..5", {{K::Number, "1"}, {K::Symbol, "."}, {K::Symbol, "."}, {K::Number, "5"}}},
      {"leading dot", ".5", {{K::Symbol, "."}, {K::Number, "5"}}},
      {"number then word", "1A", {{K::Number, "1"}, {K::Identifier, "A"}}},
      {"not equal", "<>", {{K::Symbol, "<>"}}},
      {"less equal", "<=", {{K::Symbol, "<="}}},
      {"greater equal", ">=", {{K::Symbol, ">="}}},
      {"equal less", "=<", {{K::Symbol, "="}, {K::Symbol, "<"}}},
      {"greater less", "><", {{K::Symbol, ">"}, {K::Symbol, "<"}}},
      {"one-character symbols", "#&()*+,-.:;=\\^{}",
       {{K::Symbol, "#"}, {K::Symbol, "&"}, {K::Symbol, "("}, {K::Symbol, ")"}, {K::Symbol, "*"},
        {K::Symbol, "+"}, {K::Symbol, ","}, {K::Symbol, "-"}, {K::Symbol, "."}, {K::Symbol, ":"},
        {K::Symbol, ";"}, {K::Symbol, "="}, {K::Symbol, "\\"}, {K::Symbol, "^"}, {K::Symbol, "{"},
        {K::Symbol, "}"}}},
  });
}

// Keyword lookup ignores case but needs the whole word, so FOR1 and CLEAR stay identifiers.
// Control bytes such as \x01 join a space run. Bytes from 128 up scan as unknown here, e.g. both
// bytes of é, although isIdentChar accepts them. A NUL byte ends the scan, dropping "B".
TEST(XBHighlighter, WordsSpacesAndUnknown) {
  runCases({
      {"CALL CLEAR", "CALL CLEAR", {{K::Key, "CALL"}, {K::Space, " "}, {K::Identifier, "CLEAR"}}},
      {"END SUB", "END SUB", {{K::Key, "END"}, {K::Space, " "}, {K::Key, "SUB"}}},
      {"mixed case", "wHiLe x", {{K::Key, "wHiLe"}, {K::Space, " "}, {K::Identifier, "x"}}},
      {"string function", "CHR$(65)",
       {{K::Key, "CHR"}, {K::Unknown, "$"}, {K::Symbol, "("}, {K::Number, "65"}, {K::Symbol, ")"}}},
      {"digits in a name", "FOR1 _F2", {{K::Identifier, "FOR1"}, {K::Space, " "}, {K::Identifier, "_F2"}}},
      {"space run", "\t  \x01X", {{K::Space, "\t  \x01"}, {K::Identifier, "X"}}},
      {"CR LF", "A\r\nB", {{K::Identifier, "A"}, {K::Space, "\r\n"}, {K::Identifier, "B"}}},
      {"unknown run", "?@[`", {{K::Unknown, "?@[`"}}},
      {"multi-byte letter", "x\xc3\xa9y", {{K::Identifier, "x"}, {K::Unknown, "\xc3\xa9"}, {K::Identifier, "y"}}},
      {"code 0 ends the line", std::string("A\0B", 3), {{K::Identifier, "A"}}},
      {"empty line", "", {}},
  });
}

// Each token stays readable until Next is called, and positions are byte offsets, e.g. ">=" at 4.
// After the last token the kind is Null (3), and both a further Next and an empty line keep it
// there.
TEST(XBHighlighter, StepScannerReportsEachToken) {
  XBScanner s;
  s.SetLine("IF X>=1");
  struct Step {
    TokenKind kind;
    int32_t pos;
    const char* text;
  };
  const Step steps[] = {{K::Key, 0, "IF"}, {K::Space, 2, " "}, {K::Identifier, 3, "X"}, {K::Symbol, 4, ">="},
                        {K::Number, 6, "1"}};
  for (const Step& st : steps) {
    ASSERT_FALSE(s.GetEol());
    EXPECT_EQ(s.GetTokenKind(), st.kind);
    EXPECT_EQ(s.GetTokenPos(), st.pos);
    EXPECT_EQ(s.GetToken(), st.text);
    s.Next();
  }
  EXPECT_TRUE(s.GetEol());
  EXPECT_EQ(s.GetTokenID(), 3);
  s.Next();  // stays at the end
  EXPECT_TRUE(s.GetEol());
  s.SetLine("");
  EXPECT_TRUE(s.GetEol());
}

// Pins the numbers the editor depends on. Unknown shares the identifier attribute and Null has
// none. The editor's index order differs from Attribute's own order, with string at 3 and number
// at 6, and indexes outside 0..6 give None. The default .bas filter counts as not stored, while
// another filter counts as stored.
TEST(XBHighlighter, AttributesAndEditorQueries) {
  EXPECT_EQ(static_cast<int>(K::Comment), 0);
  EXPECT_EQ(static_cast<int>(K::Unknown), 8);
  const std::pair<TokenKind, Attribute> map[] = {
      {K::Comment, Attribute::Comment}, {K::Identifier, Attribute::Identifier}, {K::Unknown, Attribute::Identifier},
      {K::Key, Attribute::Key},         {K::Number, Attribute::Number},         {K::Space, Attribute::Space},
      {K::String, Attribute::String},   {K::Symbol, Attribute::Symbol},         {K::Null, Attribute::None}};
  for (const auto& [kind, attr] : map) EXPECT_EQ(GetTokenAttribute(kind), attr) << static_cast<int>(kind);

  const Attribute byIndex[] = {Attribute::Comment, Attribute::Identifier, Attribute::Key,   Attribute::String,
                               Attribute::Space,   Attribute::Symbol,     Attribute::Number};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetDefaultAttribute(i), byIndex[i]) << i;
  EXPECT_EQ(GetDefaultAttribute(7), Attribute::None);
  EXPECT_EQ(GetDefaultAttribute(-1), Attribute::None);

  EXPECT_STREQ(kAttributes[static_cast<int>(Attribute::Key)].storedName, "Reserved word");
  EXPECT_TRUE(kAttributes[static_cast<int>(Attribute::Key)].bold);
  EXPECT_TRUE(kAttributes[static_cast<int>(Attribute::Comment)].italic);
  EXPECT_FALSE(kAttributes[static_cast<int>(Attribute::Number)].bold);

  EXPECT_TRUE(isIdentChar('_'));
  EXPECT_TRUE(isIdentChar('7'));
  EXPECT_TRUE(isIdentChar(200));
  EXPECT_FALSE(isIdentChar('$'));
  EXPECT_FALSE(IsFilterStored("Visual Basic Files (*.bas)|*.bas"));
  EXPECT_TRUE(IsFilterStored("SXB Files (*.sxb)|*.sxb"));
}

}  // namespace
