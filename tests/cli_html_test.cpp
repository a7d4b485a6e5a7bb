// velmora-cli html on the demo project and on files a user might hand it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "common/strutil.h"
#include "htmlexport/html_check.h"
#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

using CliHtml = ScratchTest;

// The demo source and its character set are copied together into the scratch folder, so the run
// reads nothing from the source tree.
TEST_F(CliHtml, DemoPageIsValidColouredAndEscaped) {
  for (const char* name : {"demo.sxb", "demo.cset"})
    fs::copy_file(sourceDir() + "/examples/demo/" + name, dir_ / name);
  auto r = runProgram("velmora-cli", {"html", path("demo.sxb")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Without -o the page is written beside the source as the source name plus ".html"; value_or("")
  // turns a missing page into an empty string, which the next assertion rejects.
  const std::string html = fileutil::readFile(path("demo.sxb.html")).value_or("");
  ASSERT_FALSE(html.empty());
  // An empty result from htmlcheck::problem is what this test takes as a valid page.
  EXPECT_EQ(htmlcheck::problem(html), "");

  // The demo uses every kind (the brackets of IN[...] are unknown characters); each has
  // its class and its style.
  std::set<std::string> used;
  std::regex span("<span class=\"(xb-[a-z]+)\">");
  // Group 1 of each match is the class name, and the set keeps each one once: many xb-number spans
  // still add a single entry.
  for (std::sregex_iterator it(html.begin(), html.end(), span), end; it != end; ++it) used.insert((*it)[1]);
  EXPECT_EQ(used, (std::set<std::string>{"xb-comment", "xb-identifier", "xb-keyword", "xb-number", "xb-space",
                                         "xb-string", "xb-symbol", "xb-unknown"}));
  // Each class found on a span must also have a style rule starting ".xb-… {", so a span without
  // its rule fails and the class is named.
  for (const std::string& cls : used) EXPECT_NE(html.find("." + cls + " {"), std::string::npos) << cls;

  // X=X+(X>1) and X<28: the comparisons reach the page escaped, as symbols.
  EXPECT_NE(html.find("<span class=\"xb-symbol\">&gt;</span>"), std::string::npos);
  // The escaped "<" must be directly followed by the span for 28, with no space span between, as
  // in X<28.
  EXPECT_NE(html.find("<span class=\"xb-symbol\">&lt;</span><span class=\"xb-number\">28</span>"),
            std::string::npos);
  EXPECT_NE(html.find("<h1>demo</h1>"), std::string::npos);
  EXPECT_NE(html.find("<p class=\"file\">demo.sxb</p>"), std::string::npos);
  const auto lines = strutil::splitLines(fileutil::readFile(path("demo.sxb")).value_or(""));
  // The line count of the source must appear as a number span, e.g. a 60-line source needs "<span
  // class="ln">60</span>" somewhere on the page.
  EXPECT_NE(html.find("<span class=\"ln\">" + std::to_string(lines.size()) + "</span>"), std::string::npos);
}

TEST_F(CliHtml, ProjectOutputNameAndRefusals) {
  write("game.sxb", "PRINT \"A<B\"\n");
  // The project names its source by an absolute path under [Files], so the run does not depend on
  // the working folder.
  write("game.xbp", "[Files]\nSXB=" + path("game.sxb") + "\n");
  // A project file stands for its source; -o names the page.
  auto r = runProgram("velmora-cli", {"html", path("game.xbp"), "-o", path("page.html")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Both the quotes and the "<" of the PRINT string are escaped on the page.
  EXPECT_NE(fileutil::readFile(path("page.html")).value_or("").find("&quot;A&lt;B&quot;"), std::string::npos);

  const struct {
    std::vector<std::string> args;
    std::string message;
  } refusals[] = {
      {{"html", path("missing.sxb")}, "cannot be opened"},
      {{"html", dir_.string()}, "is not a regular file"},
      {{"html", path("game.sxb"), "-o", path("game.sxb")}, "would overwrite its source"},
      {{"html", path("game.sxb"), "-o", path("no/such/folder/x.html")}, "cannot write"},
      {{"html"}, "html needs exactly one FILE"},
  };
  // Every refusal must exit with status 2 and put its message on standard error; the message also
  // labels a failed status check.
  for (const auto& c : refusals) {
    auto bad = runProgram("velmora-cli", c.args);
    EXPECT_EQ(bad.status, 2) << c.message;
    EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
  }
  // Even after the attempt to write the page over game.sxb, the source is unchanged byte for byte.
  EXPECT_EQ(fileutil::readFile(path("game.sxb")).value_or(""), "PRINT \"A<B\"\n");
}
