#include "translator/usxb2xb_text.h"

#include "common/ctype.h"
#include "common/strutil.h"

namespace usxb2xb {

namespace {

constexpr char kMask = static_cast<char>(255);

// The upper-cased line with string contents masked and comments cut off,
// positions unchanged. Empty for DATA statements, which are never searched.
std::string searchableText(std::string_view pattern, std::string_view line) {
  std::string text = strutil::upper(line) + " ";
  if (strutil::startsWith(text, "DATA ")) return {};
  bool quoted = false;
  for (char& c : text) {
    if (c == '"') {
      if (!quoted) {
        quoted = true;
        c = kMask;
      } else {
        quoted = false;
      }
    } else if (quoted) {
      c = kMask;
    }
  }
  if (pattern != "//") {
    size_t at = text.find("//");
    if (at != std::string::npos) text.resize(at);
  }
  if (pattern != "!") {
    size_t at = text.find('!');
    if (at != std::string::npos) text.resize(at);
  }
  return text;
}

}  // namespace

std::string searchableText(std::string_view line) { return searchableText("", line); }

size_t posUnquotedFrom(std::string_view pattern, std::string_view line, size_t from) {
  std::string text = searchableText(pattern, line);
  return strutil::pos(strutil::upper(pattern), text, from);
}

size_t POSUNQUOTED(std::string_view pattern, std::string_view line) {
  return posUnquotedFrom(pattern, line, 1);
}

size_t CMDEND(std::string_view line) {
  std::string text = std::string(line) + " ";
  if (!strutil::startsWith(strutil::upper(text), "DATA ")) {
    bool quoted = false;
    for (char& c : text) {
      if (c == '"') {
        quoted = !quoted;
      } else if (quoted) {
        c = kMask;
      }
    }
    size_t at = strutil::pos("::", text);
    if (at > 0) return at - 1;
  }
  return line.size();
}

bool isIdentChar(unsigned char c) { return ctype::ISALNUM(c) || c == '_' || c == '@'; }

void limitLine(std::string& text, const TLOGPROC* log) {
  if (text.size() <= kMaxLineText) return;
  if (log && *log) (*log)(1, "Warning: Line cut to 255 characters: " + text);
  text.resize(kMaxLineText);
}

void REPLACEIDENT(std::string_view name, std::string_view replacement, std::string& line,
                  const TLOGPROC* log) {
  if (name.empty()) return;
  std::string work = line;
  bool cut = work.size() > kMaxLineText;
  if (cut) work.resize(kMaxLineText);
  bool found = false;
  size_t from = 1;
  for (;;) {
    size_t at = posUnquotedFrom(name, work, from);
    if (at == 0) break;
    found = true;
    size_t after = at + name.size();
    bool startsName = at == 1 || !isIdentChar(work[at - 2]);
    bool endsName = after > work.size() || !(isIdentChar(work[after - 1]) || work[after - 1] == '$');
    if (startsName && endsName) {
      work.replace(at - 1, name.size(), replacement);
      from = at + replacement.size();
    } else {
      from = at + 1;
    }
  }
  if (!found) return;
  if (cut && log && *log) (*log)(1, "Warning: Line cut to 255 characters: " + line);
  line = work;
  if (line.size() > kMaxLineText) limitLine(line, log);
}

std::string ValList(std::string_view v, std::string_view l, std::string_view op) {
  if (POSUNQUOTED(",", l) == 0) return strutil::trim(v) + std::string(op) + strutil::trim(l);
  std::string joiner = op == "=" ? " OR " : " AND ";
  std::vector<std::string> items = strutil::split(l, ',');
  std::string result;
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    result += std::string(v) + std::string(op) + strutil::trim(items[i]) + joiner;
  }
  result += std::string(v) + std::string(op) + items.back();
  return result;
}

bool ISSTOP(char c) { return c == ' ' || c == '(' || c == ',' || c == ':'; }

std::string threeDigits(int32_t n) { return strutil::padLeft(std::to_string(n), 3, '0'); }

}  // namespace usxb2xb
