/*
 * Builds the editor's autocomplete list and turns a picked entry into the text to insert.
 * UPDATEAUTOCOMPLETE adds built-in words, longer variable names, then the words found in the user
 * library, the package, the optional standard library and the source file, in that order.
 * CompletionList keeps entries sorted and unique by their lower-case form. A built-in marked "-
 * call" loses that mark when inserted, and "CALL " is put in front depending on the text just
 * before the word.
 */
#include "shell/editing/uautocomplete.h"

#include <algorithm>
#include <stdexcept>

#include "common/ctype.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "translator/usxb2xb.h"

namespace uautocomplete {

namespace {

// Words that end in "( - call" or " - call" are subprograms; SynCompletion1CodeCompletion cuts
// from the dash, so "HCHAR( - call" is inserted as "HCHAR(".
constexpr const char* kBuiltIn =
    "ABS;ACCEPT;ALL;AND;APPEND;ASC;AT;ATN;BASE;BEEP;BIN$;BREAK;CALL;CHAR( - call;"
    "CHARPAT( - call;CHARSET( - call;CHR$;CLEAR - call;CLOSE;COINC( - call;COLOR( - call;"
    "CONST;COS;DATA;DEF;DELETE;DELSPRITE( - call;DIGIT;DIM;DISPLAY;DISTANCE( - call;ELSE;"
    "END;ENDWHILE;EOF;ERASE;ERR( - call;ERROR;EXP;FIXED;FOR;GCHAR( - call;GO;GOSUB;GOTO;"
    "HCHAR( - call;IF;IMAGE;IN;INIT( - call;INPUT;INT;INTERNAL;JOYST( - call;KEY( - call;"
    "LEN;LET;LINK( - call;LINPUT;LOAD( - call;LOCATE( - call;LOG;MAGNIFY( - call;MAX;MIN;"
    "MOTION( - call;NEXT;NOT;NUMERIC;ON;OPEN;OPTION;OR;OUTPUT;PATTERN( - call;PEEK( - call;"
    "PERMANENT;PI;POS;POSITION( - call;PRINT;RANDOMIZE;READ;REC;RELATIVE;REM;REPEAT;"
    "RESTORE;RETURN;RND;RPT$;RUN;SAY( - call;SCREEN( - call;SEG$;SEQUENTIAL;SGN;SIN;SIZE;"
    "SOUND( - call;SPGET( - call;SPRITE( - call;SQR;STEP;STOP;STR$;SUB;SUBEND;SUBEXIT;TAB;"
    "TAN;THEN;TO;TRACE;UALPHA;UNBREAK;UNTIL;UNTRACE;UPDATE;USING;VAL;VALIDATE;VARIABLE;"
    "VCHAR( - call;VERSION( - call;WARNING;WHILE;WEND;XOR";

// Sort key: letter case ignored. Lower case puts "_" and the other
// punctuation between "Z" and "a" before the letters, as a reader expects.
std::string key(std::string_view s) {
  // Both sorting and duplicate detection go through this key, so "Abs" and "ABS" count as one
  // entry.
  return strutil::lower(s);
}

bool allAlnum(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return ctype::ISALNUM(static_cast<unsigned char>(c)); });
}

// The name of a CALL or SUB: letters and digits, plus the character that
// stopped the scan (so an opening parenthesis stays), trimmed.
std::string callName(std::string_view r) {
  // The scan stops one short of the end, so the last character is always kept. "HCHAR(R,C)" stops
  // at the "(" and gives "HCHAR("; "CLS" gives "CLS".
  size_t stop = 0;
  while (stop + 1 < r.size() && ctype::ISALNUM(static_cast<unsigned char>(r[stop]))) ++stop;
  return strutil::trim(r.substr(0, stop + 1));
}

// The start positions given to copyFrom are one past each prefix's length ("CALL " 5 gives 6, "SUB
// " 4 gives 5, "INTERNAL:" 9 gives 10).
void readLibLine(std::string_view line, CompletionList& list, bool inCase) {
  const std::string u = strutil::upper(strutil::trim(line));
  if (strutil::startsWith(u, "INTERNAL:")) {
    // A package's internal subroutines, separated by single blanks.
    for (const std::string& part : strutil::split(strutil::copyFrom(u, 10), ' ')) {
      list.add(part + kCallSuffix);
    }
    return;
  }
  std::string r;
  if (strutil::startsWith(u, "CALL ")) {
    r = strutil::trim(strutil::copyFrom(u, 6));
  } else if (strutil::startsWith(u, "SUB ")) {
    r = strutil::trim(strutil::copyFrom(u, 5));
  } else {
    size_t colon = u.find(':');
    // Inside CASE ... ENDCASE "NAME:" lists the values of a branch (often
    // constants), not a label.
    if (colon == std::string::npos || inCase) return;
    // Only an all-letters-and-digits text before the first ":" counts as a label, so "LOOP: X=1"
    // adds LOOP while "A$: ..." adds nothing.
    std::string label = u.substr(0, colon);
    // A line that begins with ":" (a "::" continuation) carries no label.
    if (!label.empty() && allAlnum(label)) list.add(label + kLabelSuffix);
    return;
  }
  // An empty name after CALL or SUB adds nothing.
  if (!r.empty()) list.add(callName(r) + kCallSuffix);
}

}  // namespace

// entries_ must stay sorted by key for lower_bound to work, and this is its only insertion path. A
// second entry with the same key returns false and keeps the first spelling.
bool CompletionList::add(std::string_view entry) {
  const std::string k = key(entry);
  auto at = std::lower_bound(entries_.begin(), entries_.end(), k,
                             [](const std::string& e, const std::string& k2) { return key(e) < k2; });
  if (at != entries_.end() && key(*at) == k) return false;
  entries_.insert(at, std::string(entry));
  return true;
}

const std::vector<std::string>& builtInEntries() {
  // The static is split once, on the first call.
  static const std::vector<std::string> entries = strutil::split(kBuiltIn, ';');
  return entries;
}

// A separate, fixed list in which calls already carry "CALL " and nothing has a suffix.
const std::vector<std::string>& designTimeEntries() {
  // clang-format off
  static const std::vector<std::string> entries = {
      "::", "ABS", "ACCEPT", "ALL", "AND", "APPEND", "ASC", "AT", "ATN", "BASE", "BEEP", "BREAK",
      "CALL", "CALL CHAR(", "CALL CHARPAT(", "CALL CHARSET(", "CALL COINC(", "CALL COLOR(",
      "CALL DELSPRITE(", "CALL DISTANCE(", "CALL ERR(", "CALL GCHAR(", "CALL HCHAR(", "CALL INIT(",
      "CALL JOYST(", "CALL KEY(", "CALL LINK(", "CALL LOAD(", "CALL LOCATE(", "CALL MAGNIFY(",
      "CALL MOTION(", "CALL PATTERN(", "CALL PEEK(", "CALL POSITION(", "CALL SAY(", "CALL SCREEN(",
      "CALL SOUND(", "CALL SPGET(", "CALL SPRITE(", "CALL VCHAR(", "CALL VERSION(", "CHAR(",
      "CHARPAT(", "CHARSET(", "CHR$", "CLEAR ", "CLOSE", "COINC(", "COLOR(", "COS", "DATA", "DEF",
      "DELETE", "DELSPRITE(", "DIGIT", "DIM", "DISPLAY", "DISTANCE(", "ELSE", "END", "EOF",
      "ERASE", "ERR(", "ERROR", "EXP", "FIXED", "FOR", "GCHAR(", "GO", "GOSUB", "GOTO", "HCHAR(",
      "IF", "IMAGE", "INIT(", "INPUT", "INT", "INTERNAL", "JOYST(", "KEY(", "LEN", "LET", "LINK(",
      "LINPUT", "LOAD(", "LOCATE(", "LOG", "MAGNIFY(", "MAX", "MIN", "MOTION(", "NEXT", "NOT",
      "NUMERIC", "ON", "OPEN", "OPTION", "OR", "OUTPUT", "PATTERN(", "PEEK(", "PERMANENT", "PI",
      "POS", "POSITION(", "PRINT", "RANDOMIZE", "READ", "REC", "RELATIVE", "REM", "RESTORE",
      "RETURN", "RND", "RPT$", "RUN", "SAY(", "SCREEN(", "SEG$", "SEQUENTIAL", "SGN", "SIN",
      "SIZE", "SOUND(", "SPGET(", "SPRITE(", "SQR", "STEP", "STOP", "STR$", "SUB", "SUBEND",
      "SUBEXIT", "TAB", "TAN", "THEN", "TO", "TRACE", "UALPHA", "UNBREAK", "UNTRACE", "UPDATE",
      "USING", "VAL", "VALIDATE", "VARIABLE", "VCHAR(", "VERSION(", "WARNING", "XOR"};
  // clang-format on
  return entries;
}

void readLibLines(const std::vector<std::string>& lines, CompletionList& list) {
  int caseDepth = 0;
  for (const std::string& line : lines) {
    const std::string u = strutil::upper(strutil::trim(line));
    // ENDCASE is counted before its own line is read and CASE ... OF after it. So the CASE and
    // ENDCASE lines are read as outside the block, and the branches between them are read with
    // inCase set.
    if (strutil::startsWith(u, "ENDCASE") && caseDepth > 0) --caseDepth;
    readLibLine(line, list, caseDepth > 0);
    if (strutil::startsWith(u, "CASE ") && strutil::endsWith(u, " OF")) ++caseDepth;
  }
}

void UPDATEAUTOCOMPLETEREADLIB(const std::string& path, CompletionList& list) {
  // A missing file or empty path is skipped quietly; a file that exists but cannot be read throws.
  if (path.empty() || !fileutil::fileExists(path)) return;
  auto content = fileutil::readFile(path);
  if (!content) throw std::runtime_error("Unable to read file " + path);
  readLibLines(strutil::splitLines(*content), list);
}

// Because add keeps the first of any duplicates, earlier sources win: a built-in hides a
// same-keyed library word.
std::vector<std::string> UPDATEAUTOCOMPLETE(const AutoCompleteSources& sources) {
  CompletionList list;
  for (const std::string& entry : builtInEntries()) list.add(entry);
  for (const std::string& name : sources.variableNames) {
    // One- and two-letter names are quicker typed than picked.
    if (name.size() > 2) list.add(name + kVariableSuffix);
  }
  UPDATEAUTOCOMPLETEREADLIB(sources.userLibrary, list);
  UPDATEAUTOCOMPLETEREADLIB(sources.package, list);
  if (sources.standardLibrary) {
    UPDATEAUTOCOMPLETEREADLIB(sources.standardLibraryFile.value_or(usxb2xb::stdLibPath()), list);
  }
  UPDATEAUTOCOMPLETEREADLIB(sources.sourceFile, list);
  return list.entries();
}

std::string SynCompletion1CodeCompletion(std::string_view entry, std::string_view line, size_t wordColumn) {
  std::string result(entry);
  if (result.find("- call") != std::string::npos) {
    // Columns here count from one, and the four characters end one blank before the word. For a
    // word at column 6 after "CALL ", from is 1 and columns 1-4 are read. For a word at column 5
    // or less, from is clamped to 1.
    size_t from = wordColumn > 5 ? wordColumn - 5 : 1;
    if (strutil::pos("CALL", strutil::upper(strutil::copy(line, from, 4))) == 0) {
      result = "CALL " + result;
    }
  }
  size_t dash = result.find('-');
  // Everything from the first dash on is cut and the rest trimmed, so a marked entry keeps only
  // its name.
  if (dash != std::string::npos) result = strutil::trim(result.substr(0, dash));
  return result;
}

}  // namespace uautocomplete
