// What ovra reports after pass 2: undefined symbols, the symbol and segment
// dumps of the listing, the error count, and the symbol dump on the console.
#pragma once

namespace ovra {

struct Assembler;

void writeEndReports(Assembler& a);
void consoleDump(Assembler& a);

}  // namespace ovra
