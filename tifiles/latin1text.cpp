/*
 * Converts between record bytes and editor text. Each record byte becomes one Latin-1 character
 * encoded as UTF-8, and memo text is split back into records at newlines, with characters that
 * cannot be stored written as '?'. memoText and memoRecords are built on the two single-record
 * converters. isTextRecord and hexRecord choose and produce how a record is displayed.
 */
#include "tifiles/latin1text.h"

#include <cstdint>

#include "common/strutil.h"

namespace latin1text {

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      out += c;
    } else {
      // A byte from 0x80 to 0xFF becomes two UTF-8 bytes: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29
      // = 0xA9.
      out += static_cast<char>(0xC0 | b >> 6);
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

std::string utf8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t len = strutil::utf8At(text, i, cp);
    // A length of 0 means a malformed sequence, so one byte is skipped to keep the loop moving.
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    i += len;
  }
  return out;
}

std::string memoText(const std::vector<std::string>& records) {
  std::string out;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0) out += '\n';
    out += latin1ToUtf8(records[i]);
  }
  return out;
}

std::vector<std::string> memoRecords(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    // On the last line nl is npos, which substr treats as "to the end".
    out.push_back(utf8ToLatin1(text.substr(start, nl == std::string_view::npos ? nl : nl - start)));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

std::string cutChars(std::string_view text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count && i < text.size(); ++n) {
    uint32_t cp = 0;
    const size_t len = strutil::utf8At(text, i, cp);
    // The scan advances at least one byte per character, even over malformed bytes.
    i += len == 0 ? 1 : len;
  }
  return std::string(text.substr(0, i));
}

bool isTextRecord(std::string_view record) {
  // The zero-filled slots after the last record of a FIXED file are empty
  // lines, not data.
  if (record.find_first_not_of('\0') == std::string_view::npos) return true;
  for (char c : record) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 32 || b > 126) return false;
  }
  return true;
}

std::string hexRecord(std::string_view record) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : record) {
    const auto b = static_cast<uint8_t>(c);
    if (!out.empty()) out += ' ';
    // The high nibble comes first, so byte 0x4C gives "4C".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace latin1text
