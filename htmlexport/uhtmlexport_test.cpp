#include "htmlexport/uhtmlexport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "htmlexport/html_check.h"

namespace {

using uhtmlexport::sourceToHtml;
namespace xb = uSynHighlighterXB;

// The body of the <pre> block: one entry per source line.
std::vector<std::string> codeLines(const std::string& html) {
  size_t from = html.find("<code>") + 6, to = html.find("</code>");
  std::vector<std::string> lines;
  std::string body = html.substr(from, to - from);
  for (size_t start = 0; start < body.size();) {
    size_t end = body.find('\n', start);
    lines.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// What a reader sees of a code line: the tags dropped, references resolved.
std::string visibleText(const std::string& line) {
  std::string text = std::regex_replace(line, std::regex("<[^>]*>"), "");
  const std::pair<const char*, const char*> refs[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [ref, c] : refs) text = std::regex_replace(text, std::regex(ref), c);
  return text;
}

TEST(HtmlExport, EveryTokenKindHasItsClassAndItsRule) {
  // comment, identifier, keyword, number, space, string, symbol, unknown
  const std::string html = sourceToHtml("PRINT X;\"S\";1.5 @ ! note\n", "p", "p.sxb");
  std::set<std::string> used;
  std::regex span("<span class=\"(xb-[a-z]+)\">");
  for (std::sregex_iterator it(html.begin(), html.end(), span), end; it != end; ++it) used.insert((*it)[1]);
  for (xb::TokenKind kind :
       {xb::TokenKind::Comment, xb::TokenKind::Identifier, xb::TokenKind::Key, xb::TokenKind::Number,
        xb::TokenKind::Space, xb::TokenKind::String, xb::TokenKind::Symbol, xb::TokenKind::Unknown}) {
    const std::string cls = uhtmlexport::cssClassOf(kind);
    EXPECT_TRUE(used.count(cls)) << cls;
    EXPECT_NE(html.find("." + cls + " {"), std::string::npos) << cls << " has no style";
  }
  EXPECT_EQ(uhtmlexport::cssClassOf(xb::TokenKind::Null), nullptr);
  EXPECT_EQ(used.size(), 8u);
  // The tokens are the scanner's: the keyword, then the string with its quotes.
  EXPECT_NE(html.find("<span class=\"xb-keyword\">PRINT</span>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"xb-string\">&quot;S&quot;</span>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"xb-comment\">! note</span>"), std::string::npos);
}

TEST(HtmlExport, EscapesEveryCharacterThatNeedsIt) {
  const std::string source = "IF A<B AND C>D THEN PRINT \"<b>&amp;</b>\" :: X$='Q' // a<b & 'c'\n";
  const std::string html = sourceToHtml(source, "Tom & Jerry's <game>", "a<b>&\".sxb");
  EXPECT_EQ(htmlcheck::problem(html), "");
  const auto lines = codeLines(html);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(visibleText(lines[0]), "1" + source.substr(0, source.size() - 1));
  EXPECT_NE(html.find("<h1>Tom &amp; Jerry&#39;s &lt;game&gt;</h1>"), std::string::npos);
  EXPECT_NE(html.find("<title>Tom &amp; Jerry&#39;s &lt;game&gt; - a&lt;b&gt;&amp;&quot;.sxb</title>"),
            std::string::npos);
}

TEST(HtmlExport, NumbersEveryLineAlignedToTheWidestNumber) {
  std::string source;
  for (int i = 0; i < 10; ++i) source += "X=" + std::to_string(i) + "\n";
  const auto lines = codeLines(sourceToHtml(source, "p", "p.sxb"));
  ASSERT_EQ(lines.size(), 10u);  // the final line break opens no eleventh line
  EXPECT_EQ(lines[0].rfind("<span class=\"ln\"> 1</span>", 0), 0u);
  EXPECT_EQ(lines[9].rfind("<span class=\"ln\">10</span>", 0), 0u);

  // Empty lines keep their number; CR LF line ends leave no CR behind; the
  // last line may lack its line break.
  const auto mixed = codeLines(sourceToHtml("A\r\n\r\nB", "p", "p.sxb"));
  ASSERT_EQ(mixed.size(), 3u);
  EXPECT_EQ(visibleText(mixed[1]), "2");
  EXPECT_EQ(visibleText(mixed[2]), "3B");
  EXPECT_TRUE(codeLines(sourceToHtml("", "p", "p.sxb")).empty());
  // A lone CR ends a line, as in the editor, so the numbers match it.
  EXPECT_EQ(codeLines(sourceToHtml("A\rB\n", "p", "p.sxb")).size(), 2u);
}

TEST(HtmlExport, KeepsEveryByteVisibleAsValidText) {
  const struct {
    std::string source, shown;
  } cases[] = {
      {"PRINT \"caf\xC3\xA9\"", "PRINT \"caf\xC3\xA9\""},  // UTF-8 stays
      {"PRINT \"caf\xE9\"", "PRINT \"caf\xC3\xA9\""},      // Latin-1 becomes UTF-8
      {"A\001B", "A\342\220\201B"},                        // a control shows its picture
      {std::string("A\0B=1", 5), "A\342\220\200B=1"},      // NUL does not cut the line
      {"\tX\x7F", "\tX\xE2\x90\xA1"},                      // the tab stays, DEL shows
      {"\"\xC2\x85\"", "\"\xEF\xBF\xBD\""},                // a C1 control is no text
  };
  for (const auto& c : cases) {
    const std::string html = sourceToHtml(c.source, "p", "p.sxb");
    EXPECT_TRUE(uhtmlexport::isValidUtf8(html)) << c.source;
    EXPECT_EQ(htmlcheck::problem(html), "") << c.source;
    const auto lines = codeLines(html);
    ASSERT_EQ(lines.size(), 1u) << c.source;
    EXPECT_EQ(visibleText(lines[0]), "1" + c.shown) << c.source;
  }
}

TEST(HtmlExport, Utf8CheckRefusesMalformedSequences) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"\xC3\xA9", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC3", false},
      {"\xC0\x80", false},
      {"\xED\xA0\x80", false},  // overlong, surrogate
      {"\xF4\x90\x80\x80", false},
      {"\xE9t\xE9", false},
      {"\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(uhtmlexport::isValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace
