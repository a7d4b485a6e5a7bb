/*
 * Holds the table of instructions and directives, looks a mnemonic up in it, and encodes
 * instructions. Lookup packs a mnemonic of up to four characters into one 64-bit key and probes an
 * open-addressed hash table that is built at compile time. Encoding takes two passes, and both
 * must agree on length. In pass 1 only the location counter moves, by a word count read from the
 * operand text. In pass 2 the operands are parsed and their fields are ORed into the opcode. The
 * instruction word goes to the listing and the object writer, followed by up to two extra words.
 */
#include "operations.h"

#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "context.h"
#include "directives.h"
#include "expr.h"
#include "strutil.h"

namespace ovra {

namespace {

// Every instruction shares assembleInstruction, which ORs operand fields into the code. A
// directive carries its own small number and handler instead. The order of entries does not affect
// lookup, but each mnemonic must appear once and have one to four characters; a static_assert
// below checks this.
constexpr Operation kOperations[] = {
    // Format 1
    {"A", 0xA000, Format::kTwoGeneral, 1, assembleInstruction},
    {"AB", 0xB000, Format::kTwoGeneral, 1, assembleInstruction},
    {"C", 0x8000, Format::kTwoGeneral, 1, assembleInstruction},
    {"CB", 0x9000, Format::kTwoGeneral, 1, assembleInstruction},
    {"MOV", 0xC000, Format::kTwoGeneral, 1, assembleInstruction},
    {"MOVB", 0xD000, Format::kTwoGeneral, 1, assembleInstruction},
    {"S", 0x6000, Format::kTwoGeneral, 1, assembleInstruction},
    {"SB", 0x7000, Format::kTwoGeneral, 1, assembleInstruction},
    {"SOC", 0xE000, Format::kTwoGeneral, 1, assembleInstruction},
    {"SOCB", 0xF000, Format::kTwoGeneral, 1, assembleInstruction},
    {"SZC", 0x4000, Format::kTwoGeneral, 1, assembleInstruction},
    {"SZCB", 0x5000, Format::kTwoGeneral, 1, assembleInstruction},
    // Format 2
    {"JEQ", 0x1300, Format::kJump, 2, assembleInstruction},
    {"JGT", 0x1500, Format::kJump, 2, assembleInstruction},
    {"JH", 0x1B00, Format::kJump, 2, assembleInstruction},
    {"JHE", 0x1400, Format::kJump, 2, assembleInstruction},
    {"JL", 0x1A00, Format::kJump, 2, assembleInstruction},
    {"JLE", 0x1200, Format::kJump, 2, assembleInstruction},
    {"JLT", 0x1100, Format::kJump, 2, assembleInstruction},
    {"JMP", 0x1000, Format::kJump, 2, assembleInstruction},
    {"JNC", 0x1700, Format::kJump, 2, assembleInstruction},
    {"JNE", 0x1600, Format::kJump, 2, assembleInstruction},
    {"JNO", 0x1900, Format::kJump, 2, assembleInstruction},
    {"JOC", 0x1800, Format::kJump, 2, assembleInstruction},
    {"JOP", 0x1C00, Format::kJump, 2, assembleInstruction},
    {"SBO", 0x1D00, Format::kJump, 2, assembleInstruction},
    {"SBZ", 0x1E00, Format::kJump, 2, assembleInstruction},
    {"TB", 0x1F00, Format::kJump, 2, assembleInstruction},
    // Format 3
    {"COC", 0x2000, Format::kRegister, 3, assembleInstruction},
    {"CZC", 0x2400, Format::kRegister, 3, assembleInstruction},
    {"XOR", 0x2800, Format::kRegister, 3, assembleInstruction},
    // Format 4
    {"LDCR", 0x3000, Format::kCount, 4, assembleInstruction},
    {"STCR", 0x3400, Format::kCount, 4, assembleInstruction},
    // Format 5
    {"SLA", 0x0A00, Format::kShift, 5, assembleInstruction},
    {"SRA", 0x0800, Format::kShift, 5, assembleInstruction},
    {"SRC", 0x0B00, Format::kShift, 5, assembleInstruction},
    {"SRL", 0x0900, Format::kShift, 5, assembleInstruction},
    // Format 6
    {"ABS", 0x0740, Format::kOneGeneral, 6, assembleInstruction},
    {"B", 0x0440, Format::kOneGeneral, 6, assembleInstruction},
    {"BL", 0x0680, Format::kOneGeneral, 6, assembleInstruction},
    {"BLWP", 0x0400, Format::kOneGeneral, 6, assembleInstruction},
    {"CLR", 0x04C0, Format::kOneGeneral, 6, assembleInstruction},
    {"DEC", 0x0600, Format::kOneGeneral, 6, assembleInstruction},
    {"DECT", 0x0640, Format::kOneGeneral, 6, assembleInstruction},
    {"INC", 0x0580, Format::kOneGeneral, 6, assembleInstruction},
    {"INCT", 0x05C0, Format::kOneGeneral, 6, assembleInstruction},
    {"INV", 0x0540, Format::kOneGeneral, 6, assembleInstruction},
    {"NEG", 0x0500, Format::kOneGeneral, 6, assembleInstruction},
    {"SETO", 0x0700, Format::kOneGeneral, 6, assembleInstruction},
    {"SWPB", 0x06C0, Format::kOneGeneral, 6, assembleInstruction},
    {"X", 0x0480, Format::kOneGeneral, 6, assembleInstruction},
    {"MPYS", 0x01C0, Format::kOneGeneral, 6, assembleInstruction},
    {"DIVS", 0x0180, Format::kOneGeneral, 6, assembleInstruction},
    // Format 7
    {"CKOF", 0x03C0, Format::kNone, 7, assembleInstruction},
    {"CKON", 0x03A0, Format::kNone, 7, assembleInstruction},
    {"IDLE", 0x0340, Format::kNone, 7, assembleInstruction},
    {"LREX", 0x03E0, Format::kNone, 7, assembleInstruction},
    {"RSET", 0x0360, Format::kNone, 7, assembleInstruction},
    {"RTWP", 0x0380, Format::kNone, 7, assembleInstruction},
    // Format 8
    {"AI", 0x0220, Format::kRegImmediate, 8, assembleInstruction},
    {"ANDI", 0x0240, Format::kRegImmediate, 8, assembleInstruction},
    {"CI", 0x0280, Format::kRegImmediate, 8, assembleInstruction},
    {"LI", 0x0200, Format::kRegImmediate, 8, assembleInstruction},
    {"ORI", 0x0260, Format::kRegImmediate, 8, assembleInstruction},
    {"LWPI", 0x02E0, Format::kImmediate, 8, assembleInstruction},
    {"LIMI", 0x0300, Format::kImmediate, 8, assembleInstruction},
    {"STWP", 0x02A0, Format::kRegOnly, 8, assembleInstruction},
    {"STST", 0x02C0, Format::kRegOnly, 8, assembleInstruction},
    {"LWP", 0x0090, Format::kRegOnly, 8, assembleInstruction},
    {"LST", 0x0080, Format::kRegOnly, 8, assembleInstruction},
    // Format 9
    {"XOP", 0x2C00, Format::kXop, 9, assembleInstruction},
    {"MPY", 0x3800, Format::kXop, 9, assembleInstruction},
    {"DIV", 0x3C00, Format::kXop, 9, assembleInstruction},
    // Pseudo-instructions
    {"RT", 0x045B, Format::kPseudo, 7, assembleInstruction},
    {"NOP", 0x1000, Format::kPseudo, 7, assembleInstruction},
    // Directives
    {"AORG", 1, Format::kDirective, 110, opAorg},
    {"RORG", 2, Format::kDirective, 110, opRorg},
    {"DORG", 3, Format::kDirective, 110, opDorg},
    {"BSS", 4, Format::kDirective, 110, opBss},
    {"BES", 5, Format::kDirective, 110, opBes},
    {"EVEN", 6, Format::kDirective, 110, opEven},
    {"PSEG", 7, Format::kDirective, 110, opPseg},
    {"PEND", 8, Format::kDirective, 110, opPend},
    {"CSEG", 17, Format::kDirective, 110, opCseg},
    {"CEND", 18, Format::kDirective, 110, opCend},
    {"DSEG", 19, Format::kDirective, 110, opDseg},
    {"DEND", 20, Format::kDirective, 110, opDend},
    {"UNL", 33, Format::kDirective, 111, opUnl},
    {"LIST", 34, Format::kDirective, 111, opList},
    {"PAGE", 35, Format::kDirective, 111, opPage},
    {"TITL", 36, Format::kDirective, 111, opTitl},
    {"IDT", 37, Format::kDirective, 111, opIdt},
    {"EQU", 49, Format::kDirective, 112, opEqu},
    {"BYTE", 50, Format::kDirective, 112, opByte},
    {"DATA", 51, Format::kDirective, 112, opData},
    {"TEXT", 52, Format::kDirective, 112, opText},
    {"DEF", 65, Format::kDirective, 113, opDef},
    {"REF", 66, Format::kDirective, 113, opRef},
    {"COPY", 67, Format::kDirective, 113, opCopy},
    {"LOAD", 68, Format::kDirective, 113, opNothing},
    {"SREF", 69, Format::kDirective, 113, opNothing},
    {"DXOP", 81, Format::kDirective, 114, opDxop},
    {"END", 82, Format::kDirective, 115, opEnd},
};

// One word that follows an instruction word. The value, relocation flag and segment are passed to
// dataWord as they are.
struct Extra {
  uint16_t value = 0;
  bool reloc = false;
  int segment = kNoSegment;
  Symbol* external = nullptr;  // a lone REF symbol: the word links its chain
};

// mode is the two-bit addressing field: 0 for a plain register, 1 for "*R", 2 for "@", and 3 for
// "*R+". Only mode 2 carries an extra word.
struct General {
  uint16_t mode = 0;
  uint16_t reg = 0;
  bool hasExtra = false;
  Extra extra;
};

// True unless the text starts with "*" or "@". Formats that allow only a register or a number use
// this to reject general operands.
bool plain(std::string_view s) {
  return s.empty() || (s[0] != '*' && s[0] != '@');
}

// A register, count or XOP number: absolute, 0 to 15.
uint16_t smallValue(Assembler& a, std::string_view text) {
  // When evaluate reports a failure, the result is 0 and no further error is queued here.
  ExprResult r;
  if (evaluate(a, text, r)) return 0;
  if (r.external) {
    a.errors.queue(kErrInvalidRef);
    return 0;
  }
  // The value must be absolute and fit in four bits. For example, 16 or any relocatable label
  // queues kErrRegister and gives 0.
  if (r.reloc || r.value > 15) {
    a.errors.queue(kErrRegister);
    return 0;
  }
  return r.value;
}

// Keeps whatever evaluate left in r, even after a failure, so the word is still emitted and the
// length stays the same as in pass 1.
Extra wordValue(Assembler& a, std::string_view text) {
  ExprResult r;
  Extra e;
  evaluate(a, text, r);
  e.value = r.value;
  e.reloc = r.reloc;
  e.segment = r.segment;
  e.external = r.externalSymbol;
  return e;
}

// Parses a general operand (pass 2: pass 1 counts the words by its own path).
General general(Assembler& a, std::string_view text) {
  General g;
  if (!text.empty() && text[0] == '@') {
    g.mode = 2;
    g.hasExtra = true;
    std::string_view rest = text.substr(1);
    size_t open = std::string_view::npos;
    bool quoted = false;
    // Finds the first "(" outside a quoted character constant, so a "(" inside quotes stays part
    // of the address expression. For "@TAB(R3)", rest is "TAB(R3)" and open is 3.
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '\'') quoted = !quoted;
      if (rest[i] == '(' && !quoted) {
        open = i;
        break;
      }
    }
    if (open == std::string_view::npos) {
      g.extra = wordValue(a, rest);
      return g;
    }
    g.extra = wordValue(a, rest.substr(0, open));
    // The index is read only when ")" ends the text. Otherwise reg stays 0, which encodes plain
    // symbolic addressing.
    if (rest.back() == ')') {
      // Drops both parentheses. For "TAB(R3)" of length 7 with open 3, this is substr(4, 2), which
      // gives "R3".
      std::string_view index = rest.substr(open + 1, rest.size() - open - 2);
      ExprResult r;
      if (evaluate(a, index, r) == 0) {
        if (r.external) {
          a.errors.queue(kErrInvalidRef);
        } else if (r.reloc || r.value > 15) {
          a.errors.queue(kErrRegister);
        } else if (r.value == 0) {
          a.errors.queue(kErrIndexR0);
        } else {
          g.reg = r.value;
        }
      }
    }
    return g;
  }
  if (!text.empty() && text[0] == '*') {
    // "*R5+" gives mode 3 and substr(1, 2), which is "R5". "*R5" gives mode 1 and the same "R5".
    bool increment = text.size() > 1 && text.back() == '+';
    g.mode = increment ? 3 : 1;
    g.reg = smallValue(a, text.substr(1, text.size() - (increment ? 2 : 1)));
    return g;
  }
  g.reg = smallValue(a, text);
  return g;
}

// Splits at the first comma; false when there is none.
bool splitPair(std::string_view operand, std::string_view& first, std::string_view& second) {
  size_t comma = findComma(operand);
  if (comma == std::string_view::npos) {
    first = operand;
    second = {};
    return false;
  }
  first = operand.substr(0, comma);
  second = operand.substr(comma + 1);
  return true;
}

// Pass 1 of an instruction: only its length counts, which is one word and
// one more for each operand of the forms that take an extra word ("@..."
// and immediates). It follows the cases of encode() without evaluating.
void advancePastInstruction(Assembler& a, Format format, std::string_view operand) {
  // Aligns first, as encodeWords does, so that both passes start the instruction at the same even
  // address.
  a.alignWord();
  auto extra = [](std::string_view text) { return !text.empty() && text[0] == '@' ? 1 : 0; };
  std::string_view first, second;
  int words = 1;
  switch (format) {
    case Format::kTwoGeneral:
      // Only "@" adds a word here, so "MOV @A,@B(R1)" counts 3 words and moves the counter by 6.
      // Without a comma, only the first operand counts, which matches the error path in
      // encodeWords.
      if (splitPair(operand, first, second))
        words += extra(first) + extra(second);
      else
        words += extra(first);
      break;
    case Format::kRegister:
    case Format::kCount:
    case Format::kXop:
    case Format::kOneGeneral:
      splitPair(operand, first, second);
      words += extra(first);
      break;
    case Format::kRegImmediate:
    case Format::kImmediate:
      // The immediate is always one more word, whatever the operand text is.
      words += 1;
      break;
    case Format::kJump:
    case Format::kShift:
    case Format::kRegOnly:
    case Format::kNone:
    case Format::kPseudo:
    case Format::kDirective:
      break;
  }
  // The 16-bit cast wraps the counter at 0x10000.
  a.here.loc = static_cast<uint16_t>(a.here.loc + 2 * words);
}

// Pass 2 of an instruction. Never inline: pass 1 then carries none of its
// storage and saved registers.
[[gnu::noinline]] void encodeWords(Assembler& a, uint16_t opcode, Format format, std::string_view operand) {
  a.alignWord();
  // Writes out any pending BYTE half first, so it cannot pair with the instruction word.
  a.object.flushByte();
  uint16_t word = opcode;
  // At most two extra words follow an instruction: source and destination.
  struct {
    Extra words[2];
    size_t count = 0;
    void push_back(const Extra& e) { words[count++] = e; }
    Extra& back() { return words[count - 1]; }
    size_t size() const { return count; }
    Extra* begin() { return words; }
    Extra* end() { return words + count; }
  } extras;
  std::string_view first, second;

  auto addGeneral = [&](const General& g) {
    if (g.hasExtra) extras.push_back(g.extra);
  };

  switch (format) {
    case Format::kTwoGeneral: {
      // With no comma, this still encodes the source and its extra word, so the length matches
      // what pass 1 counted.
      if (!splitPair(operand, first, second)) {
        a.errors.queue(kErrSyntax);
        General s = general(a, first);
        addGeneral(s);
        word |= static_cast<uint16_t>(s.mode << 4 | s.reg);
        break;
      }
      General s = general(a, first);
      General d = general(a, second);
      addGeneral(s);
      addGeneral(d);
      // Field layout: destination mode in bits 10–11, destination register in 6–9, source mode in
      // 4–5, source register in 0–3. For MOV R1,*R2: 0xC000 | 0x400 | 0x80 | 1 = 0xC481.
      word |= static_cast<uint16_t>(d.mode << 10 | d.reg << 6 | s.mode << 4 | s.reg);
      break;
    }
    case Format::kJump: {
      ExprResult r;
      evaluate(a, operand, r);
      uint16_t value = r.value;
      if (r.external) {
        a.errors.queue(kErrInvalidRef);
        value = 0;
      }
      int displacement;
      // SBO, SBZ and TB are the only jump-format entries at 0x1D00 or above. Their operand is
      // taken as it is, as a signed offset.
      if (opcode >= 0x1D00)  // SBO, SBZ, TB: a signed CRU bit offset
        displacement = static_cast<int16_t>(value);
      else
        displacement = static_cast<int16_t>(static_cast<uint16_t>(value - (a.here.loc + 2))) / 2;
      // An offset outside −128..127 queues kErrRange and encodes 0, so the word is still written.
      if (displacement > 127 || displacement < -128) {
        a.errors.queue(kErrRange);
        displacement = 0;
      }
      word |= static_cast<uint16_t>(displacement & 0xFF);
      break;
    }
    case Format::kRegister:
    case Format::kCount:
    case Format::kXop: {
      bool comma = splitPair(operand, first, second);
      General s = general(a, first);
      addGeneral(s);
      uint16_t d = 0;
      if (!comma || !plain(second))
        a.errors.queue(kErrSyntax);
      else
        d = smallValue(a, second);
      // The second operand goes into bits 6–9. For XOR @X,R3: 0x2800 | 3<<6 | 2<<4 = 0x28E0, with
      // X as the extra word.
      word |= static_cast<uint16_t>(d << 6 | s.mode << 4 | s.reg);
      break;
    }
    case Format::kShift: {
      if (!splitPair(operand, first, second) || !plain(first) || !plain(second)) {
        a.errors.queue(kErrSyntax);
        break;
      }
      uint16_t w = smallValue(a, first);
      uint16_t c = smallValue(a, second);
      // The register goes in bits 0–3 and the count in 4–7. For SLA R1,3: 0x0A00 | 0x30 | 1 =
      // 0x0A31.
      word |= static_cast<uint16_t>(c << 4 | w);
      break;
    }
    case Format::kOneGeneral: {
      bool comma = splitPair(operand, first, second);
      if (comma) a.errors.queue(kErrSyntax);
      General s = general(a, first);
      addGeneral(s);
      word |= static_cast<uint16_t>(s.mode << 4 | s.reg);
      break;
    }
    case Format::kRegImmediate: {
      // The immediate slot is pushed before any syntax check, so a faulty statement still takes
      // two words with a value of 0, as pass 1 counted.
      extras.push_back(Extra{});
      if (!splitPair(operand, first, second)) {
        a.errors.queue(kErrSyntax);
        break;
      }
      if (!plain(first))
        a.errors.queue(kErrSyntax);
      else
        word |= smallValue(a, first);
      if (!plain(second))
        a.errors.queue(kErrSyntax);
      else
        extras.back() = wordValue(a, second);
      break;
    }
    case Format::kImmediate: {
      // Same as above: the extra word exists even when the operand is rejected.
      extras.push_back(Extra{});
      bool comma = splitPair(operand, first, second);
      if (comma) a.errors.queue(kErrSyntax);
      if (!plain(first))
        a.errors.queue(kErrSyntax);
      else
        extras.back() = wordValue(a, first);
      break;
    }
    case Format::kRegOnly: {
      bool comma = splitPair(operand, first, second);
      if (comma) a.errors.queue(kErrSyntax);
      if (!plain(first))
        a.errors.queue(kErrSyntax);
      else
        word |= smallValue(a, first);
      break;
    }
    // A pseudo-instruction's code is already the full word, so its operand is not read.
    case Format::kNone:
    case Format::kPseudo:
    case Format::kDirective:
      break;
  }

  // The counter moves after each word, so every extra word is listed and written at its own
  // address.
  a.listing.statement(a.lineNumber(), a.here.loc, word, a.st.text);
  a.object.dataWord(a.here.seg, a.here.loc, a.here.reloc, word, false, kNoSegment);
  a.here.loc = static_cast<uint16_t>(a.here.loc + 2);
  for (Extra& e : extras) {
    // For a lone REF symbol, linkReference is called with the word's value, relocation and segment
    // before the word is listed and written.
    if (e.external) a.linkReference(*e.external, e.value, e.reloc, e.segment);
    a.listing.moreWord(a.here.loc, e.value, relocationMark(e.reloc, e.segment));
    a.object.dataWord(a.here.seg, a.here.loc, a.here.reloc, e.value, e.reloc, e.segment);
    a.here.loc = static_cast<uint16_t>(a.here.loc + 2);
  }
}

// The pass decides between counting length and producing words. Both paths align first.
void encode(Assembler& a, uint16_t opcode, Format format, std::string_view operand) {
  if (!a.pass2()) {
    advancePastInstruction(a, format, operand);
    return;
  }
  encodeWords(a, opcode, format, operand);
}

}  // namespace

namespace {

// Every mnemonic has at most four characters, so with its length it packs into
// one number. The numbers go into an open-addressed hash table that is built
// at compile time.
constexpr size_t kMaxMnemonic = 4;

// The length above the characters, the first character lowest: on a
// little-endian machine the characters are read as one number of their own.
constexpr uint64_t packMnemonic(std::string_view m) {
  // Puts the first character in the lowest byte and the length above bit 32. For example, "MOV" is
  // 3<<32 | 'M' | 'O'<<8 | 'V'<<16. The key is never 0, because the length is at least 1.
  uint64_t chars = 0;
  // std::memcpy cannot run at compile time, so the table is built with this loop. A big-endian
  // machine uses the loop too.
  if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
    for (size_t i = 0; i < m.size(); ++i) chars |= uint64_t{static_cast<unsigned char>(m[i])} << (8 * i);
  } else {
    // Every statement asks: loads of fixed size instead of a loop per character.
    const char* p = m.data();
    uint16_t two = 0;
    uint32_t four = 0;
    // On little-endian, copying the first bytes into an integer puts the first character lowest,
    // giving the same key as the loop. Sizes 0 or above 4 leave chars at 0; findOperation rejects
    // those before calling this.
    switch (m.size()) {
      case 4:
        std::memcpy(&four, p, 4);
        chars = four;
        break;
      case 3:
        std::memcpy(&two, p, 2);
        chars = two | uint64_t{static_cast<unsigned char>(p[2])} << 16;
        break;
      case 2:
        std::memcpy(&two, p, 2);
        chars = two;
        break;
      case 1:
        chars = static_cast<unsigned char>(p[0]);
        break;
      default:
        break;
    }
  }
  return uint64_t{m.size()} << 32 | chars;
}

struct OperationSlot {
  uint64_t key = 0;  // 0: empty (a packed mnemonic holds its length)
  const Operation* op = nullptr;
};

constexpr size_t kSlotBits = 8;
// 256 slots. The assert keeps the table less than half full, so there is always an empty slot and
// every probe loop ends.
constexpr size_t kSlots = size_t{1} << kSlotBits;  // over twice the operations: short probes
static_assert(std::size(kOperations) * 2 < kSlots);

constexpr size_t slotOf(uint64_t key) {
  // Multiplies by a fixed odd 64-bit constant and keeps the top kSlotBits bits, giving a slot from
  // 0 to 255.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

constexpr auto kOperationSlots = [] {
  std::array<OperationSlot, kSlots> slots{};
  for (const Operation& op : kOperations) {
    uint64_t key = packMnemonic(op.mnemonic);
    size_t i = slotOf(key);
    while (slots[i].key != 0) i = (i + 1) % kSlots;
    slots[i] = {key, &op};
  }
  return slots;
}();

// A duplicate would probe from the same home slot and sit after the first copy, so it could never
// be found. Too long a mnemonic would not pack, so either case fails compilation.
constexpr bool mnemonicsFitTheirKeys() {
  for (size_t i = 0; i < std::size(kOperations); ++i) {
    std::string_view m = kOperations[i].mnemonic;
    if (m.empty() || m.size() > kMaxMnemonic) return false;
    for (size_t j = 0; j < i; ++j)
      if (m == kOperations[j].mnemonic) return false;
  }
  return true;
}
static_assert(mnemonicsFitTheirKeys(), "every mnemonic has one to four characters and appears once");

}  // namespace

const Operation* findOperation(std::string_view mnemonic) {
  // The comparison is exact, so lower-case text does not match.
  if (mnemonic.empty() || mnemonic.size() > kMaxMnemonic) return nullptr;
  uint64_t key = packMnemonic(mnemonic);
  // Stops at the first empty slot, since an insert never skips an empty one.
  for (size_t i = slotOf(key); kOperationSlots[i].key != 0; i = (i + 1) % kSlots)
    if (kOperationSlots[i].key == key) return kOperationSlots[i].op;
  return nullptr;
}

bool takesGeneralOperand(std::string_view mnemonic) {
  return takesGeneralOperand(findOperation(mnemonic));
}

bool setsLabel(const Operation& op) {
  // Compares handlers, so every entry that uses one of these handlers counts.
  return op.handler == opAorg || op.handler == opRorg || op.handler == opDorg || op.handler == opBes ||
         op.handler == opEqu;
}

void assembleInstruction(Assembler& a, const Operation& op) {
  encode(a, op.code, op.format, a.st.operand);
}

void assembleDxop(Assembler& a, uint16_t xopNumber) {
  // Appends the XOP number as a second operand and encodes as XOP 0x2C00. For example, operand
  // "R1" with number 3 becomes "R1,3", which gives 0x2C00 | 3<<6 | 1 = 0x2CC1.
  encode(a, 0x2C00, Format::kXop, std::string(a.st.operand) + "," + std::to_string(xopNumber));
}

}  // namespace ovra
