// Expressions as the TI reads them, with the kind (number or string) of
// every part, so that mixed kinds are found before the line runs.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "common/strutil.h"
#include "xbcheck/functions.h"
#include "xbcheck/parser.h"

namespace xbcheck {

namespace {

Value numberValue() {
  Value v;
  v.kind = Kind::Num;
  return v;
}

bool isNum(const Value& v) { return v.kind != Kind::Str; }
bool isStr(const Value& v) { return v.kind != Kind::Num; }

bool isRelation(const Token* t) {
  return t && t->kind == TokKind::Keyword &&
         (t->code == tok::Equals || t->code == tok::Less || t->code == tok::Greater);
}

// The binding levels of the binary operators, loosest first. NOT (between
// AND and the relations) and a leading sign (at the level of + and -) are
// prefixes of their level.
enum Level : int8_t {
  NoOperator = -1,
  OrLevel = 0,  // OR XOR
  AndLevel,
  NotLevel,
  RelationLevel,  // = < > and their pairs
  JoinLevel,      // &
  SumLevel,       // + -
  ProductLevel,   // * /
  PowerLevel,     // ^
};

constexpr std::array<Level, 256> operatorLevels() {
  std::array<Level, 256> of{};
  of.fill(NoOperator);
  of[tok::Or] = of[tok::Xor] = OrLevel;
  of[tok::And] = AndLevel;
  of[tok::Equals] = of[tok::Less] = of[tok::Greater] = RelationLevel;
  of[tok::Amp] = JoinLevel;
  of[tok::Plus] = of[tok::Minus] = SumLevel;
  of[tok::Times] = of[tok::Divide] = ProductLevel;
  of[tok::Power] = PowerLevel;
  return of;
}
constexpr std::array<Level, 256> kOperatorLevel = operatorLevels();

Level operatorLevel(const Token* t) {
  return t && t->kind == TokKind::Keyword ? kOperatorLevel[t->code] : NoOperator;
}

}  // namespace

Value Parser::expression() { return operand(OrLevel); }

Value Parser::numeric(const char* what) {
  Value v = expression();
  if (v.kind == Kind::Str) mismatch(std::string(what) + " must be a number");
  return v;
}

Value Parser::string(const char* what) {
  Value v = expression();
  if (v.kind == Kind::Num) mismatch(std::string(what) + " must be a string");
  return v;
}

// One loop over the operators instead of one function per level: every
// operand would otherwise pass through all eight levels. An operator's right
// side is read at the next tighter level, so operators of one level group
// from the left, and each pair is judged as soon as its right side is read,
// in the order a function per level would judge them.
Value Parser::operand(int minLevel) {
  Value left;
  if (minLevel <= NotLevel && at(tok::Not)) {
    next();
    const Value v = operand(NotLevel);
    if (!isNum(v)) mismatch("NOT takes a number");
    left = numberValue();
  } else if (minLevel <= SumLevel && (at(tok::Minus) || at(tok::Plus))) {
    left = signedTerm();
  } else {
    left = primary();
  }
  for (;;) {
    const Level level = operatorLevel(peek());
    if (level < minLevel) return left;
    const uint8_t op = next().code;
    switch (level) {
      case OrLevel:
      case AndLevel: {
        const Value right = operand(level + 1);
        if (!isNum(left) || !isNum(right)) mismatch(level == OrLevel ? "OR and XOR take numbers" : "AND takes numbers");
        left = numberValue();
        break;
      }
      case RelationLevel: {
        // <=, >=, <> are two tokens.
        if (isRelation(peek()) && !at(tok::Less)) next();
        const Value right = operand(JoinLevel);
        if ((left.kind == Kind::Num && right.kind == Kind::Str) || (left.kind == Kind::Str && right.kind == Kind::Num))
          mismatch("a comparison of a string with a number");
        left = numberValue();
        break;
      }
      case JoinLevel: {
        const Value right = operand(SumLevel);
        if (!isStr(left) || !isStr(right)) mismatch("& joins strings");
        left = Value{};
        left.kind = Kind::Str;
        break;
      }
      case SumLevel: {
        const Value right = operand(ProductLevel);
        if (!isNum(left) || !isNum(right))
          mismatch(op == tok::Plus ? "+ takes numbers (& joins strings)" : "- takes numbers");
        left = numberValue();
        break;
      }
      case ProductLevel: {
        const Value right = operand(PowerLevel);
        if (!isNum(left) || !isNum(right)) mismatch("* and / take numbers");
        left = numberValue();
        break;
      }
      case PowerLevel: {
        const Value right = (at(tok::Minus) || at(tok::Plus)) ? signedTerm() : primary();
        if (!isNum(left) || !isNum(right)) mismatch("^ takes numbers");
        left = numberValue();
        break;
      }
      case NotLevel:
      case NoOperator:
        return left;  // not binary operators: never met here
    }
  }
}

// A sign binds less tightly than ^ and * /: -2^2 is -4.
Value Parser::signedTerm() {
  if (at(tok::Minus) || at(tok::Plus)) {
    const bool minus = at(tok::Minus);
    next();
    Value v = operand(ProductLevel);
    if (!isNum(v)) mismatch("a sign before a string");
    Value out = numberValue();
    if (v.constant) {
      out.constant = true;
      out.number = minus ? -v.number : v.number;
    }
    return out;
  }
  return operand(ProductLevel);
}

void Parser::subscripts() {
  // A(...) is an element or a DEF function; a DEF function may take a
  // string, so the kinds inside are not judged here.
  do {
    expression();
  } while (accept(tok::Comma));
  expect(tok::RParen, "a ) after the subscripts");
}

Value Parser::primary() {
  if (atEnd()) syntax("an expression is missing");
  const Token& t = next();
  Value v;
  switch (t.kind) {
    case TokKind::Number: {
      v.kind = Kind::Num;
      v.constant = true;
      // Most constants are small whole numbers, read exactly without the
      // general conversion.
      if (!t.text.empty() && t.text.size() <= 15 &&
          std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int64_t whole = 0;
        for (char c : t.text) whole = whole * 10 + (c - '0');
        v.number = static_cast<double>(whole);
        return v;
      }
      const auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v.number);
      if (r.ec != std::errc()) v.constant = false;
      return v;
    }
    case TokKind::String:
      v.kind = Kind::Str;
      v.emptyString = t.text.empty();
      return v;
    case TokKind::Rest:
      throw Unjudged{};
    case TokKind::Name:
      if (t.odd) throw Unjudged{};
      // BIN$("hex") is a string constant: it is written out before tokenizing.
      if (t.text.size() == 4 && strutil::equalsNoCase(t.text, "BIN$") && at(tok::LParen) && peek(1) &&
          peek(1)->kind == TokKind::String && at(tok::RParen, 2)) {
        i_ += 3;
        v.kind = Kind::Str;
        return v;
      }
      v.kind = t.text.back() == '$' ? Kind::Str : Kind::Num;
      v.variable = true;
      if (accept(tok::LParen)) subscripts();
      return v;
    case TokKind::Keyword:
      break;
  }
  return keywordOperand(t);
}

// Kept apart from primary(), whose names and numbers are most operands: what
// a sign, a parenthesis or a function needs would make every call dearer.
[[gnu::noinline]] Value Parser::keywordOperand(const Token& t) {
  Value v;
  // A sign after an operator (2*-3, A^-1) applies to the operand after it.
  if (t.code == tok::Minus || t.code == tok::Plus) {
    const Value term = operand(PowerLevel);
    if (!isNum(term)) mismatch("a sign before a string");
    v = numberValue();
    v.constant = term.constant;
    v.number = t.code == tok::Minus ? -term.number : term.number;
    return v;
  }
  if (t.code == tok::LParen) {
    v = expression();
    expect(tok::RParen, "a ) is missing");
    v.variable = false;
    return v;
  }
  return function(t);
}

Value Parser::function(const Token& t) {
  if (t.code == tok::Tab) syntax("TAB only as a PRINT or DISPLAY item");
  const FunctionShape* f = functionShape(t.code);
  if (!f) syntax(std::string(t.text) + " cannot stand in an expression");
  if (f->xbOnly && dialect_ == Dialect::TiBasic) throw Unjudged{};
  Value result;
  result.kind = f->stringResult ? Kind::Str : Kind::Num;
  const std::string_view args = f->args;
  if (args.empty()) {
    if (at(tok::LParen)) syntax(std::string(f->name) + " takes no arguments");
    return result;
  }
  expect(tok::LParen, (std::string(f->name) + " needs (").c_str());
  std::vector<Value> values;
  for (size_t k = 0;; ++k) {
    if (k >= args.size()) syntax(std::string(f->name) + " takes " + std::to_string(args.size()) + " argument" +
                                 (args.size() == 1 ? "" : "s"));
    Value a = expression();
    if (args[k] == 'n' && a.kind == Kind::Str) mismatch(std::string(f->name) + " wants a number");
    if (args[k] == 's' && a.kind == Kind::Num) mismatch(std::string(f->name) + " wants a string");
    values.push_back(a);
    if (accept(tok::Comma)) continue;
    if (k + 1 != args.size())
      syntax(std::string(f->name) + " takes " + std::to_string(args.size()) + " arguments");
    break;
  }
  expect(tok::RParen, "a ) is missing");
  const std::string_view name = f->name;
  if (name == "ASC" && values[0].emptyString) note(Severity::Error, TiText::BadArgument, "ASC of \"\"");
  if ((name == "SQR" && values[0].constant && values[0].number < 0) ||
      (name == "LOG" && values[0].constant && values[0].number <= 0))
    note(Severity::Error, TiText::BadArgument, std::string(name) + " of " + (name == "LOG" ? "0 or less" : "a negative number"));
  if (name == "CHR$") range(values[0], 0, 32767, "CHR$ code", false);
  if (name == "SEG$") range(values[1], 1, 1e300, "SEG$ position", false);
  return result;
}

Value Parser::target() {
  const Token& t = name("a variable is missing");
  Value v;
  v.kind = t.text.back() == '$' ? Kind::Str : Kind::Num;
  v.variable = true;
  if (accept(tok::LParen)) subscripts();
  return v;
}

void Parser::targetList() {
  do {
    target();
  } while (accept(tok::Comma));
}

}  // namespace xbcheck
