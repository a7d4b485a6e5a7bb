#include "symbols.h"

#include <algorithm>
#include <new>

#include "strutil.h"

namespace ovra {

void SymbolTable::sortTable() const {
  std::sort(table_.begin(), table_.end(),
            [](const std::unique_ptr<Symbol>& x, const std::unique_ptr<Symbol>& y) { return x->name < y->name; });
  sorted_ = true;
}

Symbol* SymbolTable::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

SymbolTable::Enter SymbolTable::enter(const std::string& name, Symbol** out) {
  if (Symbol* existing = find(name)) {
    if (out) *out = existing;
    return Enter::kExists;
  }
  if (out) *out = nullptr;
  if (table_.size() >= static_cast<size_t>(kMaxSymbols)) return Enter::kFull;
  try {
    std::unique_ptr<Symbol> record = makeRecord();
    if (!record) return Enter::kNoMemory;
    record->name = name;
    Symbol* raw = record.get();
    if (sorted_ && !table_.empty() && name < table_.back()->name) sorted_ = false;
    table_.push_back(std::move(record));
    // The key views the record's own name, which lives as long as the record.
    index_.emplace(raw->name, raw);
    if (out) *out = raw;
    return Enter::kCreated;
  } catch (const std::bad_alloc&) {
    return Enter::kNoMemory;
  }
}

bool isNameChar(char c) {
  return isLetter(c) || isDigit(c) || c == '#' || c == '$' || c == '_';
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
