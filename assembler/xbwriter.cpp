/*
 * Builds an XB program file that loads and starts machine code. xbLineTokens assembles the one
 * tokenized line from small helpers for CALL, unquoted numbers and LOAD argument lists.
 * xbCodeStart places the code so that it ends at the branch. xbProgramFile lays the line-number
 * table, the line, the code from m and the branch into one block, splits it into 254-byte records
 * after a header record, and wraps them with internalVariable254.
 */
#include "xbwriter.h"

#include "strutil.h"
#include "tifiles.h"

#include <vector>

namespace ovra {

namespace {
// XB's tokens for the few words of the line.
constexpr char kTokenColons = '\x82';  // ::
constexpr char kTokenCall = '\x9D';
constexpr char kTokenComma = '\xB3';
constexpr char kTokenClose = '\xB6';
constexpr char kTokenOpen = '\xB7';
constexpr char kTokenQuoted = '\xC7';
constexpr char kTokenUnquoted = '\xC8';
constexpr size_t kLinkNameChars = 6;
constexpr uint16_t kLineNumber = 1;

// Numbers are unquoted-string tokens of their decimal digits: 16376 becomes >C8, a length byte of
// 5, then "16376".
std::string unquoted(const std::string& text) {
  return std::string(1, kTokenUnquoted) + static_cast<char>(text.size()) + text;
}

std::string call(const std::string& name) { return std::string(1, kTokenCall) + unquoted(name); }

// CALL LOAD(address,b1,b2,...): each byte goes out as its decimal value, separated by comma tokens
// and closed by the close token.
std::string load(uint16_t address, const std::string& bytes) {
  std::string t = call("LOAD") + kTokenOpen + unquoted(std::to_string(address));
  for (unsigned char b : bytes) t += kTokenComma + unquoted(std::to_string(b));
  return t + kTokenClose;
}

// High byte first; only the low 16 bits of w are kept.
void putWord(std::string& s, uint32_t w) {
  s += static_cast<char>((w >> 8) & 0xFF);
  s += static_cast<char>(w & 0xFF);
}
}  // namespace

std::string xbLinkName(const std::string& name) { return upper(name.substr(0, kLinkNameChars)); }

std::string xbLineTokens(const std::string& linkName) {
  // The DEF entry is the name padded with blanks to 6 characters plus the branch address >FFE4, 8
  // bytes in all; the pointer loaded at >2004 is the entry's own address >3FF8.
  std::string entry = linkName;
  entry.resize(kLinkNameChars, ' ');
  putWord(entry, kXbBranch);
  std::string pointer;
  putWord(pointer, kXbDefEntry);
  std::string t = call("INIT");
  t += kTokenColons + load(kXbDefEntry, entry);
  t += kTokenColons + load(kXbDefPointer, pointer);
  t += kTokenColons + call("LINK") + kTokenOpen + kTokenQuoted + static_cast<char>(linkName.size()) + linkName +
       kTokenClose;
  return t;
}

// Size 6 gives >FFE4-6 = >FFDE. Odd sizes are rounded down to an even address, so size 7 gives
// >FFDC. Sizes above >FFE4 give 0, which then fails the fit check.
uint32_t xbCodeStart(uint32_t size) { return size > kXbBranch ? 0 : (kXbBranch - size) & ~1u; }

bool xbProgramFile(const Memory& m, uint32_t codeStart, uint16_t start, const std::string& linkName,
                   std::string& file, std::string& error) {
  const std::string tokens = xbLineTokens(linkName);
  // The line ends just below the code: length byte, tokens, end mark.
  const uint32_t lineBytes = static_cast<uint32_t>(tokens.size()) + 2;
  const uint32_t tableFirst = codeStart - lineBytes - 4;
  // Below the code there must be room, at or above kXbLowest, for the 4-byte table entry and the
  // line; otherwise the call returns false with both sizes in the message.
  if (codeStart < kXbLowest + lineBytes + 4) {
    error = "The program does not fit in XB's memory (" + std::to_string(kXbBranch - codeStart) + " bytes of code, " +
            std::to_string(kXbBranch - (kXbLowest + lineBytes + 4)) + " fit)";
    return false;
  }
  const uint32_t tableLast = tableFirst + 3;
  const uint32_t lineStart = tableFirst + 4;
  // Memory from the table's first byte to the top.
  std::string memory;
  putWord(memory, kLineNumber);
  // The table entry points one past the line's length byte, at its first token.
  putWord(memory, lineStart + 1);
  memory += static_cast<char>(tokens.size() + 1);
  memory += tokens;
  memory += '\0';
  // The block covers tableFirst through kXbTop, >FFE8 - tableFirst bytes: the code runs up to the
  // branch, and the branch fills the last four bytes.
  memory.append(reinterpret_cast<const char*>(m.bytes.data()) + codeStart, kXbBranch - codeStart);
  putWord(memory, 0x0460);  // B @start
  putWord(memory, start);

  // The header record holds >ABCD, the table's first and last addresses, their XOR as a check, and
  // the top address.
  std::string header = "\xAB\xCD";
  putWord(header, tableFirst);
  putWord(header, tableLast);
  putWord(header, tableFirst ^ tableLast);
  putWord(header, kXbTop);
  std::vector<std::string> records{header};
  // Because the test is <=, a block whose size is an exact multiple of 254 also gets an empty
  // final record.
  for (size_t at = 0; at <= memory.size(); at += 254) records.push_back(memory.substr(at, 254));
  file = internalVariable254(records.data(), records.size());
  return true;
}

}  // namespace ovra
