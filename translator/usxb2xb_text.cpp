#include "translator/usxb2xb_text.h"

#include <algorithm>

#include "common/ctype.h"
#include "common/strutil.h"

namespace usxb2xb {

namespace {

constexpr char kMask = static_cast<char>(255);

// One line as the searches see it: upper case with a blank appended, string
// contents masked (the opening quote too, the closing one stays), positions
// unchanged. The comment cuts are kept apart because a search for "//" or
// "!" itself looks past its own kind of comment.
struct SearchableLine {
  bool built = false;
  std::string line;
  std::string text;
  bool data = false;            // a DATA statement: never searched
  size_t slashes = 0, bang = 0;  // where "//" and "!" start in text, or its size
  // isDataStatement(line), worked out when first asked: -1 not yet.
  mutable int8_t dataStatement = -1;

  void build(std::string_view from) {
    built = true;
    dataStatement = -1;
    line.assign(from);
    text.assign(from);
    text += ' ';
    if (from.find('"') == std::string_view::npos) {
      // No string to mask: most lines.
      for (char& c : text) c = ctype::TOUPPER(c);
    } else {
      bool quoted = false;
      for (char& c : text) {
        c = ctype::TOUPPER(c);
        if (c == '"') {
          if (!quoted) c = kMask;
          quoted = !quoted;
        } else if (quoted) {
          c = kMask;
        }
      }
    }
    data = text.size() >= 5 && text.compare(0, 5, "DATA ") == 0;
    slashes = std::min(text.find("//"), text.size());
    bang = std::min(text.find('!'), text.size());
  }

  bool isData() const {
    if (dataStatement < 0) dataStatement = isDataStatement(line) ? 1 : 0;
    return dataStatement == 1;
  }

  // Where the searchable part ends for a search of `pattern`.
  size_t end(std::string_view pattern) const {
    size_t at = text.size();
    if (pattern != "//") at = std::min(at, slashes);
    if (pattern != "!") at = std::min(at, bang);
    return at;
  }
};

// The translator asks many questions of one line in a row, and some of the
// line with blanks around it: the last few lines are kept, looked up by
// their text, so a line is masked once.
const SearchableLine& searchable(std::string_view line) {
  constexpr size_t kKept = 4;
  thread_local SearchableLine kept[kKept];
  thread_local size_t next = 0, last = 0;
  // Questions about one line come in a row: the line asked about last is
  // looked at first.
  if (kept[last].built && kept[last].line == line) return kept[last];
  for (size_t i = 0; i < kKept; ++i) {
    if (kept[i].built && kept[i].line == line) {
      last = i;
      return kept[i];
    }
  }
  SearchableLine& entry = kept[next];
  last = next;
  next = (next + 1) % kKept;
  entry.build(line);
  return entry;
}

bool hasLowerCase(std::string_view s) {
  for (char c : s)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

}  // namespace

std::string searchableText(std::string_view line) {
  return std::string(searchableView(line));
}

bool isDataStatementSearched(std::string_view line) {
  return searchable(line).isData();
}

std::string_view searchableView(std::string_view line) {
  const SearchableLine& s = searchable(line);
  if (s.data) return {};
  return std::string_view(s.text).substr(0, s.end(""));
}

size_t posUnquotedFrom(std::string_view pattern, std::string_view line, size_t from) {
  const SearchableLine& s = searchable(line);
  if (s.data) return 0;
  const std::string_view text = std::string_view(s.text).substr(0, s.end(pattern));
  if (!hasLowerCase(pattern)) return strutil::pos(pattern, text, from);
  return strutil::pos(strutil::upper(pattern), text, from);
}

size_t commentPos(std::string_view line) {
  if (line.find("//") == std::string_view::npos) return 0;
  // Blanks and control characters hold no quote, "!" or DATA that could
  // hide a "//" right after them.
  size_t first = 0;
  while (first < line.size() && strutil::isTrimmed(line[first])) ++first;
  if (line.substr(first, 2) == "//") return first + 1;
  return POSUNQUOTED("//", line);
}

size_t POSUNQUOTED(std::string_view pattern, std::string_view line) {
  return posUnquotedFrom(pattern, line, 1);
}

// The searchable text ends in a blank (or a mask inside an open string), so
// a word found before the comment cut always has a character after it.
size_t wordPosUnquoted(std::string_view word, std::string_view line) {
  const SearchableLine& s = searchable(line);
  if (word.empty() || s.isData()) return 0;
  const std::string_view text(s.text);
  const size_t cut = s.end("");  // a word holds neither "//" nor "!"
  for (size_t at = text.find(word); at != std::string_view::npos && at + word.size() < cut;
       at = text.find(word, at + 1)) {
    if ((at == 0 || text[at - 1] == ' ') && text[at + word.size()] == ' ') return at + 1;
  }
  return 0;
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

size_t lineNumberLength(std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && ctype::ISDIGIT(line[digits])) ++digits;
  return digits < line.size() && line[digits] == ' ' ? digits : 0;
}

size_t labelLength(std::string_view line) {
  size_t length = 0;
  while (length < line.size() && (ctype::ISALNUM(line[length]) || line[length] == '_')) ++length;
  const bool label = length < line.size() && line[length] == ':' &&
                     (length + 1 >= line.size() || line[length + 1] != ':');
  return label ? length : 0;
}

bool isDataStatement(std::string_view line) {
  auto skipBlanks = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
  };
  std::string_view statement = skipBlanks(line);
  size_t prefix = lineNumberLength(statement);
  if (prefix == 0) prefix = labelLength(statement);
  if (prefix > 0) statement = skipBlanks(statement.substr(prefix + 1));
  return strutil::startsWithNoCase(statement, "DATA") && (statement.size() == 4 || statement[4] == ' ');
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
  // A name without blanks and mask bytes is found in the searchable text
  // only where the line holds it: a line without it stays as it is.
  if (name.find(' ') == std::string_view::npos && name.find(kMask) == std::string_view::npos &&
      strutil::posNoCase(name, line) == 0) {
    return;
  }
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
  // A list without a comma is one value, masked or not.
  if (l.find(',') == std::string_view::npos || POSUNQUOTED(",", l) == 0)
    return strutil::trim(v) + std::string(op) + strutil::trim(l);
  std::string joiner = op == "=" ? " OR " : " AND ";
  std::vector<std::string> items = strutil::split(l, ',');
  std::string result;
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    result += std::string(v) + std::string(op) + strutil::trim(items[i]) + joiner;
  }
  result += std::string(v) + std::string(op) + items.back();
  return result;
}

bool listHolds(std::string_view list, std::string_view name) {
  for (size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
    if (at > 0 && list[at - 1] == ' ' && at + name.size() < list.size() && list[at + name.size()] == ' ')
      return true;
  }
  return false;
}

bool ISSTOP(char c) { return c == ' ' || c == '(' || c == ',' || c == ':'; }

std::string threeDigits(int32_t n) { return strutil::padLeft(std::to_string(n), 3, '0'); }

}  // namespace usxb2xb
