/*
 * Tests the source layer. splitFields splits a line into an upper-cased label, mnemonic and
 * operand. Conditionals tracks nested levels and their error codes. SourceReader cuts lines into
 * pieces, enters copy files, counts lines and rewinds. readSourceFile reads whole files,
 * resolveCopyName builds copy-file candidates, and the raw and raised operand splitters are
 * checked against each other. Each reader test writes its input through testing::Scratch and opens
 * it by the path `s / name` builds.
 */
#include "source.h"

#include <gtest/gtest.h>

#include "strutil.h"
#include "test_support.h"

namespace ovra {
namespace {

TEST(OvraSplitFields, Fields) {
  // True only for MOV: the cases show an operand starting with '*' kept after MOV but taken as a
  // comment after END.
  auto star = [](std::string_view m) { return m == "MOV"; };
  // The expected fields: text outside apostrophes or quotes is raised, quoted text keeps its case
  // and blanks, and bytes above 127 stay as they are.
  struct Case {
    const char* line;
    const char* label;
    const char* mnemonic;
    const char* operand;
  } cases[] = {
      {"start  mov r1,r2  comment", "START", "MOV", "R1,R2"},
      {"       mov *r1+,@x  go", "", "MOV", "*R1+,@X"},
      {"       end  * comment", "", "END", ""},
      {"       *comment", "", "", ""},
      {"lab", "LAB", "", ""},
      {"       text 'a b c' rest", "", "TEXT", "'a b c'"},
      {"       byte 'a',b", "", "BYTE", "'a',B"},
      {"       copy \"my file.a99\" x", "", "COPY", "\"my file.a99\""},
      {"\tdata\t1,2\tnote", "", "DATA", "1,2"},
      // Runs of blanks longer than a machine word, with tabs among spaces.
      {"                 mov   r1,r2", "", "MOV", "R1,R2"},
      {"  \t      \t jmp $+2", "", "JMP", "$+2"},
      {"lab'x y'z mov r1", "LAB'X Y'Z", "MOV", "R1"},
      {"       data abcdefghijklmnopqrstuvwxyz,q", "", "DATA", "ABCDEFGHIJKLMNOPQRSTUVWXYZ,Q"},
      {"       data \xe1\xfa{z`@[", "", "DATA", "\xe1\xfa{Z`@["},
      {"       text 'abcdefghij'x,y", "", "TEXT", "'abcdefghij'X,Y"},
      // Lines shorter than a machine word, and operands that end near the line's end.
      {"l m o", "L", "M", "O"},
      {"  b x", "", "B", "X"},
      {"lb mov r1,r2 c", "LB", "MOV", "R1,R2"},
      {"lb mov r1,r2", "LB", "MOV", "R1,R2"},
      {"       mov  r1,r2  'q' x", "", "MOV", "R1,R2"},
  };
  // Each failure prints the line that caused it.
  for (const Case& c : cases) {
    Fields f = splitFields(c.line, star);
    EXPECT_EQ(f.label, c.label) << c.line;
    EXPECT_EQ(f.mnemonic, c.mnemonic) << c.line;
    EXPECT_EQ(f.operand, c.operand) << c.line;
  }
}

// A copy views its own text: the original may go on to the next line.
TEST(OvraSplitFields, CopyKeepsItsOwnText) {
  Fields first = splitFields("lab  mov r1,r2", nullptr);
  Fields copy = first;
  Fields assigned;
  assigned = first;
  // The three-argument form refills `first` in place; a copy that still viewed first's text would
  // now read OTHER.
  splitFields("other  data 1", nullptr, first);
  for (const Fields* f : {&copy, &assigned}) {
    EXPECT_EQ(f->label, "LAB");
    EXPECT_EQ(f->mnemonic, "MOV");
    EXPECT_EQ(f->operand, "R1,R2");
  }
  EXPECT_EQ(first.label, "OTHER");
}

TEST(OvraConditionals, Levels) {
  Conditionals c;
  EXPECT_TRUE(c.active());
  // A false level turns the state inactive; a true level inside it stays inactive.
  EXPECT_EQ(c.push(false), 0);
  EXPECT_FALSE(c.active());
  EXPECT_EQ(c.push(true), 0);
  EXPECT_FALSE(c.active());  // inside an inactive level
  // The first ELSE of the inner level returns 0 but stays inactive because the outer level is
  // false; a second ELSE at the same level returns 24.
  EXPECT_EQ(c.elseBranch(), 0);
  EXPECT_FALSE(c.active());
  EXPECT_EQ(c.elseBranch(), 24);
  EXPECT_EQ(c.endif(), 0);
  // Back at the outer false level, its ELSE makes the state active.
  EXPECT_EQ(c.elseBranch(), 0);
  EXPECT_TRUE(c.active());
  EXPECT_EQ(c.endif(), 0);
  // An ENDIF with no open level returns 26, and an ELSE with none returns 25.
  EXPECT_EQ(c.endif(), 26);
  EXPECT_EQ(c.elseBranch(), 25);
  // kMaxDepth levels fit; the next push returns 23.
  for (size_t i = 0; i < Conditionals::kMaxDepth; ++i) EXPECT_EQ(c.push(true), 0);
  EXPECT_EQ(c.push(true), 23);
}

TEST(OvraSourceReader, PiecesCopyFilesAndLineCount) {
  testing::Scratch s;
  s.write("main.a99", std::string(300, 'x') + "\r\nsecond\n");
  s.write("inc.a99", "inner\n");
  SourceReader r;
  ASSERT_EQ(r.openInput((s / "main.a99").string()), SourceFile::Status::kOk);
  r.rewind();
  std::string line;
  ASSERT_EQ(r.next(line), SourceReader::Read::kLine);
  // The 300-character line comes out as 255 characters first.
  EXPECT_EQ(line, std::string(255, 'x'));
  // The copy file is entered after the first piece, yet the reader still gives the remaining 45
  // characters before the copy's lines.
  ASSERT_EQ(r.pushCopy((s / "inc.a99").string()), SourceFile::Status::kOk);
  ASSERT_EQ(r.next(line), SourceReader::Read::kLine);
  EXPECT_EQ(line, std::string(45, 'x'));  // the rest of the long line comes first
  ASSERT_EQ(r.next(line), SourceReader::Read::kLine);
  EXPECT_EQ(line, "inner");
  ASSERT_EQ(r.next(line), SourceReader::Read::kLine);
  EXPECT_EQ(line, "second");
  // The line number counts every piece read, the copy file's line included: 255, 45, inner and
  // second make 4.
  EXPECT_EQ(r.lineNumber(), 4u);
  EXPECT_EQ(r.next(line), SourceReader::Read::kEnd);
  r.rewind();
  ASSERT_EQ(r.next(line), SourceReader::Read::kLine);
  EXPECT_EQ(r.lineNumber(), 1u);
  // After rewind the copy file is not read again: the third read is "second".
  ASSERT_EQ(r.next(line), SourceReader::Read::kLine);
  ASSERT_EQ(r.next(line), SourceReader::Read::kLine);
  EXPECT_EQ(line, "second");
}

// Lines of every length up to 40 one after the other put the line ends at
// every place of the blocks the reader searches; with and without CR, and
// with the last line ended or not.
TEST(OvraSourceReader, LineEndsAtEveryPlace) {
  for (const char* end : {"\n", "\r\n"}) {
    for (bool lastEnded : {true, false}) {
      std::string text;
      std::vector<std::string> expected;
      for (size_t n = 0; n <= 40; ++n) {
        std::string line;
        // Line n starts at letter n, so neighbouring lines differ; for example n = 3 gives "def".
        for (size_t i = 0; i < n; ++i) line += static_cast<char>('a' + (n + i) % 26);
        expected.push_back(line);
        text += line;
        if (n < 40 || lastEnded) text += end;
      }
      testing::Scratch s;
      s.write("a.a99", text);
      SourceReader r;
      ASSERT_EQ(r.openInput((s / "a.a99").string()), SourceFile::Status::kOk);
      std::vector<std::string> lines;
      std::string line;
      while (r.next(line) == SourceReader::Read::kLine) lines.push_back(line);
      EXPECT_EQ(lines, expected) << (end[0] == '\r' ? "CRLF " : "LF ") << lastEnded;
    }
  }
}

TEST(OvraSourceReader, PiecesOf255AtTheEdges) {
  struct Case {
    std::string text;
    std::vector<size_t> lengths;  // of the lines read, in order
  } cases[] = {
      {std::string(255, 'a') + "\n", {255}},
      {std::string(256, 'a') + "\n", {255, 1}},
      {std::string(510, 'a') + "\r\n\n", {255, 255, 0}},
      {std::string(600, '\0'), {255, 255, 90}},  // no line end at all
      {"\n\nx", {0, 0, 1}},
  };
  for (const Case& c : cases) {
    testing::Scratch s;
    s.write("a.a99", c.text);
    SourceReader r;
    ASSERT_EQ(r.openInput((s / "a.a99").string()), SourceFile::Status::kOk);
    r.rewind();
    std::vector<size_t> lengths;
    std::string line;
    while (r.next(line) == SourceReader::Read::kLine) lengths.push_back(line.size());
    EXPECT_EQ(lengths, c.lengths) << c.text.size();
    // The line number equals the count of pieces read.
    EXPECT_EQ(r.lineNumber(), c.lengths.size());
  }
}

TEST(OvraSourceFile, ReadsWholeFilesOfEverySize) {
  testing::Scratch s;
  std::string big;
  // Builds DATA lines until the text reaches at least 200000 bytes.
  for (int i = 0; big.size() < 200000; ++i) big += "       DATA " + std::to_string(i) + "\n";
  // An empty file, one byte without a line end, and the large text must each come back byte for
  // byte.
  for (const std::string& text : {std::string(), std::string("x"), big}) {
    s.write("a.a99", text);
    SourceFile f = readSourceFile((s / "a.a99").string());
    EXPECT_EQ(f.status, SourceFile::Status::kOk);
    EXPECT_EQ(std::string_view(f.bytes), text) << text.size();
  }
}

TEST(OvraResolveCopyName, CandidatesInOrder) {
  Config cfg;
  // Include folders are split at ';' and trimmed, backslashes become '/', and '.' stands for the
  // including file's folder. Extensions may be written with or without a dot.
  cfg.include = ".\\lib; .\\..\\common";
  cfg.extensions = "a99,.asm";
  std::vector<std::string> tried;
  std::string chosen = resolveCopyName("macros", cfg, "/nowhere/src/main.a99", &tried);
  // Candidates go extension by extension and, within each, folder by folder.
  EXPECT_EQ(tried,
            (std::vector<std::string>{"/nowhere/src/lib/macros.a99", "/nowhere/src/../common/macros.a99",
                                      "/nowhere/src/lib/macros.asm", "/nowhere/src/../common/macros.asm"}));
  EXPECT_EQ(chosen, "/nowhere/src/../common/macros.asm");  // none exists: the last one built

  tried.clear();
  // This name already has a folder part and an extension; it is tried once, only with '\' turned
  // into '/'.
  EXPECT_EQ(resolveCopyName("sub\\file.txt", cfg, "/nowhere/main.a99", &tried), "sub/file.txt");
  EXPECT_EQ(tried, std::vector<std::string>{"sub/file.txt"});

  Config bare;
  // With no include folders or extensions, the name comes back unchanged.
  EXPECT_EQ(resolveCopyName("plain", bare, "/x/main.a99"), "plain");

  Config subst;
  subst.substitutes = {{"NOEQ", ""}, {"dsk1.", "/disk/"}, {"DSK", "/other/"}};
  subst.extensions = "a99";
  // DSK1. matches the entry written dsk1., so letter case is ignored; its /disk/ is used rather
  // than DSK's /other/, and the extension is appended.
  EXPECT_EQ(resolveCopyName("DSK1.FILE", subst, "/x/main.a99"), "/disk/FILE.a99");
}

// Pass 1 takes some operands from the line as it is: they must end where the
// raised operand ends and differ from it in letter case only, and DATA and
// BYTE count as many items as pass 2 reads.
TEST(OvraSplitFields, RawOperandIsTheOperandBeforeRaising) {
  const char* lines[] = {
      "       data 1,'a,b',c  note",  "       text 'it''s x' note", "       byte 'x y',2",
      "       mov  @'a,',r1",         "       data *comment",        "       data",
      "       data ,",                "       text 'open ended",     "lab    text -'lo'",
      "       data \"a,b\" q",      "       mov  *r1+,@t(r2)\tx",  "       b    @'@'",
  };
  for (const char* text : lines) {
    std::string_view line(text);
    Fields raised, raw;
    // splitHead fills the label and mnemonic and returns where the operand starts; running it on
    // two Fields gives both splitters the same starting point.
    size_t pos = splitHead(line, raised);
    splitHead(line, raw);
    // Returns false, so an operand starting with '*' is taken as a comment here.
    auto star = [] { return false; };
    splitOperandAt(line, raised, pos, star);
    splitRawOperandAt(line, raw, pos, star);
    ASSERT_EQ(raw.operand.size(), raised.operand.size()) << text;
    EXPECT_EQ(upper(std::string(raw.operand)), upper(std::string(raised.operand))) << text;
    size_t pieces = 0;
    forEachOperand(raised.operand, [&](std::string_view) { ++pieces; });
    // DATA and BYTE item counts from the raw operand must match the pieces of the raised one.
    EXPECT_EQ(countOperands(raw.operand), pieces) << text;
  }
}

}  // namespace
}  // namespace ovra
