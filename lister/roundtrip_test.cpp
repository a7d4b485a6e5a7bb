// Whole programs through the files the tokenizer writes and back: listing a
// PROGRAM image, a long program or a MERGE file and tokenizing the listing
// gives the same token lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "lister/lister.h"
#include "tokenizer/utokenize.h"

namespace {

namespace fs = std::filesystem;

std::string sourcePath(const std::string& name) {
  const char* root = std::getenv("VELMORA_SOURCE_DIR");
  return std::string(root ? root : "..") + "/" + name;
}

struct TokenLines {
  std::vector<int32_t> numbers;
  std::vector<std::string> tokens;
  bool operator==(const TokenLines&) const = default;
};

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lister_roundtrip_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& n) const { return (dir_ / n).string(); }

  // Tokenizes the XB text into PROGRAM (or long) and MERGE files; the
  // token lines of the run.
  TokenLines tokenize(const std::string& text, const std::string& options) {
    EXPECT_TRUE(fileutil::writeFile(path("p.xb"), text));
    EXPECT_EQ(utokenize::TOKENIZE(path("p.xb"), path("p"), path("p-M"), "", nullptr, options), 0);
    TokenLines lines;
    for (int32_t i = 1; i <= utokenize::MAXL; ++i) {
      lines.numbers.push_back(utokenize::PRG[i].LineNr);
      lines.tokens.push_back(utokenize::PRG[i].Tokens);
    }
    return lines;
  }

  void expectRoundTrip(const std::string& text, const std::string& what) {
    for (const char* options : {"-mem=AUTO ", "-mem=IV254 "}) {
      const TokenLines original = tokenize(text, options);
      for (const char* file : {"p", "p-M"}) {
        const lister::Listing listing = lister::listProgramPath(path(file));
        EXPECT_TRUE(listing.errors.empty()) << what << " " << file;
        EXPECT_EQ(tokenize(listing.text, options), original) << what << " " << options << file;
        tokenize(text, options);  // the files again for the next form
      }
    }
  }

  fs::path dir_;
};

TEST_F(RoundTrip, TiListingsAsOneProgram) {
  const auto text = fileutil::readFile(sourcePath("tests/golden/lister/ti-list-examples.txt"));
  ASSERT_TRUE(text.has_value());
  std::string program;
  for (const std::string& line : strutil::splitLines(*text))
    if (!line.empty() && line[0] != '#') program += line + "\n";
  expectRoundTrip(program, "examples");
  // Listed, the program is the text it came from.
  tokenize(program, "-mem=AUTO ");
  EXPECT_EQ(lister::listProgramPath(path("p")).text, program);
}

TEST_F(RoundTrip, SampleProgramAndOddLines) {
  const auto sample = fileutil::readFile(sourcePath("tests/golden/tokenizer/sample.xb"));
  ASSERT_TRUE(sample.has_value());
  expectRoundTrip(*sample, "sample");
  // Lines a user types that the TI would never list that way.
  expectRoundTrip(
      "10 a=1e-5::b=1E -5::c$=\"x\"\"y\" \"z\"\n20 print:::x: :y\n30 rem  two  blanks\n"
      "40 call rem a :: !\"odd quote\n50\n60 X=Y!\n61 print a;::b,::c: ::d:!e\n62 x=y#z::print#1\n"
      "63 if a or\"c\"then beep\"e\"::\"f\"\n32767 IMAGE \"A\"B\n",
      "odd lines");
}

}  // namespace
