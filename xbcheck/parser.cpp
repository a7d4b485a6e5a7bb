// The parser's cursor and the loop over the statements of a line.
#include "xbcheck/parser.h"

#include <cmath>

namespace xbcheck {

void Parser::expectEnd() {
  if (atEnd()) return;
  const Token& t = *peek();
  if (t.kind == TokKind::Name && t.odd) throw Unjudged{};
  syntax("unexpected " + std::string(t.kind == TokKind::String ? "string" : std::string(t.text)));
}

[[gnu::noinline, gnu::cold]] void Parser::notAName(const char* missing) {
  const Token* t = peek();
  if (!t || atEnd() || t->kind != TokKind::Name) syntax(missing);
  throw Unjudged{};  // a name holding a character no name may hold
}

void Parser::syntax(std::string detail) { throw Fault{TiText::SyntaxError, Severity::Error, std::move(detail)}; }

[[gnu::noinline, gnu::cold]] void Parser::syntax(const char* detail) { syntax(std::string(detail)); }

[[gnu::noinline, gnu::cold]] void Parser::mismatch(const char* detail) { mismatch(std::string(detail)); }

void Parser::mismatch(std::string detail) {
  throw Fault{TiText::StringNumberMismatch, Severity::Error, std::move(detail)};
}

void Parser::note(Severity severity, TiText text, std::string detail, When when) {
  if (!callName_.empty()) builtinMessages_.push_back({messages_.size(), callName_});
  messages_.push_back(Message{xbLine_, std::string(statementText()), severity, text, when, std::move(detail)});
}

void Parser::range(const Value& v, double lo, double hi, const char* what, bool firm) {
  if (!v.constant || (v.number >= lo && v.number <= hi)) return;
  std::string bounds = std::to_string(static_cast<long long>(lo));
  bounds += hi >= 1e300 ? " or more" : " to " + std::to_string(static_cast<long long>(hi));
  note(firm ? Severity::Error : Severity::Warning, TiText::BadValue, std::string(what) + " must be " + bounds);
}

void Parser::event(Shape shape, std::string_view name, int32_t value) {
  // Statements of no structure of their own matter only after the first SUB
  // (where nothing but SUB blocks may follow); before it, most of a
  // program's statements would be kept for nothing.
  if (shape == Shape::Sub) subSeen_ = true;
  if (shape == Shape::Other && !subSeen_) return;
  facts_.events.push_back(Event{shape, ifDepth_ > 0, name, value, lineIndex_, statementText()});
}

void Parser::setStatementText() {
  statementStart_ = i_;
  statementTextKnown_ = false;
}

std::string_view Parser::statementText() {
  if (statementTextKnown_) return statementText_;
  statementTextKnown_ = true;
  const std::vector<Token>& t = *tokens_;
  const size_t from = statementStart_;
  size_t k = from;
  size_t last = from;
  while (k < t.size() && !(t[k].kind == TokKind::Keyword && t[k].code == tok::DoubleColon)) last = k++;
  if (from >= t.size()) {
    statementText_ = {};
    return statementText_;
  }
  statementText_ = text_.substr(t[from].pos, t[last].end - t[from].pos);
  return statementText_;
}

void Parser::checkLine(const LexedLine& line, std::string_view text, int32_t xbLine, uint32_t lineIndex) {
  tokens_ = &line.tokens;
  text_ = text;
  xbLine_ = xbLine;
  lineIndex_ = lineIndex;
  i_ = 0;
  const size_t n = line.tokens.size();
  while (i_ < n) {
    if (accept(tok::DoubleColon)) continue;
    ifDepth_ = 0;
    callName_ = {};
    faultWhen_ = When::LineRuns;
    // Every statement counts for the pre-scan's structure rules; one that
    // records no structural event of its own (or only ones after THEN/ELSE)
    // is recorded as "other".
    const size_t eventsBefore = facts_.events.size();
    const auto recordOther = [&] {
      for (size_t k = eventsBefore; k < facts_.events.size(); ++k)
        if (!facts_.events[k].conditional) return;
      ifDepth_ = 0;
      // Before the first SUB, event() keeps no "other" statement: asked
      // here, so the common case costs no call.
      if (subSeen_) event(Shape::Other);
    };
    // After a fault (or a statement not judged) the rest of the statement is
    // passed over; true when the rest of the line is: inside THEN or ELSE its
    // ELSE would otherwise look like a statement of its own.
    const auto leaveStatement = [&] {
      callName_ = {};
      const int depth = ifDepth_;
      recordOther();
      ifDepth_ = depth;
      if (ifDepth_ > 0) return true;
      while (i_ < n && !at(tok::DoubleColon)) ++i_;
      return false;
    };
    try {
      statement();
      if (!atEnd()) expectEnd();
      recordOther();
    } catch (const Fault& f) {
      note(f.severity, f.text, f.detail, faultWhen_);  // a fault in a built-in's arguments keeps its name
      if (leaveStatement()) return;
    } catch (const Unjudged&) {
      if (leaveStatement()) return;
    }
  }
}

}  // namespace xbcheck
