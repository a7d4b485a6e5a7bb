/*
 * Handles the directives in both passes, each reading the current statement from a.st. Pass 1
 * settles sizes and symbols. Pass 2 evaluates, lists and writes the object. A segment change goes
 * through segments.leave and then segments.enter around a.here. Lines are listed through
 * listPlain, load addresses are written through loadHere, and errors are queued for the line.
 */
#include "directives.h"

#include <iostream>
#include <optional>

#include "assembler.h"
#include "context.h"
#include "expr.h"
#include "paths.h"
#include "strutil.h"

namespace ovra {

namespace {

constexpr size_t kMaxTitle = 50;
constexpr size_t kMaxIdt = 8;
constexpr size_t kMaxText = 48;
// A CSEG name longer than this is a syntax error.
constexpr size_t kMaxCommonName = 6;
constexpr uint16_t kLowestNegativeByte = 0xFF80;  // -128 as a 16-bit value

// Lists the line in pass 2 only, with an optional location and no value.
void listPlain(Assembler& a, std::optional<uint16_t> loc = std::nullopt) {
  if (a.pass2()) a.listing.statement(a.lineNumber(), loc, std::nullopt, a.st.text);
}

// In pass 2 the object writer learns where the following bytes load in the current segment.
void loadHere(Assembler& a) {
  if (a.pass2()) a.object.loadAddress(a.here.seg, a.here.loc, a.here.reloc);
}

// The same steps as for a label defined in pass 1, used again after a directive has moved the
// location.
void defineLabelHere(Assembler& a, Symbol& s) {
  s.value = a.here.loc;
  s.segment = static_cast<int16_t>(a.here.seg);
  s.flags |= kDefined;
  a.setRelocFlag(s, a.here.reloc);
}

// Back to the program entry after PEND, DEND or CEND.
void returnToProgram(Assembler& a) {
  a.segments.leave(a.here);
  a.segments.enter(a.here, kSegProgram);
}

// AORG, RORG and DORG.
void origin(Assembler& a, int seg) {
  // A label on an origin is undefined first. It takes the new location only when the operand is
  // valid, and otherwise stays undefined.
  Symbol* label = a.st.labelSymbol;
  if (label) {
    label->flags &= static_cast<uint8_t>(~(kDefined | kRelocatable));
    label->value = 0;
  }
  a.segments.leave(a.here);
  Segment& entry = a.segments.entry(seg);
  bool ok = true;
  if (!a.st.operand.empty()) {
    ExprResult r;
    // The value becomes the segment's saved location before enter is called. Only DORG takes its
    // relocation from the value.
    if (evaluate(a, a.st.operand, r) == 0) {
      entry.saved = r.value;
      if (seg == kSegDummy) entry.relocatable = r.reloc;
    } else {
      ok = false;  // an operand in error changes nothing but the leaving
    }
  }
  if (ok) {
    a.segments.enter(a.here, seg);
    // AORG forces absolute and RORG relocatable addresses, while DORG keeps the relocation that
    // enter leaves.
    if (seg == kSegAbsolute) a.here.reloc = false;
    if (seg == kSegProgram) a.here.reloc = true;
    if (label) {
      defineLabelHere(a, *label);
      // kOrigin marks a label that was placed by an absolute origin.
      if (!a.here.reloc) label->flags |= kOrigin;
    }
  }
  a.checkExternalLabel();
  listPlain(a);
  // No load address is written when the operand was in error.
  if (ok) loadHere(a);
}

// The value of BSS and BES: 0 when missing or in error.
uint16_t reserveSize(Assembler& a) {
  // A missing operand is a syntax error and reserves nothing.
  if (a.st.operand.empty()) {
    a.errors.queue(kErrSyntax);
    return 0;
  }
  ExprResult r;
  if (evaluate(a, a.st.operand, r)) return 0;
  return r.value;
}

// Pass 2 of BYTE. Never inline: pass 1 then carries none of its storage and
// saved registers.
[[gnu::noinline]] void bytesOfItems(Assembler& a) {
  bool first = true;
  // Each comma-separated item is one byte. The first opens the listing line, and later ones are
  // added to it.
  forEachOperand(a.st.operand, [&](std::string_view item) {
    ExprResult r;
    evaluate(a, item, r);
    // Only the low 8 bits are kept. For example, -1 is >FFFF, at or above >FF80, and gives >FF
    // without error. 300 is >012C, between 256 and >FF7F, and gives >2C with a truncation error.
    uint8_t b = static_cast<uint8_t>(r.value & 0xFF);
    if (first)
      a.listing.firstByte(a.lineNumber(), a.here.loc, b, a.st.text);
    else
      a.listing.moreByte(a.here.loc, b);
    // -128 to -1 are the bytes >80 to >FF; only other values lose bits.
    if (r.value > 255 && r.value < kLowestNegativeByte) a.errors.report(kErrTruncation);
    a.object.byte(a.here.seg, a.here.loc, a.here.reloc, b);
    first = false;
    ++a.here.loc;
  });
}

// Pass 2 of DATA. Never inline: pass 1 then carries none of its storage and
// saved registers.
[[gnu::noinline]] void wordsOfItems(Assembler& a) {
  bool first = true;
  forEachOperand(a.st.operand, [&](std::string_view item) {
    ExprResult r;
    evaluate(a, item, r);
    uint16_t value = r.value;
    bool reloc = r.reloc;
    int seg = r.segment;
    // A word that uses a REF symbol holds the previous chain head rather than the symbol's value.
    if (r.externalSymbol) a.linkReference(*r.externalSymbol, value, reloc, seg);
    char mark = relocationMark(reloc, seg);
    if (first)
      a.listing.value(a.lineNumber(), a.here.loc, value, mark, a.st.text);
    else
      a.listing.moreWord(a.here.loc, value, mark);
    // The object writer gets both where the word goes and how its value relocates.
    a.object.dataWord(a.here.seg, a.here.loc, a.here.reloc, value, reloc, seg);
    first = false;
    // The location wraps at 16 bits.
    a.here.loc = static_cast<uint16_t>(a.here.loc + 2);
  });
}

// Pass 2 of TEXT. Never inline: pass 1 then carries none of its storage and
// saved registers.
[[gnu::noinline]] void textBytes(Assembler& a, const std::string& bytes) {
  // Bytes are empty only for an operand that is not a text. The line is then listed with its
  // location alone.
  if (bytes.empty())
    listPlain(a, a.here.loc);
  else
    a.listing.firstByte(a.lineNumber(), a.here.loc, static_cast<uint8_t>(bytes[0]), a.st.text);
  for (char c : bytes) {
    a.object.byte(a.here.seg, a.here.loc, a.here.reloc, static_cast<uint8_t>(c));
    ++a.here.loc;
  }
}

}  // namespace

// Reads a text in apostrophes, in which a doubled apostrophe stands for one. It returns 0 or
// kErrSyntax.
int readString(std::string_view operand, std::string& text) {
  text.clear();
  if (operand.empty() || operand[0] != '\'') return kErrSyntax;
  // Mostly the text holds no apostrophe of its own: it is taken whole.
  size_t close = operand.find('\'', 1);
  // When the next apostrophe ends the operand, nothing doubled can be inside: 'AB' gives AB.
  // 'IT''S' fails this test at the apostrophe after T and is read by the loop, giving IT'S.
  if (close != std::string_view::npos && close + 1 == operand.size()) {
    text.append(operand.data() + 1, close - 1);  // text is empty: cheaper than assign
    return 0;
  }
  size_t i = 1;
  for (;;) {
    if (i >= operand.size()) return kErrSyntax;  // no closing apostrophe
    if (operand[i] == '\'') {
      if (i + 1 < operand.size() && operand[i + 1] == '\'') {
        text += '\'';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    text += operand[i++];
  }
  // The closing apostrophe must be the last character, so 'AB'X is a syntax error.
  return i == operand.size() ? 0 : kErrSyntax;
}

void opAorg(Assembler& a, const Operation&) {
  origin(a, kSegAbsolute);
}
void opRorg(Assembler& a, const Operation&) {
  origin(a, kSegProgram);
}
void opDorg(Assembler& a, const Operation&) {
  origin(a, kSegDummy);
}

// BSS and BES write the load address of the reserved block itself; the object
// writer still knows that the loader's next word goes after the block.
void opBss(Assembler& a, const Operation&) {
  // defineLabel has already placed the label at the block's start. Only the location moves by the
  // size, wrapping at 16 bits.
  uint16_t size = reserveSize(a);
  a.checkExternalLabel();
  listPlain(a, a.here.loc);
  // A byte still waiting for its partner goes out before the load address changes.
  if (a.pass2()) a.object.flushByte();
  loadHere(a);
  a.here.loc = static_cast<uint16_t>(a.here.loc + size);
}

void opBes(Assembler& a, const Operation&) {
  uint16_t size = reserveSize(a);
  if (a.pass2()) a.object.flushByte();
  loadHere(a);
  a.here.loc = static_cast<uint16_t>(a.here.loc + size);
  // BES moves the label to the end of the block. A size of 4 at >0100 makes the label >0104.
  if (a.st.labelSymbol) defineLabelHere(a, *a.st.labelSymbol);
  a.checkExternalLabel();
  // The line is listed with the location after the block.
  listPlain(a, a.here.loc);
}

void opEven(Assembler& a, const Operation&) {
  a.checkExternalLabel();
  listPlain(a);
  if (a.pass2()) a.object.flushByte();
  // EVEN does not call alignWord, so a label on it keeps the odd location.
  if (a.here.loc & 1) ++a.here.loc;
}

void opPseg(Assembler& a, const Operation&) {
  a.segments.leave(a.here);
  a.segments.enter(a.here, kSegPseg);
  listPlain(a, a.here.loc);
  loadHere(a);
}

// The segments an end directive can close.
enum class Closes { Program, Data, Common, Other };

// Maps the current segment to the end directive that would close it. PSEG pairs with PEND.
Closes kindOf(int seg) {
  if (seg == kSegData) return Closes::Data;
  if (isCommon(seg)) return Closes::Common;
  if (seg == kSegPseg) return Closes::Program;
  return Closes::Other;
}

// PEND, DEND and CEND close their own kind of segment; in another one the
// error names the end that was assumed instead.
void checkSegmentEnd(Assembler& a, Closes closes) {
  Closes here = kindOf(a.here.seg);
  if (here == closes) return;
  // The error names the end the current segment needed: PEND inside a DSEG queues kErrDendAssumed.
  // Any other segment, such as the program segment, gives kErrSyntax.
  switch (here) {
    case Closes::Data:
      a.errors.queue(kErrDendAssumed);
      break;
    case Closes::Common:
      a.errors.queue(kErrCendAssumed);
      break;
    case Closes::Program:
      a.errors.queue(kErrPendAssumed);
      break;
    case Closes::Other:
      a.errors.queue(kErrSyntax);
      break;
  }
}

void opPend(Assembler& a, const Operation&) {
  // PEND returns to the program segment even after the error.
  checkSegmentEnd(a, Closes::Program);
  listPlain(a);
  returnToProgram(a);
}

void opCseg(Assembler& a, const Operation&) {
  // Without a name, or with a name in error, the blank common is entered.
  int seg = kSegBlank;
  if (!a.st.operand.empty()) {
    std::string name;
    int rc = readString(a.st.operand, name);
    if (rc) {
      a.errors.queue(rc);
    } else if (name.size() > kMaxCommonName) {
      a.errors.queue(kErrSyntax);
    } else if (!name.empty()) {
      // A negative result is reported as a common overflow, and the blank common is used instead.
      int found = a.segments.common(name);
      if (found < 0)
        a.errors.queue(kErrComOverflow);
      else
        seg = found;
    }
  }
  a.segments.leave(a.here);
  a.segments.enter(a.here, seg);
  // The label keeps the location defineLabel gave it before the switch. Only its segment changes.
  if (a.st.labelSymbol) a.st.labelSymbol->segment = static_cast<int16_t>(seg);
  listPlain(a, a.here.loc);
  loadHere(a);
}

// CEND and DEND: a label on them stays in the segment being closed.
void endDataOrCommon(Assembler& a, Closes closes) {
  checkSegmentEnd(a, closes);
  if (a.st.labelSymbol) a.st.labelSymbol->segment = static_cast<int16_t>(a.here.seg);
  listPlain(a);
  returnToProgram(a);
}

void opCend(Assembler& a, const Operation&) {
  endDataOrCommon(a, Closes::Common);
}

void opDseg(Assembler& a, const Operation&) {
  a.segments.leave(a.here);
  a.segments.enter(a.here, kSegData);
  if (a.st.labelSymbol) a.st.labelSymbol->segment = kSegData;
  listPlain(a, a.here.loc);
  loadHere(a);
}

void opDend(Assembler& a, const Operation&) {
  endDataOrCommon(a, Closes::Data);
}

void opUnl(Assembler& a, const Operation&) {
  listPlain(a);
  // The order around listPlain decides whether the directive's own line is listed under the old
  // counter or the new one.
  if (a.pass2()) --a.listing.counter;
}

void opList(Assembler& a, const Operation&) {
  if (a.pass2()) ++a.listing.counter;
  listPlain(a);
}

void opPage(Assembler& a, const Operation&) {
  // PAGE produces no listing line, only a new page.
  if (a.pass2()) a.listing.newPage();
}

void opTitl(Assembler& a, const Operation&) {
  std::string text;
  int rc = readString(a.st.operand, text);
  // A valid title is stored in both passes, and the line is not listed.
  if (rc == 0 && text.size() <= kMaxTitle) {
    a.listing.title = text;
    return;
  }
  // An over-long title is cut to 50 characters and still used, with a syntax error, and the line
  // is then listed.
  if (rc == 0) {
    rc = kErrSyntax;
    a.listing.title = text.substr(0, kMaxTitle);
  }
  a.errors.queue(rc);
  a.checkExternalLabel();
  listPlain(a);
}

void opIdt(Assembler& a, const Operation&) {
  std::string text;
  int rc = readString(a.st.operand, text);
  if (rc) {
    a.errors.queue(rc);
  } else if (text.size() > kMaxIdt) {
    a.errors.queue(kErrRange);
    a.moduleName = text.substr(0, kMaxIdt);
  } else {
    a.moduleName = text;
  }
  a.checkExternalLabel();
  listPlain(a);
}

void opEqu(Assembler& a, const Operation&) {
  Symbol* label = a.st.labelSymbol;
  ExprResult r;
  // EQU without a label is a syntax error, but the operand is still evaluated.
  if (a.st.label.empty()) a.errors.queue(kErrSyntax);
  // The label becomes a defined absolute equate of 0 before its operand is evaluated, in each
  // pass.
  if (label) {
    label->flags = static_cast<uint8_t>((label->flags | kDefined | kEquate) & ~kRelocatable);
    label->value = 0;
  }
  int rc = evaluate(a, a.st.operand, r);
  // A REF symbol cannot be equated, so the result is replaced by an empty one.
  if (rc == 0 && r.external) {
    a.errors.queue(kErrInvalidRef);
    r = ExprResult{};
  }
  if (label) {
    label->value = r.value;
    a.setRelocFlag(*label, r.reloc);
    // kNoSegment leaves the label's segment as it was.
    if (r.segment != kNoSegment) label->segment = static_cast<int16_t>(r.segment);
    // Pass 1 records the result's forward flag on the label, and pass 2 reports kErrForward for
    // that label.
    if (!a.pass2())
      label->forward = r.forward;
    else if (label->forward)
      a.errors.queue(kErrForward);
  }
  a.checkExternalLabel();
  if (a.pass2())
    a.listing.value(a.lineNumber(), std::nullopt, r.value, relocationMark(r.reloc, r.segment), a.st.text);
}

void opByte(Assembler& a, const Operation&) {
  if (a.st.operand.empty()) {
    a.errors.queue(kErrSyntax);
    listPlain(a, a.here.loc);
    return;
  }
  // Pass 1 counts items without evaluating them: BYTE 1,2,3 moves the location by 3.
  if (!a.pass2()) {  // only the count of the items matters
    a.here.loc = static_cast<uint16_t>(a.here.loc + countOperands(a.st.operand));
    return;
  }
  bytesOfItems(a);
}

void opData(Assembler& a, const Operation&) {
  // The word alignment runs in both passes, so labels and sizes agree: DATA at >0101 places its
  // label and first word at >0102.
  a.alignWord();
  // A waiting byte is flushed only after the alignment.
  if (a.pass2()) a.object.flushByte();
  if (a.st.operand.empty()) {
    a.errors.queue(kErrSyntax);
    listPlain(a, a.here.loc);
    return;
  }
  if (!a.pass2()) {  // only the count of the items matters
    // DATA 1,2 at >0102 moves the location to >0106.
    a.here.loc = static_cast<uint16_t>(a.here.loc + 2 * countOperands(a.st.operand));
    return;
  }
  wordsOfItems(a);
}

void opText(Assembler& a, const Operation&) {
  std::string_view operand = a.st.operand;
  // A leading minus negates the text's last byte.
  bool negate = !operand.empty() && operand[0] == '-';
  if (negate) operand.remove_prefix(1);
  std::string bytes;
  int rc = 0;
  if (operand.empty() || operand[0] != '\'') {
    rc = kErrSyntax;  // not a text at all: no bytes
  } else {
    rc = readString(operand, bytes);
    if (rc == 0 && bytes.size() > kMaxText) {
      rc = kErrSyntax;
      bytes.resize(kMaxText);
    }
    if (rc == 0 && bytes.empty()) bytes.push_back('\0');  // '' is one zero byte
    if (rc) {
      // A quoted operand in error keeps the bytes read so far and gets three bytes appended.
      bytes += std::string("\x20\x20\x00", 3);
    } else if (negate && !bytes.empty()) {
      // The last byte is replaced by its two's complement: -'AB' ends in -0x42, that is >BE.
      bytes.back() = static_cast<char>(-static_cast<unsigned char>(bytes.back()));
    }
  }
  if (rc) a.errors.queue(rc);
  if (!a.pass2()) {  // only the count of the bytes matters
    a.here.loc = static_cast<uint16_t>(a.here.loc + bytes.size());
    return;
  }
  textBytes(a, bytes);
}

void opDef(Assembler& a, const Operation&) {
  // An empty operand gives one syntax error, and the loop stops at once.
  if (a.st.operand.empty()) a.errors.queue(kErrSyntax);
  for (const std::string& item : splitOperands(std::string(a.st.operand))) {
    if (a.st.operand.empty()) break;
    std::string name;
    int rc = checkName(item, name);
    if (rc) a.errors.queue(rc);
    // Pass 2 only reports name errors. A name with an error other than a syntax error is still
    // entered in pass 1.
    if (rc == kErrSyntax || a.pass2()) continue;
    bool created = false;
    Symbol* s = a.enterSymbol(name, &created);
    // A name that is a REF cannot also be a DEF.
    if (!created && s->has(kExternal)) {
      a.errors.queue(kErrMultiple);
      continue;
    }
    // Named again, it moves to the end of the linkage order.
    s->flags |= kDef;
    s->order = a.nextOrder++;
  }
  listPlain(a);
}

void opRef(Assembler& a, const Operation&) {
  if (a.st.operand.empty()) a.errors.queue(kErrSyntax);
  for (const std::string& item : splitOperands(std::string(a.st.operand))) {
    if (a.st.operand.empty()) break;
    std::string name;
    int rc = checkName(item, name);
    if (rc) a.errors.queue(rc);
    if (rc == kErrSyntax || a.pass2()) continue;
    bool created = false;
    Symbol* s = a.enterSymbol(name, &created);
    // The first word that uses a new REF symbol receives this 0 as its chain link.
    if (created) {
      s->flags = kExternal;
      s->value = 0;
      s->order = a.nextOrder++;
    } else if (!s->has(kExternal)) {
      // An existing name that is not a REF is an invalid REF and loses its defined, DEF, REF and
      // DXOP flags.
      a.errors.queue(kErrInvalidRef);
      s->flags &= static_cast<uint8_t>(~(kDefined | kDef | kExternal | kDxop));
    }
  }
  listPlain(a);
}

void opCopy(Assembler& a, const Operation&) {
  // COPY is listed before its file is opened, so the copied lines follow it in the listing.
  listPlain(a);
  std::string_view operand = a.st.operand;
  size_t close = operand.size() > 1 ? operand.find('"', 1) : std::string::npos;
  // The name must stand in double quotes and have at most kMaxCopyName characters.
  if (operand.empty() || operand[0] != '"' || close == std::string::npos || close - 1 > kMaxCopyName) {
    a.errors.queue(kErrSyntax);
    return;
  }
  std::string name(operand.substr(1, close - 1));
  if (a.source.copyDepth() >= kMaxCopyDepth) {
    a.errors.queue(kErrCopy);
    return;
  }
  std::string path = resolveCopyName(name, a.config, a.source.inputPath());
  if (a.pass == 1 && a.options.verbose) a.console << format("* Copy file          : %s\n", path.c_str());
  // A COPY file that cannot be opened ends the run with the input result code.
  SourceFile::Status opened = a.source.pushCopy(path);
  if (opened != SourceFile::Status::kOk) {
    a.errorOut << format("Can't open input file <%s>\n", name.c_str()) << refusalReason(name, opened);
    throw FatalStop{kResultInput};
  }
  a.listing.sourceMayHoldNul = a.source.mayHoldNul();
}

void opNothing(Assembler&, const Operation&) {}

void opDxop(Assembler& a, const Operation&) {
  std::string nameText, numberText;
  // The operand is a name, a comma and a number. Without a comma the whole operand is taken as the
  // name, with a syntax error.
  size_t comma = findComma(a.st.operand);
  uint16_t number = 0;
  if (comma == std::string::npos) {
    nameText = a.st.operand;
    a.errors.queue(kErrSyntax);
  } else {
    nameText = a.st.operand.substr(0, comma);
    numberText = a.st.operand.substr(comma + 1);
    ExprResult r;
    if (evaluate(a, numberText, r) == 0) {
      // The number must be an absolute value from 0 to 15. Otherwise kErrRegister is queued and 0
      // is used.
      if (r.reloc || r.external || r.value > 15)
        a.errors.queue(kErrRegister);
      else
        number = r.value;
    }
  }
  std::string name;
  int rc = checkName(nameText, name);
  if (rc) a.errors.queue(rc);
  if (rc != kErrSyntax) {
    // Pass 1 enters the name as a DXOP, and pass 2 sets its number and kDefined. A second DXOP of
    // the same name, or a name already in use, is reported as multiple in each pass.
    if (!a.pass2()) {
      bool created = false;
      Symbol* s = a.enterSymbol(name, &created);
      if (created)
        s->flags = kDxop;
      else
        a.errors.queue(kErrMultiple);
    } else {
      Symbol* s = a.symbols.find(name);
      if (s && s->has(kDxop) && !s->has(kDefined)) {
        s->value = number;
        s->flags |= kDefined;
      } else {
        a.errors.queue(kErrMultiple);
      }
    }
  }
  listPlain(a);
}

void opEnd(Assembler& a, const Operation&) {
  if (!a.st.operand.empty()) {
    // The entry must name a defined symbol that is neither REF nor DXOP. Only pass 2 records it
    // for the entry record.
    Symbol* s = a.symbols.find(a.st.operand);
    if (!s)
      a.errors.queue(kErrSyntax);
    else if (s->has(kExternal) || s->has(kDxop))
      a.errors.queue(kErrInvalidRef);
    else if (!s->has(kDefined))
      a.errors.queue(kErrUndefined);
    else if (a.pass2()) {
      a.haveEntry = true;
      a.entryValue = s->value;
      a.entryReloc = s->has(kRelocatable);
      a.entrySegment = s->segment;
      a.entryName = s->name;
    }
  }
  listPlain(a);
  // endSeen stops the pass loop, so no line after END is read.
  a.segments.leave(a.here);
  a.endSeen = true;
}

}  // namespace ovra
