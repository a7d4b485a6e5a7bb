/*
 * Tests that the checker's own keyword byte constants and its function table agree with the
 * tokenizer's keyword table. Each named constant is looked up by its word through GETTOKEN and
 * compared. Then every byte value is put to functionShape, and for each one that names a function,
 * the tokenizer's keywordOf must give that same name. A mismatch on either side would make the
 * checker miss the keyword.
 */
#include "xbcheck/lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "tokenizer/keywords.h"
#include "xbcheck/functions.h"

namespace {

using namespace xbcheck;

// The checker names the keyword bytes it refers to; each must be the byte the
// tokenizer's table gives the word, or the check would miss the keyword.
TEST(XbCheckLexer, KeywordBytesAreTheTokenizers) {
  // A local array pairs each constant with the word the tokenizer is expected to map to it, so
  // adding a constant means adding one entry here.
  const struct {
    uint8_t code;
    const char* word;
  } words[] = {
      {tok::Else, "ELSE"},       {tok::DoubleColon, "::"},   {tok::If, "IF"},
      {tok::Go, "GO"},           {tok::Goto, "GOTO"},        {tok::Gosub, "GOSUB"},
      {tok::Return, "RETURN"},   {tok::Def, "DEF"},          {tok::Dim, "DIM"},
      {tok::End, "END"},         {tok::For, "FOR"},          {tok::Let, "LET"},
      {tok::Break, "BREAK"},     {tok::Unbreak, "UNBREAK"},  {tok::Trace, "TRACE"},
      {tok::Untrace, "UNTRACE"}, {tok::Input, "INPUT"},      {tok::Data, "DATA"},
      {tok::Restore, "RESTORE"}, {tok::Randomize, "RANDOMIZE"}, {tok::Next, "NEXT"},
      {tok::Read, "READ"},       {tok::Stop, "STOP"},        {tok::Delete, "DELETE"},
      {tok::Rem, "REM"},         {tok::Print, "PRINT"},      {tok::On, "ON"},
      {tok::Call, "CALL"},       {tok::Option, "OPTION"},    {tok::Open, "OPEN"},
      {tok::Close, "CLOSE"},     {tok::Sub, "SUB"},          {tok::Display, "DISPLAY"},
      {tok::Image, "IMAGE"},     {tok::Accept, "ACCEPT"},    {tok::Error, "ERROR"},
      {tok::Warning, "WARNING"}, {tok::Subexit, "SUBEXIT"},  {tok::Subend, "SUBEND"},
      {tok::Run, "RUN"},         {tok::Linput, "LINPUT"},    {tok::Or, "OR"},
      {tok::Xor, "XOR"},         {tok::And, "AND"},          {tok::Not, "NOT"},
      {tok::Then, "THEN"},       {tok::To, "TO"},            {tok::Step, "STEP"},
      {tok::Comma, ","},         {tok::Semicolon, ";"},      {tok::Colon, ":"},
      {tok::RParen, ")"},        {tok::LParen, "("},         {tok::Amp, "&"},
      {tok::Equals, "="},        {tok::Less, "<"},           {tok::Greater, ">"},
      {tok::Plus, "+"},          {tok::Minus, "-"},          {tok::Times, "*"},
      {tok::Divide, "/"},        {tok::Power, "^"},          {tok::Rec, "REC"},
      {tok::Pi, "PI"},           {tok::Rnd, "RND"},          {tok::All, "ALL"},
      {tok::At, "AT"},           {tok::Base, "BASE"},        {tok::Variable, "VARIABLE"},
      {tok::Relative, "RELATIVE"}, {tok::Internal, "INTERNAL"}, {tok::Sequential, "SEQUENTIAL"},
      {tok::Output, "OUTPUT"},   {tok::Update, "UPDATE"},    {tok::Append, "APPEND"},
      {tok::Fixed, "FIXED"},     {tok::Permanent, "PERMANENT"}, {tok::Tab, "TAB"},
      {tok::Hash, "#"},          {tok::Validate, "VALIDATE"}, {tok::Using, "USING"},
      {tok::Beep, "BEEP"},       {tok::Erase, "ERASE"},      {tok::Size, "SIZE"},
      {tok::Ualpha, "UALPHA"},   {tok::Digit, "DIGIT"},      {tok::Numeric, "NUMERIC"},
      {tok::Alpha, "ALPHA"},
  };
  // The streamed word names the failing keyword in the test output.
  for (const auto& w : words) EXPECT_EQ(utokenize::GETTOKEN(w.word), w.code) << w.word;

  // The built-in functions' table names each byte by the tokenizer's word.
  int functions = 0;
  // An int counter, since a uint8_t would wrap at 255 and never reach the end of the range.
  for (int code = 0; code < 256; ++code) {
    const FunctionShape* f = functionShape(static_cast<uint8_t>(code));
    if (!f) continue;
    ++functions;
    // keywordOf can return null; "(none)" stands in so the comparison reports a readable mismatch
    // instead of building a std::string from a null pointer.
    const char* word = utokenize::keywordOf(static_cast<uint8_t>(code));
    EXPECT_EQ(std::string(word ? word : "(none)"), f->name) << code;
  }
  // Without this, a functionShape that matched no byte would leave the loop checking nothing and
  // passing.
  EXPECT_GT(functions, 0);
}

}  // namespace
