#include "shell/editing/ubeautifier.h"

#include <algorithm>

#include "common/ctype.h"
#include "common/strutil.h"
#include "translator/usxb2xb_text.h"

namespace ubeautifier {

namespace {

// The keyword entries of the tokenizer's token table, in the table's order
// (the value-byte names and the symbol entries left out).
constexpr const char* kKeywords =
    "SEQUENTIAL PERMANENT RANDOMIZE INTERNAL RELATIVE VALIDATE VARIABLE DISPLAY NUMERIC RESTORE "
    "SUBEXIT UNBREAK UNTRACE WARNING ACCEPT APPEND DELETE LINPUT OPTION OUTPUT RETURN SUBEND "
    "UALPHA UPDATE BREAK ALPHA CLOSE DIGIT ERASE ERROR FIXED GOSUB IMAGE INPUT PRINT TRACE USING BASE "
    "BEEP CALL CHR$ DATA ELSE GOTO NEXT OPEN READ RPT$ SEG$ SIZE STEP STOP STR$ THEN ABS ALL AND "
    "ASC ATN COS DEF DIM END EOF EXP FOR INT LEN LET LOG MAX MIN NOT POS REC REM RND RUN SGN SIN "
    "SQR SUB TAB TAN VAL XOR AT GO IF ON OR PI TO";

// Standard CALL names and the SXB structure words; the text starts with a
// blank, which yields no word of its own.
constexpr const char* kCallsAndSxb =
    " CHAR HCHAR PATTERN CHARPAT INIT PEEK CHARSET JOYST POSITION CLEAR KEY SAY COINC LINK SCREEN "
    "COLOR LOAD SOUND DELSPRITE LOCATE SPGET DISTANCE MAGNIFY SPRITE ERR MOTION VCHAR GCHAR HCHAR "
    "VERSION REPEAT UNTIL WHILE WEND ENDWHILE CASE OF ENDCASE IN BEGIN";

std::vector<std::string> buildList() {
  std::vector<std::string> words;
  for (const char* text : {kKeywords, kCallsAndSxb}) {
    for (std::string& word : strutil::split(text, ' ')) {
      if (word.empty()) continue;
      if (words.size() >= kMaxWords) break;
      word.resize(std::min(word.size(), kMaxWordLength));
      words.push_back(std::move(word));
    }
  }
  return words;
}

void logAt(const TLOGPROC* log, int32_t level, const std::string& message) {
  if (log && *log) (*log)(level, message);
}

// Length of `d` that the scan may look at: comments and the items of a DATA
// statement are cut off.
size_t scanLength(std::string_view line) {
  std::string d(line);
  for (const char* cut : {"//", "!", "REM "}) {
    size_t at = usxb2xb::POSUNQUOTED(cut, d);
    if (at > 0) d.resize(at - 1);
  }
  // A plain search: the word DATA itself still counts, what follows it not.
  size_t data = strutil::pos("DATA ", strutil::upper(d));
  if (data > 0) d.resize(data + 3);
  return d.size();
}

}  // namespace

const std::vector<std::string>& WORDLIST() {
  static const std::vector<std::string> words = buildList();
  return words;
}

bool isListWord(std::string_view word) {
  const auto& words = WORDLIST();
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string beautifyLine(std::string_view line, const TLOGPROC* log) {
  std::string result(line);
  const size_t end = scanLength(line);
  size_t i = 0;
  while (i < end) {
    // Skip everything up to the next letter, strings as a whole.
    while (i < end && !ctype::ISALPHA(static_cast<unsigned char>(result[i]))) {
      if (result[i] == '"') {
        ++i;
        while (i < end && result[i] != '"') ++i;
      }
      ++i;
    }
    size_t start = std::min(i, end);
    while (i < end && ctype::ISALPHA(static_cast<unsigned char>(result[i]))) ++i;
    std::string word = strutil::upper(std::string_view(result).substr(start, i - start));
    logAt(log, 5, "       : " + word);
    if (!word.empty() && isListWord(word)) result.replace(start, word.size(), word);
  }
  return result;
}

void beautifyLines(std::vector<std::string>& lines, const TLOGPROC* log) {
  for (const std::string& word : WORDLIST()) logAt(log, 5, word);
  for (std::string& line : lines) {
    logAt(log, 5, "before : " + line);
    line = beautifyLine(line, log);
    logAt(log, 5, "after  : " + line);
  }
}

}  // namespace ubeautifier
