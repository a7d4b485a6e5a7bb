#include "symbols.h"

#include <gtest/gtest.h>

#include <new>

namespace ovra {
namespace {

TEST(OvraCheckName, Rules) {
  struct Case {
    const char* text;
    int rc;
    const char* name;
  } cases[] = {
      {"START", 0, "START"},   {"a_b$#1", 0, "A_B$#1"}, {"LONGNAME", 14, "LONGNA"}, {"LONGNAME+1", 14, "LONGNA"},
      {"AB+1", 5, "AB"},       {"1AB", 5, ""},          {"", 5, ""},              {"X", 0, "X"},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(checkName(c.text, name), c.rc) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
  }
}

// Letters of either case, digits, "#", "$" and "_" continue a name; every
// other byte, the ones above 127 too, ends it.
TEST(OvraCheckName, NameCharacters) {
  std::string accepted;
  for (int c = 0; c < 256; ++c)
    if (isNameChar(static_cast<char>(c))) accepted += static_cast<char>(c);
  EXPECT_EQ(accepted, "#$0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
}

TEST(OvraSymbolTable, KeepsByteOrderAndFindsNames) {
  SymbolTable t;
  for (const char* n : {"MID", "B", "A_", "Z", "A"}) EXPECT_EQ(t.enter(n), SymbolTable::Enter::kCreated);
  EXPECT_EQ(t.enter("MID"), SymbolTable::Enter::kExists);
  std::string order;
  for (const auto& s : t.all()) order += s->name + " ";
  EXPECT_EQ(order, "A A_ B MID Z ");
  ASSERT_NE(t.find("MID"), nullptr);
  EXPECT_EQ(t.find("MI"), nullptr);
}

// Names that share their first eight bytes, names that begin others, bytes
// above 127, and names entered again after the table was read in order.
TEST(OvraSymbolTable, ByteOrderOfLongAndHighNames) {
  SymbolTable t;
  for (const char* n : {"ABCDEFGHX", "ABCDEFGHA", "ABCDEFGH", "AB", "\xE1X", "ZZ", "ABC"}) t.enter(n);
  std::string order;
  for (const auto& s : t.all()) order += s->name + " ";
  EXPECT_EQ(order, "AB ABC ABCDEFGH ABCDEFGHA ABCDEFGHX ZZ \xE1X ");
  t.enter("AA");
  t.enter("\xFF");
  order.clear();
  for (const auto& s : t.all()) order += s->name + " ";
  EXPECT_EQ(order, "AA AB ABC ABCDEFGH ABCDEFGHA ABCDEFGHX ZZ \xE1X \xFF ");
  for (const auto& s : t.all()) EXPECT_EQ(t.find(s->name), s) << s->name;
}

// A name of every length up to ten is found, and a name that differs from
// it in one place only is not (the look-up compares short names word-wise).
TEST(OvraSymbolTable, FindsOnlyTheSameName) {
  SymbolTable t;
  const std::string all = "ABCDEFGHIJ";
  for (size_t n = 1; n <= all.size(); ++n) t.enter(all.substr(0, n));
  for (size_t n = 1; n <= all.size(); ++n) {
    std::string name = all.substr(0, n);
    ASSERT_NE(t.find(name), nullptr) << name;
    EXPECT_EQ(t.find(name)->name, name);
    for (size_t at = 0; at < n; ++at) {
      std::string other = name;
      other[at] = 'x';
      EXPECT_EQ(t.find(other), nullptr) << other;
    }
  }
}

TEST(OvraSymbolTable, HoldsTwoThousandNames) {
  SymbolTable t;
  for (int i = 0; i < kMaxSymbols; ++i) ASSERT_EQ(t.enter("S" + std::to_string(i)), SymbolTable::Enter::kCreated);
  EXPECT_EQ(t.enter("EXTRA"), SymbolTable::Enter::kFull);
  EXPECT_EQ(t.enter("S5"), SymbolTable::Enter::kExists);
  EXPECT_EQ(t.size(), static_cast<size_t>(kMaxSymbols));
}

TEST(OvraSymbolTable, RecordWithoutMemory) {
  SymbolTable t;
  t.makeRecord = []() -> std::unique_ptr<Symbol> { throw std::bad_alloc(); };
  EXPECT_EQ(t.enter("A"), SymbolTable::Enter::kNoMemory);
  EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace ovra
