// The statement parser: reads the words of one line the way the TI reads a
// statement when it runs, and reports what it would refuse. Expressions
// (expression.cpp), statement shapes (statements.cpp) and the built-in
// subprograms (builtins.cpp) are its parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xbcheck/facts.h"
#include "xbcheck/lexer.h"
#include "xbcheck/message.h"

namespace xbcheck {

enum class Kind : uint8_t { Num, Str, Any };

// What an expression or a CALL argument turned out to be.
// (The flags are bits, so that a Value fits in two registers: every level
// of an expression hands one back.)
struct Value {
  Kind kind = Kind::Any;
  bool constant : 1 = false;     // a numeric constant, with its value
  bool emptyString : 1 = false;  // the constant ""
  bool variable : 1 = false;     // a name or an element: something that can receive a value
  bool wholeArray : 1 = false;   // A() or A(,) in a CALL
  bool hash : 1 = false;         // written after "#"
  bool all : 1 = false;          // the word ALL
  bool omitted : 1 = false;      // nothing between two commas
  double number = 0;
};

// A fault that ends the statement's check.
struct Fault {
  TiText text;
  Severity severity;
  std::string detail;
};
// The statement holds something the check cannot judge: it stays silent.
struct Unjudged {};

class Parser {
 public:
  Parser(Dialect dialect, ProgramFacts& facts, std::vector<Message>& messages)
      : dialect_(dialect), facts_(facts), messages_(messages) {}

  // Checks every statement of one lexed line.
  void checkLine(const LexedLine& line, std::string_view text, int32_t xbLine, uint32_t lineIndex);

  // Parts used by the statement and built-in checks.
  Value expression();
  Value numeric(const char* what);
  Value string(const char* what);
  Value target();  // a variable that receives a value
  void targetList();

 private:
  friend struct BuiltinCheck;

  // Cursor over the current statement's tokens.
  const Token* peek(size_t ahead = 0) const;
  bool atEnd() const;
  bool at(uint8_t code, size_t ahead = 0) const;
  bool accept(uint8_t code);
  void expect(uint8_t code, const char* what);
  void expectEnd();
  const Token& next();
  // The name that must come next; one holding a character no name may hold
  // is not judged.
  const Token& name(const char* missing);
  [[noreturn]] void notAName(const char* missing);
  [[noreturn]] void syntax(std::string detail);
  [[noreturn]] void mismatch(std::string detail);
  // For a fixed text: the string is made in the cold call, not in the hot
  // function that finds the fault.
  [[noreturn]] void syntax(const char* detail);
  [[noreturn]] void mismatch(const char* detail);
  // A finding that does not end the statement's check.
  void note(Severity severity, TiText text, std::string detail, When when = When::LineRuns);
  void range(const Value& v, double lo, double hi, const char* what, bool firm);

  // An expression of the operators that bind at least as tightly as
  // `minLevel` (the levels are in expression.cpp).
  Value operand(int minLevel);
  Value signedTerm();  // a sign before a product, or the product
  Value primary();
  Value keywordOperand(const Token& t);  // a sign, a parenthesis or a function
  Value function(const Token& t);
  void subscripts();

  // Statements.
  void statementList();
  void statement();
  void ifStatement();
  void callStatement();
  void printItems();
  void printStatement();
  void displayStatement();
  void fileNumber();
  void usingClause();
  void usingAndItems();  // [USING format [: items]] or items
  void recordNumber();   // REC n after "#n,"
  void lineNumber(bool restore = false);
  bool screenOptions(bool acceptOptions);
  void assignment();
  void forStatement();
  void nextStatement();
  void onStatement();
  void openStatement();
  void inputStatement(bool linput);
  void dimStatement();
  void defStatement();
  void subStatement();
  void event(Shape shape, std::string_view name = {}, int32_t value = -1);
  // The statement's text is wanted only by a message or a recorded fact,
  // so it is found when first asked for, not for every statement.
  void setStatementText();
  std::string_view statementText();

  // Built-in subprograms: true when `name` is one (and its arguments were checked).
  bool builtinCall(std::string_view name, const std::vector<Value>& args, bool parenthesised);
  Value callArgument();

  Dialect dialect_;
  ProgramFacts& facts_;
  std::vector<Message>& messages_;

  std::vector<Value> callArgs_;
  const std::vector<Token>* tokens_ = nullptr;
  size_t i_ = 0;
  int ifDepth_ = 0;                  // inside THEN/ELSE: ELSE ends a statement
  When faultWhen_ = When::LineRuns;  // when the TI finds a fault of the current statement
  std::string_view text_;
  std::string_view statementText_;
  size_t statementStart_ = 0;  // token index where the current statement starts
  bool statementTextKnown_ = false;
  int32_t xbLine_ = 0;
  uint32_t lineIndex_ = 0;
  bool subSeen_ = false;  // a SUB statement was met
  // The built-in subprogram whose arguments are being checked: a SUB of the
  // same name in the program takes its place, and its messages are dropped.
  std::string_view callName_;

 public:
  struct BuiltinMessage {
    size_t index;
    std::string_view name;
  };
  std::vector<BuiltinMessage> builtinMessages_;
};

// The cursor is asked for every token several times over (each expression
// level looks at the next one), so it lives here, where it inlines.
inline const Token* Parser::peek(size_t ahead) const {
  const size_t k = i_ + ahead;
  return k < tokens_->size() ? &(*tokens_)[k] : nullptr;
}

inline bool Parser::atEnd() const {
  const Token* t = peek();
  if (!t) return true;
  if (t->kind != TokKind::Keyword) return false;
  return t->code == tok::DoubleColon || (ifDepth_ > 0 && t->code == tok::Else);
}

inline bool Parser::at(uint8_t code, size_t ahead) const {
  const Token* t = peek(ahead);
  return t && t->kind == TokKind::Keyword && t->code == code;
}

inline bool Parser::accept(uint8_t code) {
  if (!at(code)) return false;
  ++i_;
  return true;
}

inline const Token& Parser::name(const char* missing) {
  const Token* t = peek();
  if (!t || atEnd() || t->kind != TokKind::Name || t->odd) notAName(missing);
  ++i_;
  return *t;
}

inline void Parser::expect(uint8_t code, const char* what) {
  if (!accept(code)) syntax(what);
}

inline const Token& Parser::next() {
  const Token* t = peek();
  if (!t) syntax("the statement ends too soon");
  ++i_;
  return *t;
}

}  // namespace xbcheck
