// The operation table shared by instructions and directives: mnemonic,
// 16-bit opcode (a small number of its own for a directive), format, handler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovra {

struct Assembler;

// The format numbers of the text sit in Operation::formatNumber.
enum class Format : uint8_t {
  kTwoGeneral,    // 1: general source, general destination
  kJump,          // 2: jump target or CRU bit offset
  kRegister,      // 3: general source, workspace register
  kCount,         // 4: general source, bit count
  kShift,         // 5: workspace register, shift count
  kOneGeneral,    // 6: one general operand
  kNone,          // 7: no operand
  kRegImmediate,  // 8: workspace register, immediate
  kImmediate,     // 8: immediate only
  kRegOnly,       // 8: workspace register only
  kXop,           // 9: general source, register or XOP number
  kPseudo,        // RT, NOP
  kDirective,
};

struct Operation {
  const char* mnemonic;
  uint16_t code;
  Format format;
  uint8_t formatNumber;  // 1..9 for instructions, 110..115 for directives
  void (*handler)(Assembler&, const Operation&);
};

// Exact match of the upper-case mnemonic; nullptr when unknown.
const Operation* findOperation(std::string_view mnemonic);

// Whether the first operand of the operation may begin with "*" (register indirect).
bool takesGeneralOperand(std::string_view mnemonic);
// The same for an operation already looked up (nullptr: not in the table).
// Inline, like lengthNeedsOperand: every statement asks.
inline bool takesGeneralOperand(const Operation* op) {
  if (!op) return true;  // perhaps a DXOP name
  switch (op->format) {
    case Format::kTwoGeneral:
    case Format::kRegister:
    case Format::kCount:
    case Format::kOneGeneral:
    case Format::kXop:
      return true;
    default:
      return false;
  }
}

// Whether pass 1 needs the operand (nullptr: not in the table): it does for
// directives and for the instructions whose operand may add a word (pass 1
// of an instruction reads the operand of the general formats only).
inline bool lengthNeedsOperand(const Operation* op) {
  return !op || op->format == Format::kDirective || takesGeneralOperand(op);
}

// Whether the operation itself gives the statement's label its value.
bool setsLabel(const Operation& op);

// Assembles an instruction of the table.
void assembleInstruction(Assembler& a, const Operation& op);
// Assembles a statement whose mnemonic is a DXOP name with that XOP number.
void assembleDxop(Assembler& a, uint16_t xopNumber);

}  // namespace ovra
