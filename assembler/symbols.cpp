#include "symbols.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "strutil.h"

namespace ovra {

void SymbolTable::sortTable() const {
  // The first eight bytes of a name, most significant first, order the names
  // as their bytes do; only names that share them are compared whole.
  struct Keyed {
    uint64_t key;
    Symbol* symbol;
  };
  std::vector<Keyed> keyed;
  std::vector<Symbol*> sorted;
  try {
    keyed.reserve(table_.size());
    sorted.reserve(table_.size());
  } catch (const std::bad_alloc&) {  // no room for the keys: sort by the names alone
    std::sort(table_.begin(), table_.end(),
              [](const Symbol* x, const Symbol* y) { return x->name < y->name; });
    sorted_ = true;
    return;
  }
  for (Symbol* s : table_) {
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i)
      key = key << 8 | (i < s->name.size() ? static_cast<unsigned char>(s->name[i]) : 0u);
    keyed.push_back({key, s});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
    if (x.key != y.key) return x.key < y.key;
    return x.symbol->name < y.symbol->name;
  });
  for (const Keyed& k : keyed) sorted.push_back(k.symbol);
  table_ = std::move(sorted);
  sorted_ = true;
}


SymbolTable::Enter SymbolTable::enter(const std::string& name, Symbol** out) {
  if (Symbol* existing = find(name)) {
    if (out) *out = existing;
    return Enter::kExists;
  }
  if (out) *out = nullptr;
  if (table_.size() >= static_cast<size_t>(kMaxSymbols)) return Enter::kFull;
  try {
    if (slots_.empty()) slots_.resize(size_t{1} << kSlotBits);
    Symbol* raw;
    if (makeRecord) {
      std::unique_ptr<Symbol> record = makeRecord();
      if (!record) return Enter::kNoMemory;
      madeRecords_.push_back(std::move(record));
      raw = madeRecords_.back().get();
    } else {
      raw = &pool_.emplace_back();
    }
    raw->name = name;
    if (sorted_ && !table_.empty() && name < table_.back()->name) sorted_ = false;
    table_.push_back(raw);
    // The slot points at the record, which lives as long as the table.
    constexpr size_t kMask = (size_t{1} << kSlotBits) - 1;
    size_t i = slotOf(raw->name);
    while (slots_[i] != nullptr) i = (i + 1) & kMask;
    slots_[i] = raw;
    if (out) *out = raw;
    return Enter::kCreated;
  } catch (const std::bad_alloc&) {
    return Enter::kNoMemory;
  }
}


int checkName(std::string_view text, std::string& name, size_t* length) {
  name.clear();
  if (length) *length = 0;
  if (text.empty() || !isLetter(text[0])) return 5;
  size_t n = 1;
  while (n < text.size() && isNameChar(text[n])) ++n;
  if (length) *length = n;
  name = upper(std::string(text.substr(0, std::min(n, kSignificant))));
  if (n > kSignificant) return 14;
  if (n < text.size()) return 5;
  return 0;
}

}  // namespace ovra
