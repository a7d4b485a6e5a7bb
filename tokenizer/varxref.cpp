#include "tokenizer/varxref.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tokenizer/runlog.h"

namespace utokenize {

constinit LazyTable<TVarRef, kMaxVars + 1> VLIST;

namespace {

// Where each name stands in VLIST, so that a long program with many names
// finds them without searching the table: an open-addressed table of the
// names' hashes and their VLIST indexes, no string kept. VLIST may be
// changed around it (it is cleared, or filled with short names): an entry is
// used only when its record still holds the name looked up, and a name not
// found is searched for in VLIST and entered.
class SlotIndex {
 public:
  // Names are short: a byte-wise hash is cheaper than the library's.
  static uint32_t hashOf(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
  }
  // The VLIST index an entry gives `key`, 0 for none.
  int find(std::string_view key) const {
    if (entries_.empty()) return 0;
    if (sameName(VLIST[last_].Name, key)) return last_;
    const uint32_t h = hashOf(key);
    for (size_t at = h & mask(); entries_[at].slot != 0; at = (at + 1) & mask()) {
      const Entry& e = entries_[at];
      if (e.hash == h && sameName(VLIST[e.slot].Name, key)) return last_ = e.slot;
    }
    return 0;
  }
  void add(uint32_t h, int slot) {
    // At most half full, so that a probe soon meets an empty entry.
    if (2 * (used_ + 1) > entries_.size()) grow();
    size_t at = h & mask();
    while (entries_[at].slot != 0) at = (at + 1) & mask();
    entries_[at] = {h, slot};
    ++used_;
    last_ = slot;
  }
  void clear() {
    entries_.clear();
    used_ = 0;
    last_ = 0;
  }

 private:
  struct Entry {
    uint32_t hash = 0;
    int slot = 0;  // 0: empty
  };
  // Names are a few characters: comparing them here costs less than a call.
  // Names of one length in a program often differ only in their last
  // characters (X1, X2; SCORE10, SCORE11), so the last is compared first.
  static bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (!a.empty() && a.back() != b.back()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  size_t mask() const { return entries_.size() - 1; }
  void grow() {
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(old.empty() ? 64 : 2 * old.size(), Entry{});
    used_ = 0;
    for (const Entry& e : old)
      if (e.slot != 0) add(e.hash, e.slot);
  }
  std::vector<Entry> entries_;
  size_t used_ = 0;
  // The index found last: a name is often met again soon (X=X+1, A(I)=A(I)).
  mutable int last_ = 0;
};
constinit SlotIndex theSlotIndex;
SlotIndex& slotIndex() { return theSlotIndex; }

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
  slotIndex().clear();
}

const std::string& noteVar(std::string_view name, int32_t lineNr) {
  const std::string_view key = name.substr(0, kMaxVarName);
  SlotIndex& index = slotIndex();
  int slot = index.find(key);
  if (slot == 0) {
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
    index.add(SlotIndex::hashOf(key), slot);
  }
  TVarRef& r = VLIST[slot];
  // A name used on every line of a long program has a long list: the
  // once-only test looks the number up instead of searching the text.
  if (addLineNr(r.LineNrs, lineNr)) {
    char text[16] = {',', ' '};
    const char* const end = std::to_chars(text + 2, std::end(text), lineNr).ptr;
    const char* const from = r.Lines.empty() ? text + 2 : text;
    r.Lines.append(from, static_cast<size_t>(end - from));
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

bool LISTVARS = true;

void logVarList(const TLOGPROC& log) {
  if (!LISTVARS) return;
  say(log, 3, "Variable Cross-Reference");
  for (int i = 1; i <= kMaxVars && !VLIST[i].Name.empty(); ++i) say(log, 3, varRefLine(VLIST[i]));
  say(log, 3, "");
}

}  // namespace utokenize
