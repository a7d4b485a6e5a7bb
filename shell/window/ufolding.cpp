#include "shell/window/ufolding.h"

#include <algorithm>

#include "common/strutil.h"

namespace ufolding {

namespace {

bool isComment(const std::string& trimmed) {
  return strutil::startsWith(trimmed, "//");
}

std::string firstWord(const std::string& upper) {
  return upper.substr(0, upper.find_first_of(" (:"));
}

// The line without a "//" comment at its end ("//" inside quotes is text).
std::string withoutTrailingComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line.compare(i, 2, "//") == 0) return strutil::trimRight(line.substr(0, i));
  }
  return line;
}

std::string lastWord(const std::string& upper) {
  const size_t blank = upper.find_last_of(' ');
  return blank == std::string::npos ? upper : upper.substr(blank + 1);
}

}  // namespace

std::vector<int> foldLevels(const std::vector<std::string>& lines) {
  std::vector<int> levels(lines.size(), kLevelBase);
  int depth = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string trimmed = strutil::trim(lines[i]);
    const std::string upper = strutil::upper(withoutTrailingComment(trimmed));
    if (isComment(trimmed)) {
      // A run of two or more comment lines folds under its first line.
      const bool previous = i > 0 && isComment(strutil::trim(lines[i - 1]));
      const bool next = i + 1 < lines.size() && isComment(strutil::trim(lines[i + 1]));
      levels[i] = kLevelBase + depth + (previous ? 1 : 0) + (!previous && next ? kHeaderFlag : 0);
      continue;
    }
    const std::string first = firstWord(upper);
    const bool closes = first == "END" || first == "SUBEND" || first == "UNTIL" || first == "WEND" ||
                        first == "ENDWHILE" || first == "ENDCASE";
    const bool opens = first == "SUB" || first == "REPEAT" || first == "WHILE" || first == "CASE" ||
                       lastWord(upper) == "BEGIN";
    if (closes && opens) {  // "END ELSE BEGIN": one fold ends, the next starts
      depth = std::max(0, depth - 1);
      levels[i] = (kLevelBase + depth) | kHeaderFlag;
      ++depth;
    } else if (opens) {
      levels[i] = (kLevelBase + depth) | kHeaderFlag;
      ++depth;
    } else if (closes) {
      levels[i] = kLevelBase + depth;  // the closing line folds with its block
      depth = std::max(0, depth - 1);
    } else {
      levels[i] = kLevelBase + depth;
    }
  }
  return levels;
}

}  // namespace ufolding
