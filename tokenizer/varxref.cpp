#include "tokenizer/varxref.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tokenizer/runlog.h"

namespace utokenize {

constinit LazyTable<TVarRef, kMaxVars + 1> VLIST;

namespace {

// Where each name stands in VLIST, so that a long program with many names
// finds them without searching the table. VLIST may be changed around it
// (it is cleared, or filled with short names): an entry is used only when
// the record still holds that name, and a name not found is searched for.
// The names are looked up as views, so a lookup makes no string.
// Names are short: a byte-wise hash is cheaper than the library's.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
  }
};
using SlotMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
SlotMap& slotOf() {
  static SlotMap slots;
  return slots;
}

// The name looked up last and what slotOf() gave for it: a name is often
// met again at once (X=X+1). Valid while slotOf() is not changed.
struct LastLookup {
  std::string key;
  int slot = 0;
  bool valid = false;
};
LastLookup& lastLookup() {
  static LastLookup last;
  return last;
}

// Names are a few characters: comparing them here costs less than a call.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Adds `lineNr` to the ascending list `nrs`; false when it is there already.
// The conversion meets the lines in ascending order, so the new number
// nearly always goes to the end.
bool addLineNr(std::vector<int32_t>& nrs, int32_t lineNr) {
  if (nrs.empty() || nrs.back() < lineNr) {
    nrs.push_back(lineNr);
    return true;
  }
  if (nrs.back() == lineNr) return false;
  const auto at = std::lower_bound(nrs.begin(), nrs.end(), lineNr);
  if (at != nrs.end() && *at == lineNr) return false;
  nrs.insert(at, lineNr);
  return true;
}

}  // namespace

int varCount() {
  int n = 0;
  while (n < kMaxVars && !VLIST[n + 1].Name.empty()) ++n;
  return n;
}

void clearVars() {
  VLIST.clear();
  slotOf().clear();
  lastLookup().valid = false;
}

const std::string& noteVar(std::string_view name, int32_t lineNr) {
  const std::string_view key = name.substr(0, kMaxVarName);
  int slot = 0;
  LastLookup& last = lastLookup();
  if (last.valid && sameName(last.key, key) && sameName(VLIST[last.slot].Name, key)) {
    slot = last.slot;
  } else if (auto known = slotOf().find(key); known != slotOf().end() && VLIST[known->second].Name == key) {
    slot = known->second;
    last.key = key;
    last.slot = slot;
    last.valid = true;
  } else {
    for (int i = 1; i <= kMaxVars; ++i) {
      if (VLIST[i].Name == key) {
        slot = i;
        break;
      }
      if (VLIST[i].Name.empty()) {
        VLIST[i].Name = key;
        slot = i;
        break;
      }
    }
    if (slot == 0) throw std::runtime_error("Too many variables (more than 32767 names)");
    if (known != slotOf().end())
      known->second = slot;
    else
      slotOf().emplace(key, slot);
    last.key = key;
    last.slot = slot;
    last.valid = true;
  }
  TVarRef& r = VLIST[slot];
  // A name used on every line of a long program has a long list: the
  // once-only test looks the number up instead of searching the text.
  if (addLineNr(r.LineNrs, lineNr)) {
    char text[16] = {',', ' '};
    const auto [end, ec] = std::to_chars(text + 2, std::end(text), lineNr);
    const size_t skip = r.Lines.empty() ? 2 : 0;
    r.Lines.append(text + skip, end);
  }
  return r.Short;
}

void INSERTVAR(std::string& name, int32_t lineNr) {
  const std::string& shortName = noteVar(name, lineNr);
  if (!shortName.empty()) name = shortName;
}

std::string varRefLine(const TVarRef& r) {
  return strutil::padRight(r.Name, kMaxVarName) + strutil::padRight(r.Short, kMaxShortName + 1) +
         r.Lines;
}

int32_t readShortNames(const std::string& fileName, const TLOGPROC& log) {
  clearVars();
  if (fileName.empty() || !std::filesystem::exists(fileName)) {
    say(log, 2, "No variable X-Ref file found.");
    return 0;
  }
  std::string why;
  const std::optional<std::string> text = fileutil::readFile(fileName, &why);
  if (!text && why != fileutil::kReadFailed) {
    say(log, 0, "Error opening file " + fileName + " (" + fileName + " " + why + ")");
    return 13;
  }
  say(log, 3, "");
  say(log, 2, "Read variable X-Ref file " + fileName + " for shortnames.");
  if (!text) {
    say(log, 0, "Error reading file " + fileName);
    return 14;
  }
  int i = 1;
  for (strutil::LineReader reader(*text); !reader.atEnd();) {
    const std::string_view line = reader.read();
    const std::string shortName = strutil::trim(strutil::copy(line, kMaxVarName + 1, kMaxShortName));
    const std::string name = strutil::trim(strutil::copy(line, 1, kMaxVarName));
    // A pair without a name would stand as the table's end, and the next new
    // variable would land in that record and take its short name.
    if (shortName.empty() || name.empty()) continue;
    if (i > kMaxVars) {
      say(log, 0,
          "Error reading file " + fileName + " (more than " + strutil::str(kMaxVars) + " short names)");
      return 14;
    }
    VLIST[i] = TVarRef{name, shortName, {}};
    say(log, 4, "  " + name + " -> " + shortName);
    ++i;
  }
  say(log, 2, strutil::str(i - 1) + " variable shortnames read.");
  say(log, 3, "");
  return 0;
}

int32_t writeVarXRef(const std::string& fileName, const TLOGPROC& log) {
  say(log, 2, "Writing variable X-Ref file " + fileName);
  std::string text;
  for (int i = 1; i <= kMaxVars && !VLIST[i].Name.empty(); ++i) text += varRefLine(VLIST[i]) + "\n";
  if (std::string why; !fileutil::writeFile(fileName, text, &why)) {
    say(log, 0, "Error writing variable X-Ref file " + fileName + " (" + fileName + " " + why + ")");
    return 50;
  }
  return 0;
}

void logVarList(const TLOGPROC& log) {
  say(log, 3, "Variable Cross-Reference");
  for (int i = 1; i <= kMaxVars && !VLIST[i].Name.empty(); ++i) say(log, 3, varRefLine(VLIST[i]));
  say(log, 3, "");
}

}  // namespace utokenize
