/*
 * Renders one XB source file as a standalone HTML page. sourceToHtml splits the text into lines
 * and scans each with tokensOf. Every token goes into a span whose class comes from cssClassOf,
 * and each line starts with a right-aligned line number. Token text passes through displayText and
 * then escapeHtml, keeping the page valid UTF-8 and free of raw markup characters. Whether bytes
 * are read as UTF-8 or one byte per code point is decided once for each input by isValidUtf8.
 */
#include "htmlexport/uhtmlexport.h"

#include <cstdint>
#include <vector>

#include "common/strutil.h"

namespace uhtmlexport {

namespace xb = uSynHighlighterXB;

namespace {

// The look of the source editor: comments teal bold italic, identifiers red,
// reserved words bold, numbers navy, strings purple, symbols green; unknown
// characters share the identifiers' look.
const char* const kStyle =
    "body { margin: 1.5em; background: #ffffff; color: #000000; font-family: sans-serif; }\n"
    "h1 { font-size: 1.3em; margin: 0 0 0.2em 0; }\n"
    "p.file { margin: 0 0 1em 0; color: #505050; }\n"
    "pre.xb { font-family: \"Courier New\", \"DejaVu Sans Mono\", monospace; font-size: 0.95em;\n"
    "         line-height: 1.3; padding: 0.6em; border: 1px solid #c0c0c0; overflow-x: auto; }\n"
    ".ln { color: #808080; background: #f0f0f0; padding-right: 0.6em; margin-right: 0.6em;\n"
    "      user-select: none; -webkit-user-select: none; }\n"
    ".xb-comment { color: #008080; font-weight: bold; font-style: italic; }\n"
    ".xb-identifier { color: #ff0000; }\n"
    ".xb-keyword { color: #000000; font-weight: bold; }\n"
    ".xb-number { color: #000080; }\n"
    ".xb-space { color: #000000; }\n"
    ".xb-string { color: #800080; }\n"
    ".xb-symbol { color: #008000; }\n"
    ".xb-unknown { color: #ff0000; }\n";

// For example, U+00E9 becomes 0xC0|3 = C3 and 0x80|0x29 = A9. Inputs are decoded code points or
// shownCode results.
void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i`; 0 when it is malformed, overlong, a
// surrogate or beyond U+10FFFF.
size_t utf8Length(std::string_view s, size_t i, uint32_t* code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t length;
  uint32_t value, minimum;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the string counts as malformed.
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    // Each continuation byte must have the form 10xxxxxx.
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

// Characters an HTML page must not carry as text: controls (the tab aside)
// and the noncharacters. Controls get their visible picture; the rest the
// replacement character.
uint32_t shownCode(uint32_t code) {
  if (code == '\t') return code;
  // Controls become their Control Pictures signs, e.g. CR (0x0D) becomes U+240D and DEL becomes
  // U+2421.
  if (code < 0x20) return 0x2400 + code;
  if (code == 0x7F) return 0x2421;
  // The C1 range 0x80-0x9F; when a source is read byte by byte, these are raw bytes 0x80-0x9F.
  if (code >= 0x80 && code < 0xA0) return 0xFFFD;
  // The mask catches the last two code points of every plane, e.g. U+FFFE, U+1FFFF and U+10FFFF.
  if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE) return 0xFFFD;
  return code;
}

// One line's tokens. The scanner stops at a NUL byte, which ends a line in
// the editor; here the NUL is shown as an unknown character and the rest of
// the line is scanned on, so that nothing of the source is dropped.
std::vector<xb::Token> tokensOf(std::string_view line) {
  std::vector<xb::Token> tokens;
  size_t from = 0;
  // Each pass scans from `from`, and token offsets are moved back by that amount. For "A\0B", pass
  // one gives A and reaches 1, the NUL is added at 1, and pass two from 2 gives B at 2.
  while (from < line.size()) {
    size_t reached = from;
    for (xb::Token t : xb::scanLine(line.substr(from))) {
      t.start += static_cast<int32_t>(from);
      tokens.push_back(t);
      reached = static_cast<size_t>(t.start + t.length);
    }
    // Reaching the line end means the scanner consumed everything. Otherwise it stopped at a NUL,
    // possibly with no tokens at all, leaving reached at `from`.
    if (reached >= line.size()) break;
    tokens.push_back({xb::TokenKind::Unknown, static_cast<int32_t>(reached), 1});  // the NUL
    from = reached + 1;
  }
  return tokens;
}

}  // namespace

// Unknown keeps a class of its own, though the stylesheet colours it like identifiers.
const char* cssClassOf(xb::TokenKind kind) {
  switch (kind) {
    case xb::TokenKind::Comment:
      return "xb-comment";
    case xb::TokenKind::Identifier:
      return "xb-identifier";
    case xb::TokenKind::Key:
      return "xb-keyword";
    case xb::TokenKind::Number:
      return "xb-number";
    case xb::TokenKind::Space:
      return "xb-space";
    case xb::TokenKind::String:
      return "xb-string";
    case xb::TokenKind::Symbol:
      return "xb-symbol";
    case xb::TokenKind::Unknown:
      return "xb-unknown";
    case xb::TokenKind::Null:
      return nullptr;
  }
  return nullptr;
}

bool isValidUtf8(std::string_view bytes) {
  uint32_t code;
  // True only when the whole input decodes; empty input counts as valid.
  for (size_t i = 0; i < bytes.size();) {
    size_t length = utf8Length(bytes, i, &code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string displayText(std::string_view bytes, bool sourceIsUtf8) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    // Outside UTF-8 each byte is taken as the code point of the same value, so byte E9 becomes
    // U+00E9, two bytes out.
    uint32_t code = static_cast<unsigned char>(bytes[i]);
    size_t length = 1;
    if (sourceIsUtf8) {
      length = utf8Length(bytes, i, &code);
      if (length == 0) code = 0xFFFD, length = 1;  // a caller's mistake; keep the page valid
    }
    appendUtf8(out, shownCode(code));
    i += length;
  }
  return out;
}

// Quotes are escaped as well, so the result fits inside attribute values as well as in text.
std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string sourceToHtml(std::string_view source, std::string_view projectName, std::string_view fileName) {
  // Decided once for the whole source: a single bad sequence makes every byte of it show as its
  // own code point.
  const bool utf8 = isValidUtf8(source);
  const auto shown = [&](std::string_view bytes) { return escapeHtml(displayText(bytes, utf8)); };
  // Names come from the file system, which holds bytes in no fixed encoding.
  const std::string project = escapeHtml(displayText(projectName, isValidUtf8(projectName)));
  const std::string file = escapeHtml(displayText(fileName, isValidUtf8(fileName)));

  const std::vector<std::string_view> lines = strutil::lineViews(source);
  const size_t width = std::to_string(lines.size()).size();

  std::string html;
  html.reserve(source.size() * 4 + 2048);
  html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"generator\" content=\"Velmora\">\n";
  html += "<title>" + project + " - " + file + "</title>\n";
  html += "<style>\n";
  html += kStyle;
  html += "</style>\n</head>\n<body>\n";
  html += "<h1>" + project + "</h1>\n";
  html += "<p class=\"file\">" + file + "</p>\n";
  html += "<pre class=\"xb\"><code>";
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string number = std::to_string(n + 1);
    html += "<span class=\"ln\">" + std::string(width - number.size(), ' ') + number + "</span>";
    for (const xb::Token& t : tokensOf(lines[n])) {
      html += "<span class=\"";
      html += cssClassOf(t.kind);
      html += "\">" + shown(lines[n].substr(static_cast<size_t>(t.start), static_cast<size_t>(t.length))) +
              "</span>";
    }
    // The pre keeps this newline as the visible line break.
    html += '\n';
  }
  html += "</code></pre>\n</body>\n</html>\n";
  return html;
}

// Appends to the full name and keeps the source extension, e.g. "main.bas" becomes
// "main.bas.html".
std::string defaultHtmlPath(const std::string& sourcePath) {
  return sourcePath + ".html";
}

}  // namespace uhtmlexport
