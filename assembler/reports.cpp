/*
 * Writes what follows pass 2. It lists symbols that are neither defined nor external on the
 * console and in the listing, then optionally a listing symbol dump, four per row, on 60-line
 * pages. Then come the error count, the sizes of non-empty segments, and the console dump.
 * listType and consoleType turn a symbol's flags into one letter. They differ in order: the
 * listing shows 'U' before 'D' and '+', while the console shows 'D' or '+' even for an undefined
 * symbol.
 */
#include "reports.h"

#include "context.h"
#include "strutil.h"
#include "textfields.h"

namespace ovra {

namespace {

// The first matching flag wins, so a DXOP symbol shows 'X' even when it is also external.
char listType(const Symbol& s) {
  if (s.has(kDxop)) return 'X';
  if (s.has(kExternal)) return 'E';
  if (!s.has(kDefined)) return 'U';
  if (s.has(kDef)) return 'D';
  if (s.has(kOrigin)) return '+';
  if (s.has(kRelocatable)) return '\'';
  return ' ';
}

char consoleType(const Symbol& s) {
  if (s.has(kDxop)) return 'X';
  if (s.has(kExternal)) return 'E';
  if (s.has(kDef)) return 'D';
  if (s.has(kOrigin)) return '+';
  if (!s.has(kDefined)) return 'U';
  if (s.has(kRelocatable)) return '\'';
  return ' ';
}

}  // namespace

void writeEndReports(Assembler& a) {
  bool headed = false;
  for (const auto& s : a.symbols.all()) {
    if (s->has(kDefined) || s->has(kExternal)) continue;
    // The heading is written once, and only when at least one symbol is undefined.
    if (!headed) {
      headed = true;
      a.console << "THE FOLLOWING SYMBOLS ARE UNDEFINED:\n";
      a.listing.always("   THE FOLLOWING SYMBOLS ARE UNDEFINED:\n");
    }
    a.console << s->name << "\n";
    a.listing.always(s->name + "\n");
  }

  if (a.options.symbolDump) {
    a.listing.linesPerPage = 60;
    a.listing.newPage();
    const auto& all = a.symbols.all();
    // Four symbols per row: ten symbols give rows of 4, 4 and 2.
    for (size_t i = 0; i < all.size(); i += 4) {
      LineBuilder line;
      for (size_t j = i; j < i + 4 && j < all.size(); ++j)
        line.blanks(2)
            .ch(listType(*all[j]))
            .ch(' ')
            .padded(all[j]->name, 6)
            .blanks(2)
            .hex4(all[j]->value)
            .blanks(2);
      a.listing.always(line.ch('\n').view());
    }
  }

  // The count is padded to four digits, so 7 errors prints "  0007 ERRORS".
  a.listing.always(format("  %04u ERRORS\n", static_cast<unsigned>(a.errors.count())));

  if (a.options.segmentDump) {
    a.listing.newPage();
    for (size_t i = 0; i < a.segments.size(); ++i) {
      const Segment& s = a.segments.at(i);
      if (s.size == 0) continue;
      // The size appears in decimal and hex: 300 prints "00300 (>012C)".
      a.listing.always(format("  SEGMENT %-8.8s SIZE %05u (>%04X) BYTES\n", s.name.c_str(), s.size, s.size));
    }
  }

  if (a.options.consoleDump) consoleDump(a);
}

void consoleDump(Assembler& a) {
  a.console << "\nSymbol table dump:\n\n";
  const auto& all = a.symbols.all();
  for (size_t i = 0; i < all.size(); i += 4) {
    LineBuilder line;
    for (size_t j = i; j < i + 4 && j < all.size(); ++j)
      line.blanks(2)
          .ch(consoleType(*all[j]))
          .ch(' ')
          .padded(all[j]->name, 6)
          .blanks(2)
          .hex4(all[j]->value)
          .ch(' ');
    a.console << line.ch('\n').view();
  }
}

}  // namespace ovra
