// Byte-string helpers with 1-based positions, the way the tool chain counts
// columns. Every module uses these instead of redoing index arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strutil {

// Position (1-based) of `sub` in `s` starting the search at `from`; 0 if absent.
size_t pos(std::string_view sub, std::string_view s, size_t from = 1);
// The same search with ASCII letter case ignored.
size_t posNoCase(std::string_view sub, std::string_view s, size_t from = 1);
// Up to `count` characters from 1-based `index`; out-of-range parts are empty.
std::string copy(std::string_view s, size_t index, size_t count = std::string::npos);
// Everything from 1-based `index` to the end.
std::string copyFrom(std::string_view s, size_t index);
// Removes `count` characters at 1-based `index` (clipped to the string).
void erase(std::string& s, size_t index, size_t count);
// Inserts `sub` before 1-based `index` (index past the end appends).
void insert(std::string& s, size_t index, std::string_view sub);

// Trimming removes blanks and control characters (codes 0..32).
std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
// The trimmed part of `s` itself, for callers that copy it only when needed.
// Inline: the translator and the tokenizer ask it for nearly every line.
inline bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }
inline std::string_view trimmedView(std::string_view s) {
  size_t b = s.size();
  while (b > 0 && isTrimmed(s[b - 1])) --b;
  size_t a = 0;
  while (a < b && isTrimmed(s[a])) ++a;
  return s.substr(a, b - a);
}

// ASCII case mapping; other bytes stay as they are.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWith(std::string_view s, std::string_view prefix);
bool startsWithNoCase(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
bool endsWithNoCase(std::string_view s, std::string_view suffix);

// Decimal conversions. tryInt accepts an optional sign and digits only
// (surrounding blanks allowed) and refuses values outside 32 bits.
std::optional<int32_t> tryInt(std::string_view s);
int32_t intOr(std::string_view s, int32_t fallback);
std::string str(int64_t v);
// Number right-aligned in `width` characters filled with `fill`.
std::string padLeft(std::string_view s, size_t width, char fill = ' ');
std::string padRight(std::string_view s, size_t width, char fill = ' ');

// Splits at every `sep`; an empty string gives one empty field.
std::vector<std::string> split(std::string_view s, char sep);
// Length of the well-formed UTF-8 sequence at `at` (1 for an ASCII byte) and
// its code point; 0 when the bytes there form none (a stray byte, a cut
// sequence, an overlong form, a surrogate, a value above U+10FFFF).
size_t utf8At(std::string_view s, size_t at, uint32_t& codePoint);

// Lines of a text; "\r\n", "\n" and "\r" all end a line; no final empty line.
std::vector<std::string> splitLines(std::string_view text);
// The same lines as parts of `text` itself.
std::vector<std::string_view> lineViews(std::string_view text);
// The same lines one at a time, for a reader that goes through them once
// and needs no list of them.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool atEnd() const { return next_ >= text_.size(); }
  // The next line; only when not atEnd().
  std::string_view read();

 private:
  std::string_view text_;
  size_t next_ = 0;  // where the next line starts; past the end after the last
};
std::string join(const std::vector<std::string>& parts, std::string_view sep);

// A name read from a file, fit to be printed on a terminal: every control
// character (codes 0-31, 127 and 128-159, which a terminal may take as the
// start of an escape sequence) shown as "\xHH" with upper-case digits;
// well-formed UTF-8 characters stay as they are.
std::string showControls(std::string_view s);

// Replaces every occurrence of `from` (non-empty) by `to`.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);

}  // namespace strutil
