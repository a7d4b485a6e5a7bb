/*
 * Converts a line-numbered XB program into SXB text through module-level state: the log callback,
 * the path of the last file read and the label list. loadXbFile reads a file and lets the lister
 * turn a TI program file into text. It then hands that text to convertXb, which rewrites line
 * numbers after jump keywords into labels, records each label once, sorts the list and inserts the
 * label definitions. applyNewLabels and transferToSxb then work on the lines and the label list
 * from that same conversion.
 */
#include "import/uimport.h"

#include <algorithm>
#include <stdexcept>

#include "common/ctype.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "lister/lister.h"
#include "translator/usxb2xb_text.h"

namespace uimport {

// Made by the compiler rather than at start-up: the runs of velmora-cli that
// import nothing do not touch their pages.
constinit std::string XBFILE;

namespace {

// Empty until REGISTERDBG stores a callback; log does nothing while it is empty.
constinit LogSlot DBG;
// Shared by the conversion, the renaming and labelList(); convertXb empties it before filling it
// again.
constinit std::vector<TLabelRow> LABELLIST;

void log(int32_t level, const std::string& message) {
  if (DBG) DBG(level, message);
}

// Pads the number with zeros to five digits, e.g. 200 gives "LABEL00200". For numbers of up to
// five digits, the text order of the list then matches the numeric order.
std::string labelName(int32_t lineNumber) { return "LABEL" + strutil::padLeft(strutil::str(lineNumber), 5, '0'); }

// Linear, exact and case-sensitive match on Current; it keeps each label in the list only once.
bool hasLabel(std::string_view key) {
  return std::any_of(LABELLIST.begin(), LABELLIST.end(), [&](const TLabelRow& r) { return r.Current == key; });
}

size_t leadingDigits(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && ctype::ISDIGIT(static_cast<unsigned char>(line[n]))) ++n;
  return n;
}

// Characters that can belong to a number list after a keyword, such as "10, 20,30".
bool isRunChar(char c) { return c == ' ' || c == ',' || ctype::ISDIGIT(static_cast<unsigned char>(c)); }

}  // namespace

void REGISTERDBG(TLOGPROC proc) { DBG = std::move(proc); }

std::vector<TLabelRow>& labelList() { return LABELLIST; }

// The text is parsed as a number, so leading zeros vanish: "00040" gives LABEL00040. Text that
// does not parse, or parses as a negative number, is logged at level 3 and returned as written, so
// the line keeps it.
std::string FormatLabel(std::string_view s) {
  std::optional<int32_t> number = strutil::tryInt(s);
  if (!number || *number < 0) {
    log(3, "Info : Label Error " + std::string(s));
    return std::string(s);
  }
  std::string label = labelName(*number);
  if (!hasLabel(label)) LABELLIST.push_back({label, ""});
  return label;
}

std::string SubstLabel(std::string_view l) {
  if (l.find(',') == std::string_view::npos) return FormatLabel(l);
  // Items after the first are trimmed and the labels are joined with ", ", so "10,20,30" becomes
  // "LABEL00010, LABEL00020, LABEL00030".
  std::vector<std::string> items = strutil::split(l, ',');
  std::vector<std::string> labels;
  for (size_t i = 0; i < items.size(); ++i) labels.push_back(FormatLabel(i == 0 ? items[i] : strutil::trim(items[i])));
  return strutil::join(labels, ", ");
}

// Each hit moves the text up to and including the keyword, plus the character after it, into
// output. The following run of digits, commas and blanks becomes labels, and the search resumes in
// what is left. A position of 0 from POSUNQUOTED ends the loop.
std::string ReplaceLineNumbers(std::string_view s, std::string_view stmt) {
  std::string rest(s);
  std::string output;
  size_t p = usxb2xb::POSUNQUOTED(stmt, rest);
  while (p > 0) {
    // Up to and including the character after the keyword.
    size_t end = std::min(rest.size(), p - 1 + stmt.size() + 1);
    // A run swallows its trailing blank, so this blank restores the gap between hits: "GOTO 10 ::
    // GOTO 20" yields "GOTO LABEL00010 :: GOTO LABEL00020".
    if (!output.empty()) output += ' ';
    output += rest.substr(0, end);
    rest.erase(0, end);
    size_t run = 0;
    while (run < rest.size() && isRunChar(rest[run])) ++run;
    // With no run, as in "ON ERROR STOP" or a bare RETURN, the text after the keyword stays as it
    // is.
    if (run > 0) {
      output += SubstLabel(std::string_view(rest).substr(0, run));
      rest.erase(0, run);
    }
    p = usxb2xb::POSUNQUOTED(stmt, rest);
  }
  // Trimmed at both ends, so the line number stays the line's first text.
  return strutil::trim(strutil::trim(output) + " " + strutil::trim(rest));
}

void placeLabelDefinitions(std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t digits = leadingDigits(lines[i]);
    // A line without a number is no jump target.
    if (digits == 0) continue;
    std::optional<int32_t> number = strutil::tryInt(std::string_view(lines[i]).substr(0, digits));
    if (!number) continue;
    std::string key = labelName(*number);
    if (!hasLabel(key)) continue;
    // After the insert, the numbered line sits two places further on. Skipping past it keeps that
    // line from getting a second definition: a hit at index 1 inserts at 1 and 2, the line moves
    // to 3, and the loop goes on at 4.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), {"", key + ":"});
    i += 2;
  }
}

std::vector<std::string> convertXb(std::string_view xbText) {
  // Clearing first keeps labels from an earlier program out of this one.
  LABELLIST.clear();
  std::vector<std::string> lines;
  for (const std::string& line : strutil::splitLines(xbText)) {
    log(4, "Import: " + line);
    std::string converted = line;
    // Each keyword pass works on the result of the previous pass, in kJumpKeywords order.
    for (std::string_view keyword : kJumpKeywords) converted = ReplaceLineNumbers(converted, keyword);
    log(4, "    --> " + converted);
    lines.push_back(std::move(converted));
  }
  std::sort(LABELLIST.begin(), LABELLIST.end(),
            [](const TLabelRow& a, const TLabelRow& b) { return a.Current < b.Current; });
  // Definitions are placed only after every line is converted, because a line can be the target of
  // a jump written further down.
  placeLabelDefinitions(lines);
  return lines;
}

std::string xbTextOf(const std::string& bytes, const std::string& path, ListingFaults* faults) {
  const lister::Listing listing = lister::listProgramFile(bytes, path);
  // Text that is not a program is returned unchanged and faults is left untouched.
  if (listing.kind == lister::ProgramKind::NotAProgram) return bytes;
  log(2, "Import: " + path + " is a TI " + lister::kindName(listing.kind) + ", listed first.");
  for (const std::string& e : listing.errors) log(0, e);
  for (const std::string& w : listing.warnings) log(1, w);
  if (faults) *faults = {listing.errors, listing.warnings};
  return listing.text;
}

std::vector<std::string> loadXbFile(const std::string& path, ListingFaults* faults) {
  std::optional<std::string> text = fileutil::readFile(path);
  if (!text) throw std::runtime_error("Cannot read file " + path);
  // Set only after a successful read, so a failed load keeps the previous path.
  XBFILE = path;
  return convertXb(xbTextOf(*text, path, faults));
}

// Each row is checked against the Current cells as they stand at that moment. If two rows ask for
// the same new name, the first gets it and the second is refused.
int32_t applyNewLabels(std::vector<std::string>& lines) {
  int32_t renamed = 0;
  for (TLabelRow& row : LABELLIST) {
    const std::string newName = strutil::trim(row.NewLabel);
    if (newName.empty()) continue;
    const std::string current = strutil::trim(row.Current);
    // Two labels under one name would merge their jump targets.
    bool taken = std::any_of(LABELLIST.begin(), LABELLIST.end(), [&](const TLabelRow& other) {
      // The row itself is skipped, so a label may take its own name in other letter case.
      return &other != &row && strutil::equalsNoCase(strutil::trim(other.Current), newName);
    });
    if (taken) {
      log(1, "Label : " + current + " -> " + newName + " not renamed, the name is already in use");
      continue;
    }
    for (std::string& line : lines) usxb2xb::REPLACEIDENT(current, newName, line, DBG.get());
    log(3, "Label : " + current + " -> " + newName);
    // Current takes the new name, so later rows and later calls find the label under it.
    row.Current = newName;
    row.NewLabel.clear();
    ++renamed;
  }
  return renamed;
}

std::vector<std::string> transferToSxb(const std::vector<std::string>& lines) {
  log(3, "Remove line-numbers and adjust indention.");
  std::vector<std::string> sxb;
  for (const std::string& line : lines) {
    std::string out = line;
    size_t digits = leadingDigits(out);
    // The blank after the number stays: statements end up indented by two.
    if (digits > 0 && digits < out.size()) out = " " + out.substr(digits);
    const std::string word = strutil::upper(strutil::trim(out));
    // Only these exact words, in any letter case, are unindented and upper-cased; "RETURN
    // LABEL00100" and "END IF" keep their indent.
    if (word == "RETURN" || word == "END" || word == "SUBEND") {
      out = word;
    } else if (strutil::startsWithNoCase(strutil::trim(out), "SUB ")) {
      sxb.emplace_back();
      out = strutil::trim(out);
    }
    sxb.push_back(std::move(out));
  }
  // Counts the lines received, not the empty lines added before SUB lines.
  log(3, "Lines transfered to SXB: " + strutil::str(static_cast<int64_t>(lines.size())));
  return sxb;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// The callback stays registered after the call and replaces any earlier one.
std::string importXbFile(const std::string& xbFile, TLOGPROC log) {
  REGISTERDBG(std::move(log));
  return joinLines(transferToSxb(loadXbFile(xbFile)));
}

int32_t findInText(std::string_view text, std::string_view what, int32_t start) {
  // A start below 1 is treated as 1; the tests show a 1-based result with 0 for no match.
  return static_cast<int32_t>(strutil::pos(what, text, start < 1 ? 1 : static_cast<size_t>(start)));
}

}  // namespace uimport
