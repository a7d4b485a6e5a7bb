/*
 * Keeps symbol records in step with the current location. New names go through the table, with a
 * fatal stop when it cannot take them. A label follows a word alignment of its statement. Each use
 * of a REF symbol becomes the new head of that symbol's chain.
 */
#include "context.h"

#include "memimage.h"

namespace ovra {

Symbol* Assembler::enterSymbol(const std::string& name, bool* created) {
  Symbol* s = nullptr;
  switch (symbols.enter(name, &s)) {
    case SymbolTable::Enter::kCreated:
      if (created) *created = true;
      return s;
    case SymbolTable::Enter::kExists:
      if (created) *created = false;
      return s;
    case SymbolTable::Enter::kFull:
      errors.report(kErrSymbolOverflow);
      // The stop codes equal kResultSymbolOverflow and kResultMemory.
      throw FatalStop{4};
    case SymbolTable::Enter::kNoMemory:
      errors.report(kErrNoMemory);
      throw FatalStop{5};
  }
  throw FatalStop{5};
}

void Assembler::setRelocFlag(Symbol& s, bool reloc) {
  if (reloc)
    s.flags |= kRelocatable;
  else
    s.flags &= static_cast<uint8_t>(~kRelocatable);
}

void Assembler::alignWord() {
  if ((here.loc & 1) == 0) return;
  ++here.loc;
  // Only a label of this statement moves. kMovedEven lets pass 2 accept a label that sits one
  // above the location it is defined at, as after an odd >0101 raised to >0102.
  if (st.labelSymbol) {
    st.labelSymbol->value = here.loc;
    st.labelSymbol->flags |= kMovedEven;
  }
}

void Assembler::linkReference(Symbol& s, uint16_t& value, bool& reloc, int& seg) {
  value = s.value;
  reloc = s.has(kRelocatable);
  seg = s.segment;
  if (here.seg == kSegDummy) return;  // nothing of the dummy segment reaches the loader
  // A name is recorded for the loadable forms only while a recorder is set, which is during pass 2
  // of a form other than the object file.
  if (segments.recorder) segments.recorder->usedRefs.insert(s.name);
  s.value = here.loc;
  s.segment = static_cast<int16_t>(here.seg);
  setRelocFlag(s, here.reloc);
}

void Assembler::checkExternalLabel() {
  if (pass2() && st.labelExternal) errors.queue(kErrMultiple);
}

}  // namespace ovra
