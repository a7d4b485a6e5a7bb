/*
 * Line-wise Edit-menu commands. Each function works on the lines it is given, either in place or
 * by returning new text, and none keeps state between calls. Replace Identifier leaves the
 * matching rules to usxb2xb::REPLACEIDENT.
 */
#include "shell/editing/ueditlines.h"

#include <algorithm>

#include "common/strutil.h"
#include "translator/usxb2xb_text.h"

namespace ueditlines {

std::string toggleCommentLine(std::string_view line) {
  std::string result(line);
  // Leading blanks and control characters (tabs) are skipped, as trimming does.
  size_t text = 0;
  while (text < result.size() && static_cast<unsigned char>(result[text]) <= ' ') ++text;
  // When fewer than two characters remain after the blanks, compare returns nonzero, so "/"
  // becomes "///". The "//" goes in front of the leading blanks, and removing it later restores
  // the original line.
  if (result.compare(text, 2, "//") != 0) return "//" + result;
  // The first "//" is the one the line begins with: only blanks precede it.
  result.erase(text, 2);
  return result;
}

void toggleComment(std::vector<std::string>& lines, size_t firstLine, size_t lastLine) {
  // The empty check prevents lines.size() - 1 from wrapping around. A firstLine past the end runs
  // no iterations, because it is greater than the clipped lastLine.
  if (lines.empty() || firstLine > lastLine) return;
  lastLine = std::min(lastLine, lines.size() - 1);
  for (size_t i = firstLine; i <= lastLine; ++i) lines[i] = toggleCommentLine(lines[i]);
}

void replaceIdentifier(std::vector<std::string>& lines, std::string_view name, std::string_view replacement,
                       const TLOGPROC* log) {
  for (std::string& line : lines) usxb2xb::REPLACEIDENT(name, replacement, line, log);
}

std::vector<std::string> repIdentItems(std::vector<std::string> variableNames) {
  // stable_sort keeps entries that are equal ignoring case in the order the grid gives them.
  std::stable_sort(
      variableNames.begin(), variableNames.end(),
      [](const std::string& a, const std::string& b) { return strutil::lower(a) < strutil::lower(b); });
  return variableNames;
}

size_t replaceInXbLines(std::vector<std::string>& lines, std::string_view search,
                        std::string_view replacement, bool replaceAll, bool matchCase) {
  // An empty pattern would match at every position.
  if (search.empty()) return 0;
  const std::string pattern = matchCase ? std::string(search) : strutil::upper(search);
  size_t count = 0;
  for (std::string& line : lines) {
    // Positions in the upper-case copy are those of the line; the copy is
    // kept in step so a replacement is never searched again.
    std::string haystack = matchCase ? line : strutil::upper(line);
    size_t from = 0;
    for (;;) {
      size_t at = haystack.find(pattern, from);
      if (at == std::string::npos) break;
      line.replace(at, pattern.size(), replacement);
      haystack.replace(at, pattern.size(), replacement);
      ++count;
      // Skips past the inserted text. For "aXa" with "a" replaced by "aa", matches are found at 0
      // and then 3, giving "aaXaa" with a count of 2.
      from = at + replacement.size();
      if (!replaceAll) break;
    }
  }
  return count;
}

std::optional<std::string> replaceAllQuestion(std::string_view search, std::string_view replacement,
                                              bool replaceAll) {
  // Asks only for a replace-all whose replacement is blank after trimming. A non-blank
  // replacement, or a single replace, goes ahead without asking.
  if (!replaceAll || !strutil::trim(replacement).empty()) return std::nullopt;
  return "Do you really want to replace all >" + std::string(search) + "< with >" + std::string(replacement) +
         "< ?";
}

void specialFunction(const std::vector<std::string>& lines, const TLOGPROC& log) {
  // An empty log callback logs nothing.
  if (!log) return;
  for (const std::string& line : lines) log(4, "FOR IN " + line);
}

}  // namespace ueditlines
