// Libraries and packages: a registry of the SUB routines a program calls but
// does not define, the XB compiler's name checks, copying routines from the
// user library, the package and the standard library, package rules that
// rewrite CALLs, and the AUTOCHAR routine generated from the character sets.
#include <algorithm>
#include <filesystem>

#include "common/appdirs.h"
#include "common/ctype.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "translator/usxb2xb.h"
#include "translator/usxb2xb_reserved.h"
#include "translator/usxb2xb_state.h"
#include "translator/usxb2xb_text.h"

namespace usxb2xb {

namespace {

using strutil::copy;
using strutil::copyFrom;
using strutil::str;
using strutil::trim;
using strutil::upper;

// Blank-padded, blank-separated names. CHECKCALL never registers a CALL of a name listHolds finds
// here, so none of them is searched for in a library.
const char* const kBuiltIns =
    " CHAR HCHAR PATTERN CHARPAT INIT PEEK CHARSET JOYST POSITION CLEAR KEY SAY COINC LINK SCREEN COLOR LOAD"
    " SOUND DELSPRITE LOCATE SPGET DISTANCE MAGNIFY SPRITE ERR MOTION VCHAR GCHAR VERSION ";
// Six-character forms of standard routine names. checkRegistry warns when a registered name's
// first six characters equal one of them, e.g. SPRITES gives SPRITE.
const char* const kStandardSix =
    " PATTER CHARPA CHARSE POSITI SCREEN DELSPR LOCATE DISTAN MAGNIF SPRITE MOTION VERSIO ";
// Registry markers. kDone takes an entry's place once its routine was copied or generated, and
// kLocal fills the slots checkRegistry frees. lookUpLibraries skips both.
const char* const kDone = "<done>";
const char* const kLocal = "<local>";

std::string stdLibOverride;

// A name: its first character and every letter, digit and "_" after it.
std::string readName(const std::string& text) {
  if (text.empty()) return {};
  size_t length = 1;
  while (length < text.size() && (ctype::ISALNUM(text[length]) || text[length] == '_')) ++length;
  return text.substr(0, length);
}

// Registry keys are names cut to kMaxSubName characters, so calls whose names agree that far share
// one entry. The library tests show ABCDEFGHIJKLMNOPQRS kept as ABCDEFGHIJKLMNOP.
std::string registryName(const std::string& name) {
  return copy(name, 1, kMaxSubName);
}

bool registryHolds(const std::string& entry) {
  return std::find(SUBR.begin(), SUBR.end(), entry) != SUBR.end();
}

std::string withoutBang(const std::string& entry) {
  return entry.empty() || entry[0] != '!' ? entry : entry.substr(1);
}

// Lower-cases the routine name inside a replacement such as CALL LINK("X",
// up to the closing quote (or the whole text when it has no quote).
std::string lowerLinkName(const std::string& replacement) {
  std::string result = replacement;
  size_t quote = result.find('"');
  // Without a quote the whole text is lowered; with only one, lowering runs from after it to the
  // end. CALL LINK("PRINT", becomes CALL LINK("print",.
  size_t start = quote == std::string::npos ? 0 : quote + 1;
  size_t end = result.find('"', start);
  if (end == std::string::npos) end = result.size();
  for (size_t i = start; i < end; ++i)
    result[i] = static_cast<char>(strutil::lower(std::string(1, result[i]))[0]);
  return result;
}

// Each line is trimmed and upper-cased before it is read, so "call cls -> call clear" becomes the
// rule CALL CLS into CALL CLEAR. Other lines are ignored.
void readPackage(const std::string& PkgFile) {
  DBG(3, "Read Package file " + PkgFile);
  std::string why;
  auto content = fileutil::readFile(PkgFile, &why);
  if (!content) throw IoError("Cannot open package file " + PkgFile + ": " + why);
  PKGACTIVE = true;
  for (const std::string& raw : strutil::splitLines(*content)) {
    std::string line = upper(trim(raw));
    if (strutil::startsWith(line, "CALL ") && POSUNQUOTED("->", line) > 0) {
      // POSUNQUOTED saw an arrow, but a rule needs one with a blank on each side. Positions are
      // 1-based, so arrow - 1 characters form the pattern, and the replacement starts after the
      // four characters of " -> ".
      size_t arrow = strutil::pos(" -> ", line);
      if (arrow == 0) continue;
      std::string pattern = trim(copy(line, 1, arrow - 1));
      std::string replacement = trim(copyFrom(line, arrow + 4));
      // A rule holding (P) passes the arguments on: both sides lose their last two characters.
      // CALL PRINT(P) -> CALL LINK("PRINT",P) thus matches CALL PRINT( and turns CALL PRINT(1,"A")
      // into CALL LINK("PRINT",1,"A").
      if (pattern.find("(P)") != std::string::npos) {
        pattern.resize(pattern.size() >= 2 ? pattern.size() - 2 : 0);
        replacement.resize(replacement.size() >= 2 ? replacement.size() - 2 : 0);
      }
      DBG(5, line + "   >>>   " + pattern + " => " + replacement);
      PKG.push_back({pattern, replacement});
    } else if (strutil::startsWith(line, "INTERNAL: ")) {
      std::string names = trim(copyFrom(line, 10));
      INTSUB += " " + names + " ";
      DBG(5, "Internal: " + names);
    }
  }
  if (!INTSUB.empty()) DBG(3, "Additional internal Subroutines: " + INTSUB);
}

// The next slot after the names still to be looked up; a "<local>" slot
// that the compaction left behind is taken over.
void registerName(const std::string& name) {
  if (static_cast<size_t>(SUBC) < SUBR.size())
    SUBR[SUBC] = name;
  else
    SUBR.push_back(name);
  ++SUBC;
}

// SUB AUTOCHAR defines each character that has a pattern in the sets: CALL CHAR for codes 32 to
// 159 of set 0, and CALL LINK("CHAR2",...) for codes 0 to 255 of set 1. A statement starts at a
// code and holds the patterns of the defined codes that follow it, run together.
void generateAutochar(int32_t& index) {
  PREPARESXBLINE("SUB AUTOCHAR", index);
  struct Run {
    int set, first, last;
    const char* start;
    size_t limit;
  } runs[] = {{0, 32, 159, "  CALL CHAR(", 48}, {1, 0, 255, "  CALL LINK(\"CHAR2\",", 80}};
  for (const Run& run : runs) {
    std::string statement;
    size_t patternStart = 0;
    auto close = [&]() {
      if (statement.empty()) return;
      PREPARESXBLINE(statement + "\")", index);
      statement.clear();
    };
    for (int code = run.first; code <= run.last; ++code) {
      std::string pattern = definedCharPattern(run.set, code);
      // An undefined code ends the statement, since its patterns must belong to consecutive codes.
      if (pattern.empty()) {
        close();
        continue;
      }
      if (statement.empty()) {
        statement = run.start + str(code) + ",\"";
        patternStart = statement.size();
      }
      statement += pattern;
      if (statement.size() - patternStart > run.limit) close();
    }
    close();
  }
  PREPARESXBLINE("SUBEND", index);
}

}  // namespace

void setStdLibPath(const std::string& path) {
  stdLibOverride = path;
}

std::string stdLibPath() {
  if (!stdLibOverride.empty()) return stdLibOverride;
  std::string dir = appdirs::dataDir();  // beside the program, else the installed place
  // The lib directory and StdLib.xblib are matched in any letter case. When either is missing, the
  // expected path is still returned, and READLIBFILE then warns that it was not found.
  auto libDir = fileutil::findNoCase(dir, "lib");
  if (!libDir) return dir + "lib/StdLib.xblib";
  return fileutil::findNoCase(*libDir, "StdLib.xblib").value_or(*libDir + "/StdLib.xblib");
}

// Resets the registry and package state. It must run before lines are prepared, since
// PREPARESXBLINE reads PKGACTIVE, USRLIBACTIVE and STDLIBACTIVE.
void LOADLIBRARIES(const std::string& PkgFile, const std::string& UserLib, const std::string& Options) {
  SUBR.clear();
  SUBC = 0;
  INTSUB.clear();
  PKG.clear();
  PKGACTIVE = false;
  if (!PkgFile.empty()) readPackage(PkgFile);
  USRLIBACTIVE = !UserLib.empty();
  // The option is matched with its trailing blank, as in "-debug -STDLIB ", so each option must
  // end with a blank.
  STDLIBACTIVE = Options.find("-STDLIB ") != std::string::npos;
}

// Applies the rules in order until none matches. After each replacement the search restarts at the
// first rule, so "CALL CLS::CALL CLS" gets both calls replaced, one per round. Hits are 1-based,
// and 0 means none.
void PKGREPLACE(std::string& statement) {
  // Characters a replacement inserted are never matched again, so a rule
  // whose replacement holds a pattern cannot loop.
  std::vector<bool> inserted(statement.size(), false);
  size_t rule = 0;
  while (rule < PKG.size()) {
    const PkgRule& current = PKG[rule];
    size_t at = 0;
    for (size_t from = 1;;) {
      size_t hit = posUnquotedFrom(current.FromText, statement, from);
      if (hit == 0) break;
      // A hit overlapping inserted text is passed over, and the search goes on one character
      // later. The rule CALL GROW -> CALL GROWMORE thus never matches its own output.
      bool fresh =
          std::none_of(inserted.begin() + (hit - 1), inserted.begin() + (hit - 1 + current.FromText.size()),
                       [](bool b) { return b; });
      if (fresh) {
        at = hit;
        break;
      }
      from = hit + 1;
    }
    if (at == 0) {
      ++rule;
      continue;
    }
    if (logShows(5)) DBG(5, "Pkg: " + statement);
    std::string replacement = LCLINK ? lowerLinkName(current.ToText) : current.ToText;
    statement.replace(at - 1, current.FromText.size(), replacement);
    // Keeps inserted parallel to statement: the replaced span is removed and each character of the
    // replacement is marked.
    inserted.erase(inserted.begin() + (at - 1), inserted.begin() + (at - 1 + current.FromText.size()));
    inserted.insert(inserted.begin() + (at - 1), replacement.size(), true);
    if (statement.size() > kMaxLineText) {
      limitLine(statement, logProc());
      inserted.resize(statement.size());
    }
    if (logShows(5)) DBG(5, "  -> " + statement);
    rule = 0;
  }
}

// Registers, for the library lookup, each called routine that is not a built-in, not in INTSUB and
// not already registered. It also marks a registered routine with "!" when the statement is its
// SUB header. A header only marks names already called, so a routine defined before a later CALL
// stays unmarked and is looked up.
void CHECKCALL(const std::string& statement) {
  // Most statements name no routine: neither a SUB header nor a CALL.
  const std::string_view trimmed = strutil::trimmedView(statement);
  if (!strutil::startsWithNoCase(trimmed, "SUB ") && strutil::posNoCase("CALL", trimmed) == 0) return;
  std::string text = upper(trimmed);
  if (strutil::startsWith(text, "SUB ")) {
    std::string name = registryName(readName(trim(copyFrom(text, 5))));
    if (!name.empty()) {
      auto it = std::find(SUBR.begin(), SUBR.end(), name);
      if (it != SUBR.end()) {
        *it = copy("!" + name, 1, kMaxSubName);
        if (logShows(4)) DBG(4, "Found local User Subroutine " + name);
      }
    }
  }
  size_t from = 1;
  for (;;) {
    size_t at = posUnquotedFrom("CALL ", text, from);
    if (at == 0) break;
    std::string fullName = readName(trim(copyFrom(text, at + 5)));
    from = at + 5;
    if (fullName.empty()) continue;
    if (logShows(5)) DBG(5, "Found CALL " + fullName);
    std::string name = registryName(fullName);
    // The full name is checked against kBuiltIns and INTSUB, and the cut name against the registry
    // in both its plain and its marked form.
    bool known = listHolds(kBuiltIns, fullName) || listHolds(INTSUB, fullName) ||
                 registryHolds(name) || registryHolds(copy("!" + name, 1, kMaxSubName));
    if (!known) {
      registerName(name);
      if (logShows(4)) DBG(4, "Found User Subroutine " + name);
    }
  }
}

void checkRegistry() {
  std::vector<int32_t> used;
  for (int32_t i = 0; i < SUBC; ++i) used.push_back(i);
  for (int32_t i : used) {
    std::string name = withoutBang(SUBR[i]);
    if (isReservedName(name)) DBG(1, "Warning: " + name + " is a reserved word in XB Compiler.");
  }
  for (size_t a = 0; a < used.size(); ++a) {
    for (size_t b = a + 1; b < used.size(); ++b) {
      // The compiler tells names apart by six characters: ABCDEFG1 and ABCDEFG2 both give ABCDEF.
      if (copy(withoutBang(SUBR[used[a]]), 1, 6) == copy(withoutBang(SUBR[used[b]]), 1, 6)) {
        DBG(1, "Warning: " + SUBR[used[a]] + " and " + SUBR[used[b]] +
                   " too similar for XB Compiler (only 6 significant chars)");
      }
    }
  }
  for (int32_t i : used) {
    if (listHolds(kStandardSix, copy(withoutBang(SUBR[i]), 1, 6))) {
      DBG(1, "Warning: " + SUBR[i] +
                 " is too similar to standard routine for XB Compiler (only 6 significant chars)");
    }
  }
  for (int32_t i : used) {
    std::string name = withoutBang(SUBR[i]);
    // The prefix is L or the first two characters. An internal prefix followed only by digits,
    // e.g. NC1, SV12 or L3, draws a warning; NCX does not. A name that is just the prefix counts
    // as digits-only, since all_of holds on an empty range.
    std::string prefix = strutil::startsWith(name, "L") ? "L" : copy(name, 1, 2);
    static const char* const kInternal = " NC NV NA SC SV SA L ";
    bool digitsOnly = std::all_of(name.begin() + std::min(prefix.size(), name.size()), name.end(),
                                  [](char c) { return ctype::ISDIGIT(c); });
    if (listHolds(kInternal, prefix) && digitsOnly) DBG(1, "Warning: " + name + " is invalid in XB Compiler.");
  }
  DBG(5, "List of SUB-Routines:");
  if (logShows(5))
    for (int32_t i : used) DBG(5, "   " + SUBR[i]);
  // Local ("!") entries are dropped and the rest keep their order. The vector is padded back to
  // SUBC entries with kLocal, and SUBC becomes the count still to look up. E.g. SHOW, !EARLY,
  // OUTER gives SHOW, OUTER, <local> with SUBC 2.
  std::vector<std::string> compacted;
  for (int32_t i = 0; i < SUBC; ++i) {
    if (!strutil::startsWith(SUBR[i], "!")) compacted.push_back(SUBR[i]);
  }
  const int32_t count = static_cast<int32_t>(compacted.size());
  compacted.resize(SUBC, kLocal);
  SUBR = std::move(compacted);
  SUBC = count;
  DBG(4, "Looking in Library for: ");
  if (logShows(4))
    for (int32_t i = 0; i < SUBC; ++i) DBG(4, "   " + SUBR[i]);
}

// Copies each routine of a library file whose name is still registered, turning its entries into
// kDone so later libraries skip it. Copied lines pass through PREPARESXBLINE, whose CHECKCALL can
// register the routines the copied one calls. Those are found if their header comes later in this
// file or in a later library.
void READLIBFILE(const std::string& file, int32_t& index) {
  std::string why;
  auto content = fileutil::readFile(file, &why);
  if (!content) {
    std::error_code ec;
    bool present = std::filesystem::exists(file, ec);
    DBG(1, "WARNING: Library " + file + (present ? " " + why : std::string(" not found")) +
               ". Check installation.");
    return;
  }
  std::vector<std::string> lines = strutil::splitLines(*content);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The search sees the line with a blank appended, so a line that holds
    // "SUB" in no letter case holds no header: it is not masked.
    if (strutil::posNoCase("SUB", lines[i]) == 0) continue;
    size_t at = isDataStatement(lines[i]) ? 0 : POSUNQUOTED("SUB ", lines[i]);
    // "SUB " must start a word: GOSUB lines are no routine headers.
    if (at == 0 || (at > 1 && ctype::ISALNUM(lines[i][at - 2]))) continue;
    std::string name = upper(readName(copyFrom(lines[i], at + 4)));
    std::string key = registryName(name);
    bool wanted = false;
    for (std::string& entry : SUBR) {
      if (!key.empty() && entry == key) {
        entry = kDone;
        wanted = true;
      }
    }
    if (!wanted) continue;
    if (logShows(4)) DBG(4, "Found Sub-Routine " + name);
    // Copies from the header through the first non-DATA line holding SUBEND, or to the end of the
    // file when none follows. The outer loop then continues after it.
    for (; i < lines.size(); ++i) {
      if (logShows(5)) DBG(5, "   " + lines[i]);
      PREPARESXBLINE(lines[i], index);
      if (!isDataStatement(lines[i]) && POSUNQUOTED("SUBEND", lines[i]) > 0) break;
    }
  }
}

// Searches the user library, then the package file, then the standard library. An entry copied
// from one becomes kDone, so the first library holding a routine provides it.
void lookUpLibraries(const std::string& UserLib, const std::string& PkgFile, int32_t& index) {
  // Library lines have no source line and stand outside every block.
  CURLINE = 0;
  CURBLOCK = 0;
  if (USRLIBACTIVE) {
    DBG(3, "Read User-libfile " + UserLib);
    READLIBFILE(UserLib, index);
  }
  if (!PkgFile.empty()) {
    DBG(3, "Read Package-libfile " + PkgFile);
    READLIBFILE(PkgFile, index);
  }
  if (STDLIBACTIVE) {
    std::string path = stdLibPath();
    DBG(3, "Read Standard-libfile " + path);
    READLIBFILE(path, index);
  }
  // Entries registered while the libraries were read are reported too; the
  // count is re-read each round because AUTOCHAR's lines are prepared here.
  for (int32_t i = 0; i < SUBC; ++i) {
    std::string entry = SUBR[i];
    if (entry == kDone || entry == kLocal || entry.empty()) continue;
    if (entry == "AUTOCHAR") {
      SUBR[i] = kDone;
      generateAutochar(index);
    } else {
      DBG(1, "Warning: Subroutine " + entry + " not declared.");
    }
  }
}

}  // namespace usxb2xb
