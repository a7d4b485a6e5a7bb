// Handlers of the directives: location and segments, reserving and
// initialising memory, symbols, linkage and listing control.
#pragma once

#include "operations.h"

namespace ovra {

void opAorg(Assembler& a, const Operation& op);
void opRorg(Assembler& a, const Operation& op);
void opDorg(Assembler& a, const Operation& op);
void opBss(Assembler& a, const Operation& op);
void opBes(Assembler& a, const Operation& op);
void opEven(Assembler& a, const Operation& op);
void opPseg(Assembler& a, const Operation& op);
void opPend(Assembler& a, const Operation& op);
void opCseg(Assembler& a, const Operation& op);
void opCend(Assembler& a, const Operation& op);
void opDseg(Assembler& a, const Operation& op);
void opDend(Assembler& a, const Operation& op);
void opUnl(Assembler& a, const Operation& op);
void opList(Assembler& a, const Operation& op);
void opPage(Assembler& a, const Operation& op);
void opTitl(Assembler& a, const Operation& op);
void opIdt(Assembler& a, const Operation& op);
void opEqu(Assembler& a, const Operation& op);
void opByte(Assembler& a, const Operation& op);
void opData(Assembler& a, const Operation& op);
void opText(Assembler& a, const Operation& op);
void opDef(Assembler& a, const Operation& op);
void opRef(Assembler& a, const Operation& op);
void opCopy(Assembler& a, const Operation& op);
void opNothing(Assembler& a, const Operation& op);
void opDxop(Assembler& a, const Operation& op);
void opEnd(Assembler& a, const Operation& op);

// Reads a text between apostrophes (a doubled apostrophe is one); returns 0
// or 5. text receives what was read, also on an error.
int readString(std::string_view operand, std::string& text);

}  // namespace ovra
