/*
 * Works out where the caret is in a line of TI Extended BASIC and filters completion entries to
 * fit it. placeOf looks at the word just before the one being typed and sorts it into one of four
 * places. entriesFor then keeps the entries of the list whose kind suffix suits that place and
 * whose text starts with the typed prefix.
 */
#include "shell/window/ucompletioncontext.h"

#include <cctype>

#include "common/strutil.h"
#include "shell/editing/uautocomplete.h"

namespace ucompletioncontext {

namespace {

// The cast to unsigned char keeps std::isalnum defined for bytes above 127; '_', '$' and '@' also
// count as parts of a name.
bool nameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '$' || c == '@';
}

bool hasKind(std::string_view entry, const char* suffix) {
  return strutil::endsWith(entry, suffix);
}

}  // namespace

Place placeOf(std::string_view line, size_t wordStart) {
  // wordStart is clamped to the line's length, and the spaces just before the word are skipped, so
  // "  CALL  " still finds CALL.
  size_t end = std::min(wordStart, line.size());
  while (end > 0 && line[end - 1] == ' ') --end;
  // Nothing before the word, or a "::" statement separator, means a new statement; "A=1 :: " ends
  // in "::" once its space is skipped.
  if (end == 0 || (end >= 2 && line.substr(end - 2, 2) == "::")) return Place::Statement;
  size_t start = end;
  while (start > 0 && nameChar(line[start - 1])) --start;
  // The word before is the whole run of name characters, upper-cased, so "call" matches but
  // "RECALL" stays RECALL and gives Other.
  const std::string before = strutil::upper(line.substr(start, end - start));
  if (before == "CALL") return Place::Call;
  for (const char* jump : {"GOTO", "GOSUB", "THEN", "ELSE", "TO", "SUB"}) {
    // "GO TO" and "GO SUB" end in TO and SUB; "SUB" alone is a definition.
    if (before != jump) continue;
    // A lone TO or SUB counts only when GO comes before it, spaces allowed: in "GO TO ", start is
    // 3, prev becomes 2 and "GO" matches; in "FOR I=1 TO " the "1=" check fails and the loop goes
    // on.
    if (before == "TO" || before == "SUB") {
      size_t prev = start;
      while (prev > 0 && line[prev - 1] == ' ') --prev;
      if (prev < 2 || strutil::upper(line.substr(prev - 2, 2)) != "GO") continue;
    }
    return Place::Label;
  }
  return Place::Other;
}

std::vector<std::string> entriesFor(const std::vector<std::string>& entries, Place place,
                                    std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& entry : entries) {
    const bool call = hasKind(entry, uautocomplete::kCallSuffix);
    const bool label = hasKind(entry, uautocomplete::kLabelSuffix);
    // Statement takes calls and plain entries but not labels; Other takes only entries that are
    // neither calls nor labels.
    const bool fits = place == Place::Call        ? call
                      : place == Place::Label     ? label
                      : place == Place::Statement ? !label
                                                  : !call && !label;
    // The prefix test ignores letter case, and the matches keep the list's order.
    if (fits && strutil::startsWithNoCase(entry, prefix)) out.push_back(entry);
  }
  return out;
}

}  // namespace ucompletioncontext
