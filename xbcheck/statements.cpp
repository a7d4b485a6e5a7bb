// The shapes of the statements: what may follow each keyword.
#include <charconv>
#include <cmath>

#include "xbcheck/parser.h"

namespace xbcheck {

namespace {

// True only when all of `text` parses as a double with no fraction: "10" and "10.0" give 10, while
// "10.5" and "10A" fail. The value is written only on success.
bool isWhole(std::string_view text, double* value) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v != std::floor(v)) return false;
  *value = v;
  return true;
}

}  // namespace

// Parses statements joined by "::". Inside an IF branch, atEnd is true at ELSE, so the loop
// returns there and leaves the ELSE to ifStatement. "X=1::" loops again and finds a statement
// missing.
void Parser::statementList() {
  for (;;) {
    if (atEnd()) syntax("a statement is missing");
    statement();
    if (!atEnd()) expectEnd();
    if (!accept(tok::DoubleColon)) return;  // at ELSE or the end of the line
  }
}

// A number out of range gives only a warning and records no jump; a good one becomes a JumpRef for
// the cross-line checks, marked when it comes from RESTORE.
void Parser::lineNumber(bool restore) {
  const Token* t = peek();
  if (!t || atEnd() || t->kind != TokKind::Number) syntax("a line number is missing");
  next();
  double v = 0;
  if (!isWhole(t->text, &v)) syntax("a line number is a whole number");
  if (v < 1 || v > 32767) {
    note(Severity::Warning, TiText::BadLineNumber, "line numbers run from 1 to 32767");
    return;
  }
  facts_.jumps.push_back(JumpRef{static_cast<int32_t>(v), restore, lineIndex_, statementText()});
}

// setStatementText comes first so that every message and fact below names this statement;
// statementList has already checked that a token is here.
void Parser::statement() {
  setStatementText();
  const Token& t = *peek();
  if (t.kind == TokKind::Name) {
    assignment();
    return;
  }
  if (t.kind != TokKind::Keyword) syntax("a statement cannot start with " + std::string(t.text));
  const bool tiBasic = dialect_ == Dialect::TiBasic;
  // The pre-scan reads these statements already when RUN starts.
  if (t.code == tok::Dim || t.code == tok::Def || t.code == tok::Sub || t.code == tok::For ||
      t.code == tok::Next || t.code == tok::Option)
    faultWhen_ = When::RunStart;
  switch (t.code) {
    case tok::Let:
      next();
      return assignment();
    case tok::If:
      return ifStatement();
    case tok::For:
      return forStatement();
    case tok::Next:
      return nextStatement();
    case tok::Goto:
    case tok::Gosub:
      next();
      lineNumber();
      return;
    case tok::Go:
      next();
      if (!accept(tok::To) && !accept(tok::Sub)) syntax("GO needs TO or SUB");
      lineNumber();
      return;
    case tok::Return:
      next();
      if (atEnd() || accept(tok::Next)) return;
      lineNumber();
      return;
    case tok::End:
      next();
      event(Shape::End);
      return;
    case tok::Stop:
    case tok::Trace:
    case tok::Untrace:
      next();
      return;
    case tok::Randomize:
      next();
      if (!atEnd()) numeric("the RANDOMIZE seed");
      return;
    case tok::Data:
    case tok::Image:
      // In the TI Basic dialect IMAGE, ACCEPT, LINPUT, SUB, SUBEND and SUBEXIT are not judged:
      // throwing Unjudged ends the statement's check silently.
      if (tiBasic && t.code == tok::Image) throw Unjudged{};
      next();
      // The text of a DATA or IMAGE statement, if any, is one Rest token and is skipped unparsed.
      if (peek() && peek()->kind == TokKind::Rest) next();
      return;
    case tok::Dim:
      return dimStatement();
    case tok::Def:
      return defStatement();
    case tok::Call:
      return callStatement();
    case tok::Print:
      next();
      return printStatement();
    case tok::Display:
      next();
      return displayStatement();
    case tok::Accept:
      if (tiBasic) throw Unjudged{};
      next();
      // With screen options a ":" must separate them from the variable; without them a leading ":"
      // may stand or not.
      if (screenOptions(true)) expect(tok::Colon, "a : before the variable");
      else accept(tok::Colon);
      target();
      return;
    case tok::Input:
    case tok::Linput:
      if (tiBasic && t.code == tok::Linput) throw Unjudged{};
      return inputStatement(t.code == tok::Linput);
    case tok::Read:
      next();
      targetList();
      return;
    case tok::Restore:
      next();
      if (atEnd()) return;
      // "RESTORE #n[,REC r]" repositions a file; otherwise a line number follows, recorded as a
      // RESTORE jump.
      if (at(tok::Hash)) {
        fileNumber();
        if (accept(tok::Comma)) recordNumber();
        return;
      }
      lineNumber(true);
      return;
    case tok::Open:
      return openStatement();
    case tok::Close:
      next();
      fileNumber();
      if (accept(tok::Colon)) expect(tok::Delete, "CLOSE #n: takes DELETE only");
      return;
    case tok::Delete:
      next();
      string("the file name");
      return;
    case tok::On:
      return onStatement();
    case tok::Option: {
      next();
      expect(tok::Base, "OPTION needs BASE");
      const Token* v = peek();
      // The OptionBase event is recorded with value -1 before the fault, because syntax does not
      // return and the pre-scan must still see this OPTION BASE's place against DIM.
      if (!v || atEnd() || v->kind != TokKind::Number) {
        event(Shape::OptionBase);
        syntax("OPTION BASE takes 0 or 1");
      }
      next();
      double value = -1;
      const bool whole = isWhole(v->text, &value);
      // Only 0 or 1 is recorded as the base; anything else is kept as -1.
      event(Shape::OptionBase, {}, whole && (value == 0 || value == 1) ? static_cast<int32_t>(value) : -1);
      if (!whole || (value != 0 && value != 1))
        note(Severity::Warning, TiText::OptionBaseError, "OPTION BASE takes 0 or 1", When::RunStart);
      return;
    }
    case tok::Break:
    case tok::Unbreak:
      next();
      if (atEnd()) return;
      do {
        const Token* v = peek();
        if (!v || v->kind != TokKind::Number) syntax("BREAK takes line numbers");
        next();
      } while (accept(tok::Comma));
      return;
    case tok::Sub:
      if (tiBasic) throw Unjudged{};
      return subStatement();
    case tok::Subend:
    case tok::Subexit:
      if (tiBasic) throw Unjudged{};
      next();
      event(t.code == tok::Subend ? Shape::Subend : Shape::Subexit);
      return;
    case tok::Run:
      next();
      if (atEnd()) return;
      // A number after RUN is a line number to check; anything else is parsed as an expression.
      if (peek()->kind == TokKind::Number) {
        lineNumber();
        return;
      }
      expression();
      return;
    default:
      syntax(std::string(t.text) + " does not start a statement");
  }
}

// "A,B=1" assigns to several targets. The first target's kind alone decides the mismatch check; a
// later target of another kind only draws a warning, and a kind of Any escapes both checks.
void Parser::assignment() {
  const Value first = target();
  while (accept(tok::Comma)) {
    const Value more = target();
    if (more.kind != first.kind)
      note(Severity::Warning, TiText::StringNumberMismatch, "one assignment to string and numeric variables");
  }
  expect(tok::Equals, "an = is missing");
  const Value v = expression();
  if (first.kind == Kind::Num && v.kind == Kind::Str) mismatch("a string given to a numeric variable");
  if (first.kind == Kind::Str && v.kind == Kind::Num) mismatch("a number given to a string variable");
}

// Each branch is either a line number jump or a statement list parsed with ifDepth_ raised, so
// that ELSE ends it. At the outer level an ELSE straight after THEN counts as nothing after THEN;
// when nested, atEnd already stops at ELSE.
void Parser::ifStatement() {
  next();
  expression();
  expect(tok::Then, "IF needs THEN");
  const auto branch = [this](const char* word) {
    if (atEnd() || (ifDepth_ == 0 && at(tok::Else))) syntax(std::string("nothing after ") + word);
    if (peek()->kind == TokKind::Number) {
      lineNumber();
      return;
    }
    ++ifDepth_;
    statementList();
    --ifDepth_;
  };
  branch("THEN");
  if (accept(tok::Else)) branch("ELSE");
}

// The For event is recorded before the variable is checked, so a FOR with a faulty variable still
// takes part in loop pairing. A name ending in "$" is a string variable.
void Parser::forStatement() {
  next();
  const Token& v = name("FOR needs a variable");
  event(Shape::For, v.text);
  if (v.text.back() == '$') syntax("FOR needs a numeric variable");
  if (at(tok::LParen)) syntax("FOR needs a simple variable");
  expect(tok::Equals, "FOR needs =");
  numeric("the start value");
  expect(tok::To, "FOR needs TO");
  numeric("the limit");
  if (accept(tok::Step)) numeric("the step");
}

// A bare NEXT records a nameless event, which the pairing passes over, and draws a warning instead
// of ending the check.
void Parser::nextStatement() {
  next();
  if (atEnd()) {
    event(Shape::Next);
    note(Severity::Warning, TiText::SyntaxError, "NEXT needs its variable");
    return;
  }
  const Token& v = next();
  if (v.kind != TokKind::Name) syntax("NEXT needs a variable");
  event(Shape::Next, v.text);
}

// ON BREAK, ON ERROR and ON WARNING come first; anything else is a computed GOTO or GOSUB whose
// line numbers are each recorded as jumps.
void Parser::onStatement() {
  next();
  if (accept(tok::Break)) {
    if (!accept(tok::Stop) && !accept(tok::Next)) syntax("ON BREAK takes STOP or NEXT");
    return;
  }
  if (accept(tok::Error)) {
    if (!accept(tok::Stop)) lineNumber();
    return;
  }
  if (accept(tok::Warning)) {
    if (!accept(tok::Print) && !accept(tok::Stop) && !accept(tok::Next))
      syntax("ON WARNING takes PRINT, STOP or NEXT");
    return;
  }
  numeric("the ON value");
  if (accept(tok::Go)) {
    if (!accept(tok::To) && !accept(tok::Sub)) syntax("GO needs TO or SUB");
  } else if (!accept(tok::Goto) && !accept(tok::Gosub)) {
    syntax("ON needs GOTO or GOSUB");
  }
  do {
    lineNumber();
  } while (accept(tok::Comma));
}

void Parser::fileNumber() {
  expect(tok::Hash, "a # and file number are missing");
  // A file number outside 0 to 255 draws a finding marked not firm.
  range(numeric("the file number"), 0, 255, "a file number", false);
}

void Parser::recordNumber() {
  expect(tok::Rec, "REC is missing");
  numeric("the record number");
}

void Parser::usingClause() {
  expect(tok::Using, "USING is missing");
  if (peek() && peek()->kind == TokKind::Number) {
    lineNumber();
    return;
  }
  string("the USING format");
}

// Separators (; , :) may repeat and may start or end the list, but two items need one between
// them: in "PRINT A B", B is a fault. TAB(n) is read as an item of its own.
void Parser::printItems() {
  bool needSeparator = false;
  while (!atEnd()) {
    if (accept(tok::Semicolon) || accept(tok::Comma) || accept(tok::Colon)) {
      needSeparator = false;
      continue;
    }
    if (needSeparator) syntax("a separator is missing between two items");
    if (accept(tok::Tab)) {
      expect(tok::LParen, "TAB needs (");
      numeric("TAB's column");
      expect(tok::RParen, "a ) is missing");
    } else {
      expression();
    }
    needSeparator = true;
  }
}

void Parser::usingAndItems() {
  if (at(tok::Using)) {
    usingClause();
    if (atEnd()) return;
    expect(tok::Colon, "a : after the USING format");
  }
  printItems();
}

// PRINT [#n[,REC n]] [: items | ,USING ... | USING ...]
void Parser::printStatement() {
  // "PRINT #n,REC r," takes an optional comma after the record number; without USING, a ":" must
  // come before any items.
  if (at(tok::Hash)) {
    fileNumber();
    if (accept(tok::Comma)) {
      if (accept(tok::Rec)) {
        numeric("the record number");
        accept(tok::Comma);
      }
    }
    if (!at(tok::Using)) {
      if (atEnd()) return;
      expect(tok::Colon, "a : after the file number");
      printItems();
      return;
    }
  }
  usingAndItems();
}

void Parser::displayStatement() {
  // DISPLAY takes every screen option except VALIDATE, which only ACCEPT allows.
  const bool options = screenOptions(false);
  if (options) {
    if (atEnd()) return;
    if (!accept(tok::Colon) && !at(tok::Using)) syntax("a : after the DISPLAY options");
  }
  usingAndItems();
}

// Reads options in any order and any number, and returns true when at least one was read. AT
// checks row 1 to 24 and column 1 to 28 as firm ranges; BEEP takes nothing but still counts.
bool Parser::screenOptions(bool acceptOptions) {
  bool any = false;
  for (;;) {
    if (accept(tok::At)) {
      expect(tok::LParen, "AT needs (");
      const Value row = numeric("the row");
      expect(tok::Comma, "AT takes a row and a column");
      const Value column = numeric("the column");
      expect(tok::RParen, "a ) is missing");
      range(row, 1, 24, "the row", true);
      range(column, 1, 28, "the column", true);
    } else if (acceptOptions && accept(tok::Validate)) {
      expect(tok::LParen, "VALIDATE needs (");
      do {
        if (!accept(tok::Ualpha) && !accept(tok::Digit) && !accept(tok::Numeric)) string("a VALIDATE item");
      } while (accept(tok::Comma));
      expect(tok::RParen, "a ) is missing");
    } else if (accept(tok::Beep)) {
    } else if (accept(tok::Erase)) {
      expect(tok::All, "ERASE needs ALL");
    } else if (accept(tok::Size)) {
      expect(tok::LParen, "SIZE needs (");
      numeric("the size");
      expect(tok::RParen, "a ) is missing");
    } else {
      return any;
    }
    any = true;
  }
}

void Parser::inputStatement(bool linput) {
  next();
  bool file = false;
  if (at(tok::Hash)) {
    file = true;
    fileNumber();
    if (accept(tok::Comma)) recordNumber();
    expect(tok::Colon, "a : after the file number");
  } else {
    // A prompt is whatever stands before a : outside parentheses.
    int depth = 0;
    bool prompt = false;
    for (size_t k = 0; peek(k); ++k) {
      const Token& t = *peek(k);
      if (t.kind != TokKind::Keyword) continue;
      if (t.code == tok::DoubleColon) break;
      if (t.code == tok::LParen) ++depth;
      if (t.code == tok::RParen) --depth;
      if (t.code == tok::Colon && depth == 0) {
        prompt = true;
        break;
      }
    }
    if (prompt) {
      string("the prompt");
      expect(tok::Colon, "a : after the prompt");
    }
  }
  // LINPUT takes exactly one target, and a numeric one is a mismatch.
  if (linput) {
    if (target().kind == Kind::Num) mismatch("LINPUT reads into a string variable");
    return;
  }
  do {
    // The loop condition stops at a trailing comma after a file input, so "INPUT #1:A," parses.
    target();
    // INPUT #n: A, leaves the record pending.
  } while (accept(tok::Comma) && !(file && atEnd()));
}

void Parser::openStatement() {
  next();
  fileNumber();
  expect(tok::Colon, "a : after the file number");
  string("the file name");
  // Each option follows a comma; the organisation words take an optional record length, and any
  // other word is a fault.
  while (accept(tok::Comma)) {
    if (accept(tok::Display) || accept(tok::Internal) || accept(tok::Input) || accept(tok::Output) ||
        accept(tok::Update) || accept(tok::Append) || accept(tok::Permanent))
      continue;
    if (accept(tok::Sequential) || accept(tok::Relative) || accept(tok::Fixed) || accept(tok::Variable)) {
      if (!atEnd() && !at(tok::Comma)) numeric("the record length");
      continue;
    }
    syntax("an OPEN option is unknown");
  }
}

void Parser::dimStatement() {
  next();
  do {
    name("DIM needs an array name");
    expect(tok::LParen, "DIM needs (");
    int dimensions = 0;
    do {
      const Token* bound = peek();
      double v = 0;
      // Each bound must be a whole number constant token; expressions and names are faults.
      if (!bound || bound->kind != TokKind::Number || !isWhole(bound->text, &v))
        syntax("DIM bounds are whole number constants");
      next();
      ++dimensions;
    } while (accept(tok::Comma));
    expect(tok::RParen, "a ) is missing");
    if (dimensions > 7) syntax("an array has at most 7 dimensions");
  } while (accept(tok::Comma));
  // One Dim event per statement, recorded only after every array parsed: a faulty DIM records
  // none.
  event(Shape::Dim);
}

void Parser::defStatement() {
  next();
  // A name ending in "$" must get a string expression, any other a numeric one; a kind of Any
  // passes either way.
  const Token& function = name("DEF needs a name");
  if (accept(tok::LParen)) {
    const Token* p = peek();
    if (!p || p->kind != TokKind::Name) syntax("DEF takes one parameter name");
    next();
    expect(tok::RParen, "DEF takes one parameter");
  }
  expect(tok::Equals, "DEF needs =");
  const Value v = expression();
  const bool stringName = function.text.back() == '$';
  if (stringName && v.kind == Kind::Num) mismatch("a number for a string function");
  if (!stringName && v.kind == Kind::Str) mismatch("a string for a numeric function");
}

void Parser::subStatement() {
  next();
  const Token* name = peek();
  if (!name || atEnd() || name->kind != TokKind::Name) syntax("SUB needs a name");
  next();
  // The Sub event is recorded as soon as the name is read, so the pre-scan sees this SUB even when
  // its parameter list is faulty; the SubDecl comes only after the list parses.
  event(Shape::Sub, name->text);
  int32_t params = 0;
  if (accept(tok::LParen)) {
    do {
      const Token* p = peek();
      if (!p || p->kind != TokKind::Name) syntax("a parameter name is missing");
      next();
      if (accept(tok::LParen)) {
        // An array parameter is written with commas only between its parentheses: A() or A(,).
        while (accept(tok::Comma)) {
        }
        expect(tok::RParen, "an array parameter is written A() or A(,)");
      }
      ++params;
    } while (accept(tok::Comma));
    expect(tok::RParen, "a ) is missing");
  }
  facts_.subs.push_back(SubDecl{name->text, params, lineIndex_});
}

void Parser::callStatement() {
  next();
  const Token& subprogram = name("CALL needs a subprogram name");
  // The member vector is reused by each CALL; `args` refers to it, not a copy.
  std::vector<Value>& args = callArgs_;
  args.clear();
  bool parenthesised = false;
  if (accept(tok::LParen)) {
    parenthesised = true;
    do {
      args.push_back(callArgument());
    } while (accept(tok::Comma));
    expect(tok::RParen, "a ) is missing");
  }
  if (!atEnd()) expectEnd();
  // A built-in name is checked by builtinCall; any other call is recorded with its argument count
  // for the cross-line checks. Note that "CALL X()" gives one omitted argument.
  if (builtinCall(subprogram.text, args, parenthesised)) return;
  facts_.calls.push_back(CallRef{subprogram.text, static_cast<int32_t>(args.size()), lineIndex_, statementText()});
}

Value Parser::callArgument() {
  Value v;
  // A comma or ")" next means an empty argument, marked omitted.
  if (at(tok::Comma) || at(tok::RParen)) {
    v.omitted = true;
    return v;
  }
  if (accept(tok::Hash)) {
    v = numeric("a sprite number");
    v.hash = true;
    return v;
  }
  if (accept(tok::All)) {
    v.all = true;
    return v;
  }
  const Token* t = peek();
  // A whole array is found by a three-token lookahead: a name, "(", then ")" or ",". "A$(,)"
  // becomes a string whole-array variable.
  if (t && t->kind == TokKind::Name && at(tok::LParen, 1) && (at(tok::RParen, 2) || at(tok::Comma, 2))) {
    next();
    next();
    while (accept(tok::Comma)) {
    }
    expect(tok::RParen, "a whole array is written A() or A(,)");
    v.kind = t->text.back() == '$' ? Kind::Str : Kind::Num;
    v.variable = true;
    v.wholeArray = true;
    return v;
  }
  return expression();
}

}  // namespace xbcheck
