/*
 * Evaluates an operand expression to a 16-bit value, together with its segment, whether it is
 * relocatable and whether it uses a REF symbol. evaluate first tries singleTerm for a lone number,
 * name or "$". It then tries offsetTerm for "$" or a name followed by plus or minus a number, and
 * only then runs the Evaluator. The Evaluator reads terms strictly left to right with no
 * precedence, wraps the value modulo 65536 and counts the relocatable terms added and subtracted.
 * The two shortcuts must give the same value, segment and relocation as the Evaluator would. Every
 * error is queued on the Assembler's report, and the first one becomes the result.
 */
#include "expr.h"

#include "context.h"
#include "strutil.h"

namespace ovra {

namespace {

struct Term {
  uint16_t value = 0;
  int segment = kNoSegment;
  bool reloc = false;
  bool external = false;
  Symbol* symbol = nullptr;
};

class Evaluator {
 public:
  Evaluator(Assembler& a, std::string_view text, ExprOptions opts) : a_(a), s_(text), opts_(opts) {}

  int run(ExprResult& out);
  bool forward() const { return forward_; }

 private:
  int term(Term& t);
  int symbolTerm(Term& t);
  // Every error is queued, but only the first becomes the number that run returns.
  void fail(int n) {
    if (!error_) error_ = n;
    a_.errors.queue(n);
  }

  Assembler& a_;
  std::string_view s_;
  ExprOptions opts_;
  size_t pos_ = 0;
  int error_ = 0;
  bool forward_ = false;
};

// An unknown name or one not yet defined leaves the term at 0, marks the expression forward and
// returns 0, so evaluation goes on. Under quietUndefined it queues no error. A REF symbol's stored
// value and segment are taken and the term is marked external.
int Evaluator::symbolTerm(Term& t) {
  size_t start = pos_;
  while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
  std::string_view name = s_.substr(start, pos_ - start);
  if (name.size() > kSignificant) {
    a_.errors.queue(kErrTruncation);
    name = name.substr(0, kSignificant);
  }
  Symbol* sym = a_.symbols.find(name);
  if (!sym) {
    forward_ = true;
    if (!opts_.quietUndefined) fail(kErrUndefined);
    return 0;
  }
  if (sym->has(kDxop)) {
    fail(kErrSyntax);
    return kErrSyntax;
  }
  if (sym->has(kExternal)) {
    t.value = sym->value;
    t.segment = sym->segment;
    t.reloc = sym->has(kRelocatable);
    t.external = true;
    t.symbol = sym;
    return 0;
  }
  if (sym->has(kDefined)) {
    t.value = sym->value;
    t.segment = sym->segment;
    t.reloc = sym->has(kRelocatable);
    return 0;
  }
  forward_ = true;
  if (!opts_.quietUndefined) fail(kErrForward);
  return 0;
}

int Evaluator::term(Term& t) {
  if (pos_ >= s_.size()) {
    fail(kErrSyntax);
    return kErrSyntax;
  }
  char c = s_[pos_];
  // Digits wrap modulo 65536, so "70000" gives 70000 & 0xFFFF = 4464.
  if (isDigit(c)) {
    uint32_t v = 0;
    while (pos_ < s_.size() && isDigit(s_[pos_]))
      v = (v * 10 + static_cast<uint32_t>(s_[pos_++] - '0')) & 0xFFFF;
    t.value = static_cast<uint16_t>(v);
    return 0;
  }
  if (c == '>') {
    ++pos_;
    if (pos_ >= s_.size() || !isHexDigit(s_[pos_])) {
      fail(kErrSyntax);
      return kErrSyntax;
    }
    uint32_t v = 0;
    while (pos_ < s_.size() && isHexDigit(s_[pos_])) {
      char h = s_[pos_++];
      // Clearing bit 0x20 folds a lower-case hex letter to upper case, so ">1f" gives 31.
      uint32_t d =
          isDigit(h) ? static_cast<uint32_t>(h - '0') : static_cast<uint32_t>((h & ~0x20) - 'A' + 10);
      v = (v * 16 + d) & 0xFFFF;
    }
    t.value = static_cast<uint16_t>(v);
    return 0;
  }
  if (c == '\'') {
    // One or two characters; a doubled apostrophe stands for one apostrophe.
    ++pos_;
    std::string chars;
    for (;;) {
      if (pos_ >= s_.size()) {
        fail(kErrSyntax);
        return kErrSyntax;
      }
      if (s_[pos_] == '\'') {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
          chars += '\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      chars += s_[pos_++];
    }
    if (chars.size() > 2) {
      fail(kErrSyntax);
      return kErrSyntax;
    }
    if (chars.empty()) return 0;  // '' is the value 0
    // Two characters pack high byte first: 'AB' gives 0x41*256+0x42 = 16706.
    t.value = static_cast<unsigned char>(chars[0]);
    if (chars.size() == 2)
      t.value = static_cast<uint16_t>(t.value * 256 + static_cast<unsigned char>(chars[1]));
    return 0;
  }
  if (c == '$') {
    ++pos_;
    t.value = a_.here.loc;
    t.segment = a_.here.seg;
    t.reloc = a_.here.reloc;
    return 0;
  }
  if (isLetter(c)) return symbolTerm(t);
  fail(kErrSyntax);
  return kErrSyntax;
}

// With no precedence, "2+3*4" gives (2+3)*4 = 20, not 14.
int Evaluator::run(ExprResult& out) {
  out = ExprResult{};
  uint16_t acc = 0;
  int segment = kNoSegment;
  int added = 0, subtracted = 0;
  bool negMark = false;  // N: the sign the divisions carry
  bool anyOperator = false;
  bool external = false;
  Symbol* externalSymbol = nullptr;
  char op = '+';
  bool first = true;

  if (pos_ < s_.size() && s_[pos_] == '+') {
    ++pos_;
  }
  for (;;) {
    bool negated = false;
    // A minus before a term is a unary sign, not an operator. Only on the first term does it set
    // negMark, the mark that the accumulator holds a negative value.
    if (pos_ < s_.size() && s_[pos_] == '-') {
      negated = true;
      ++pos_;
      anyOperator = true;
      if (first) negMark = true;
    }
    Term t;
    if (term(t)) return error_;
    // The expression takes the segment of the first term that has one.
    if (t.segment != kNoSegment && segment == kNoSegment) segment = t.segment;
    if (t.external) {
      external = true;
      externalSymbol = t.symbol;
    }
    // The value so far is relocatable exactly when one more relocatable term was added than
    // subtracted.
    bool accReloc = added - subtracted == 1;
    uint16_t v = negated ? static_cast<uint16_t>(-t.value) : t.value;
    switch (op) {
      case '+':
      case '-':
        if (t.reloc) {
          // A relocatable term counts as subtracted when the operator and its unary sign disagree,
          // so "A+-B" subtracts B.
          bool adds = (op == '+') != negated;
          (adds ? added : subtracted) += 1;
        }
        acc = static_cast<uint16_t>(op == '+' ? acc + v : acc - v);
        break;
      case '*':
        // Multiplying or dividing a relocatable value has no meaning, so it is a syntax error.
        if (t.reloc || accReloc) {
          fail(kErrSyntax);
          return error_;
        }
        acc = static_cast<uint16_t>(acc * v);
        if (negated && negMark) negMark = false;
        break;
      case '/': {
        if (t.reloc || accReloc) {
          fail(kErrSyntax);
          return error_;
        }
        if (t.value == 0) {
          fail(kErrRange);
          return error_;
        }
        uint16_t d = t.value;  // the divisor as written
        // Division works on magnitudes and puts the sign back afterwards, so it truncates toward
        // zero. For "-7/2" the accumulator is 0xFFF9 with negMark set; -(7/2) gives -3, which is
        // 0xFFFD. For "7/-2" the last branch gives -3 and sets the mark.
        if (negMark && !negated) {
          acc = static_cast<uint16_t>(-static_cast<uint16_t>(static_cast<uint16_t>(-acc) / d));
        } else if (negMark && negated) {
          acc = static_cast<uint16_t>(static_cast<uint16_t>(-acc) / d);
          negMark = false;
        } else if (!negated) {
          acc = static_cast<uint16_t>(acc / d);
        } else {
          acc = static_cast<uint16_t>(-static_cast<uint16_t>(acc / d));
          negMark = true;
        }
        break;
      }
    }
    first = false;
    if (pos_ >= s_.size()) break;
    char c = s_[pos_];
    if (c != '+' && c != '-' && c != '*' && c != '/') {
      fail(kErrSyntax);
      return error_;
    }
    op = c;
    anyOperator = true;
    ++pos_;
    // An operator at the very end, as in "$+", is a syntax error.
    if (pos_ >= s_.size()) {
      fail(kErrSyntax);
      return error_;
    }
  }
  // Only 0 (absolute) or 1 (relocatable) is allowed. "A-B" of two relocatable labels gives 0 and
  // is absolute, while "A+B" gives 2 and is rejected.
  int diff = added - subtracted;
  if (diff != 0 && diff != 1) {
    fail(kErrSyntax);
    return error_;
  }
  // A REF symbol must stand alone. Any operator, a unary minus included, makes the reference
  // invalid (error 6).
  if (external && anyOperator) {
    fail(kErrInvalidRef);
    return error_;
  }
  out.value = acc;
  out.segment = segment;
  out.reloc = diff == 1;
  out.external = external;
  out.externalSymbol = external ? externalSymbol : nullptr;
  out.forward = forward_;
  return error_;
}

// The commonest operands, a decimal or hexadecimal number alone, a defined
// label, equate or REF name alone or "$", need none of the reader's
// bookkeeping. False when text is none of them (a DXOP name, a name not
// defined, a name the reader has to cut, anything with an operator), which
// the reader then takes.
bool singleTerm(Assembler& a, std::string_view text, ExprResult& out) {
  if (text.empty()) return false;
  char first = text[0];
  uint32_t v = 0;
  if (isDigit(first)) {
    for (char c : text) {
      if (!isDigit(c)) return false;
      v = (v * 10 + static_cast<uint32_t>(c - '0')) & 0xFFFF;
    }
  } else if (first == '>') {
    if (text.size() < 2) return false;
    for (char h : text.substr(1)) {
      if (!isHexDigit(h)) return false;
      uint32_t d = isDigit(h) ? static_cast<uint32_t>(h - '0') : static_cast<uint32_t>((h & ~0x20) - 'A' + 10);
      v = (v * 16 + d) & 0xFFFF;
    }
  } else if (isLetter(first) && text.size() <= kSignificant) {
    for (char c : text)
      if (!isNameChar(c)) return false;
    Symbol* s = a.symbols.find(text);
    if (!s) return false;
    // A REF name must not also be DXOP. Any other name must have kDefined set and neither
    // kExternal nor kDxop.
    bool external = (s->flags & (kExternal | kDxop)) == kExternal;
    if (!external && (s->flags & (kDefined | kExternal | kDxop)) != kDefined) return false;
    out = ExprResult{};
    out.value = s->value;
    out.segment = s->segment;
    out.reloc = s->has(kRelocatable);
    if (external) {  // a REF name alone: its value is the head of its chain
      out.external = true;
      out.externalSymbol = s;
    }
    return true;
  } else if (text == "$") {
    out = ExprResult{};
    out.value = a.here.loc;
    out.segment = a.here.seg;
    out.reloc = a.here.reloc;
    return true;
  } else {
    return false;
  }
  // A number is absolute and belongs to no segment.
  out = ExprResult{};  // a number: absolute, of no segment
  out.value = static_cast<uint16_t>(v);
  return true;
}

// A decimal or hexadecimal number alone.
bool numberTerm(std::string_view text, uint16_t& value) {
  uint32_t v = 0;
  // text must not be empty. offsetTerm only passes text that has at least one character after the
  // operator.
  if (isDigit(text[0])) {
    for (char c : text) {
      if (!isDigit(c)) return false;
      v = (v * 10 + static_cast<uint32_t>(c - '0')) & 0xFFFF;
    }
  } else if (text[0] == '>' && text.size() >= 2) {
    for (char h : text.substr(1)) {
      if (!isHexDigit(h)) return false;
      uint32_t d = isDigit(h) ? static_cast<uint32_t>(h - '0') : static_cast<uint32_t>((h & ~0x20) - 'A' + 10);
      v = (v * 16 + d) & 0xFFFF;
    }
  } else {
    return false;
  }
  value = static_cast<uint16_t>(v);
  return true;
}

// "$" or a defined name, then + or - and a number: the commonest expression
// of two terms (a jump's "$+6", an offset into a table), which the reader
// would give the same value, segment and relocation.
[[gnu::noinline]] bool offsetTerm(Assembler& a, std::string_view text, ExprResult& out) {
  // Starting at 1 keeps the base at least one character long and splits at the first plus or
  // minus. With "$+6" the operator is at 1 and the offset is 6. If anything after the operator is
  // not a single number, the check fails and the Evaluator takes the text.
  size_t op = 1;
  while (op < text.size() && text[op] != '+' && text[op] != '-') ++op;
  if (op + 1 >= text.size()) return false;
  uint16_t offset;
  if (!numberTerm(text.substr(op + 1), offset)) return false;
  std::string_view base = text.substr(0, op);
  if (base == "$") {
    out = ExprResult{};
    out.value = a.here.loc;
    out.segment = a.here.seg;
    out.reloc = a.here.reloc;
  } else {
    // Only a defined, non-REF, non-DXOP name qualifies, because a REF name with an operator must
    // reach the Evaluator's error 6.
    if (!isLetter(base[0]) || base.size() > kSignificant) return false;
    for (char c : base)
      if (!isNameChar(c)) return false;
    const Symbol* s = a.symbols.find(base);
    if (!s || (s->flags & (kDefined | kExternal | kDxop)) != kDefined) return false;
    out = ExprResult{};
    out.value = s->value;
    out.segment = s->segment;
    out.reloc = s->has(kRelocatable);
  }
  // The sum wraps, so "$-2" at location 0 gives 0xFFFE.
  out.value = static_cast<uint16_t>(text[op] == '+' ? out.value + offset : out.value - offset);
  return true;
}

// The reader's way, apart from evaluate(): a single term then costs no
// registers saved for the reader.
[[gnu::noinline]] int evaluateTerms(Assembler& a, std::string_view text, ExprResult& out, ExprOptions opts) {
  // A successful shortcut returns a result whose forward mark is left false.
  if (offsetTerm(a, text, out)) return 0;
  Evaluator e(a, text, opts);
  int rc = e.run(out);
  // Syntax, range and invalid-reference errors make the whole value 0. An undefined or forward
  // name keeps the value computed with 0 in its place.
  if (rc == kErrSyntax || rc == kErrRange || rc == kErrInvalidRef) out = ExprResult{};  // worth 0
  out.forward = e.forward();  // EQU needs the mark even from a faulty expression
  return rc;
}

}  // namespace

int evaluate(Assembler& a, std::string_view text, ExprResult& out, ExprOptions opts) {
  // A defined label alone, such as "LOOP", returns here without ever building an Evaluator.
  if (singleTerm(a, text, out)) return 0;
  return evaluateTerms(a, text, out, opts);
}

}  // namespace ovra
