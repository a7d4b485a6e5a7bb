/*
 * Turns an assembled program into the files of one loadable form. buildForm rejects unresolved
 * REFs and programs with no code, then hands off to a builder for the chosen form. Each builder
 * places the segments at a base chosen for its form and fills a fresh Memory (through fill). It
 * then checks the address range the form allows and passes the memory to that form's writer.
 * parseForm, formName and defaultFormOutput map a form to and from its text and its default output
 * name.
 */
#include "loadable.h"

#include "binwriter.h"
#include "cartwriter.h"
#include "imagewriter.h"
#include "paths.h"
#include "strutil.h"
#include "xbwriter.h"

namespace ovra {

namespace {

constexpr uint32_t kImageBase = 0xA000;  // relocatable code of an E/A 5 image
constexpr uint32_t kBinaryBase = 0x0000;

// Masks to 16 bits, so a one-past-the-end address of 0x10000 prints as four zero digits.
std::string hex(uint32_t v) { return format(">%04X", static_cast<unsigned>(v & 0xFFFF)); }

// A symbol defined in the program (not a REF), placed.
bool placedSymbol(const SymbolTable& symbols, const Placement& p, const char* name, uint32_t& address) {
  const Symbol* s = symbols.find(name);
  // Fails for an unknown name, a name never defined, or a REF; the caller then treats the symbol
  // as absent.
  if (!s || !s->has(kDefined) || s->has(kExternal)) return false;
  // A relocatable symbol becomes its segment's placed base plus its value; an absolute one keeps
  // its value.
  address = p.address(s->segment, s->has(kRelocatable), s->value);
  return true;
}

uint32_t startAddress(const AssembledProgram& prog, const Placement& p) {
  // The END operand wins; without one, the first recorded extent is used, and 0 stays if there is
  // none.
  if (prog.haveEntry) return p.address(prog.entrySegment, prog.entryReloc, prog.entryValue);
  uint32_t first = 0;
  firstCode(prog.recorder, p, first);
  return first;
}

bool fill(const AssembledProgram& prog, uint32_t base, Placement& p, Memory& m, std::string& error) {
  p = placeSegments(prog.segments, base);
  // Cleared so that a second fill at another base (as cartForm does) leaves no marks from the
  // first placement.
  m = Memory{};
  return fillMemory(prog.recorder, p, m, error);
}

// The parts to write in the order the loader needs them: the part that holds
// the start address is cut there, and its upper piece comes first.
bool orderFromStart(std::vector<ImagePart> parts, uint32_t start, std::vector<ImagePart>& out, std::string& error) {
  out.clear();
  // parts.size() stands for "not found"; the loop keeps the last part that contains start.
  size_t at = parts.size();
  for (size_t i = 0; i < parts.size(); ++i)
    if (start >= parts[i].start && start < parts[i].end) at = i;
  // An odd start is refused even inside a part, since execution begins at a word.
  if (at == parts.size() || (start & 1)) {
    error = "The start address " + hex(start) + " does not lie at a word of the program";
    return false;
  }
  // Example: parts {>A000,>A100} and {>B000,>B010} with start >A040 give {>A040,>A100},
  // {>A000,>A040}, {>B000,>B010}.
  out.push_back({start, parts[at].end});
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i != at)
      out.push_back(parts[i]);
    else if (parts[i].start < start)
      out.push_back({parts[i].start, start});
  }
  return true;
}

bool imageForm(const AssembledProgram& prog, const std::string& output, std::vector<LoadFile>& files,
               std::string& error) {
  Placement p;
  // Memory holds over 64 KB of bytes plus a mark per byte, so it is kept on the heap.
  auto m = std::make_unique<Memory>();
  if (!fill(prog, kImageBase, p, *m, error)) return false;
  std::vector<ImagePart> parts;
  uint32_t first = 0, last = 0, load = 0;
  uint32_t start = startAddress(prog, p);
  // The convention of the TI's SAVE utility: the image holds SFIRST up to
  // SLAST (the address after the last byte, as a label on END gives) and
  // the program starts at SLOAD.
  if (placedSymbol(prog.symbols, p, "SFIRST", first) && placedSymbol(prog.symbols, p, "SLAST", last) &&
      placedSymbol(prog.symbols, p, "SLOAD", load)) {
    // Widened to whole words: SFIRST >A001 becomes >A000, and SLAST >A0FF becomes >A100 while
    // >A100 stays.
    first &= ~1u;
    last = (last + 1) & ~1u;
    if (last <= first) {
      error = "SLAST (" + hex(last) + ") does not lie above SFIRST (" + hex(first) + ")";
      return false;
    }
    for (const Memory::Section& s : m->sections())
      if (s.start < first || s.end > last) {
        // Code below SFIRST is reported at its start; code running past SLAST is reported at SLAST
        // or at its own start, whichever is higher.
        error = "Code at " + hex(s.start < first ? s.start : std::max(s.start, last)) +
                " lies outside SFIRST to SLAST (" + hex(first) + " to " + hex(last) + ")";
        return false;
      }
    // With the three symbols, the image is a single part from SFIRST to SLAST, gaps included.
    parts.push_back({first, last});
    // SLOAD replaces the entry point or first code as the start address.
    start = load;
  } else {
    for (const Memory::Section& s : m->sections()) parts.push_back({s.start, s.end});
  }
  std::vector<ImagePart> ordered;
  if (!orderFromStart(parts, start, ordered, error)) return false;
  return imageFiles(*m, ordered, output, files, error);
}

bool cartForm(const AssembledProgram& prog, const std::string& output, std::vector<LoadFile>& files,
              std::string& error) {
  // Every segment from the data segment on must be empty; only the program segment and absolute
  // code may go in.
  for (size_t i = kSegData; i < prog.segments.size(); ++i)
    if (prog.segments.at(i).size) {
      error = "A cartridge ROM cannot hold the data or common segment " + prog.segments.at(i).name;
      return false;
    }
  Placement p;
  auto m = std::make_unique<Memory>();
  // Placed first at the ROM's start so the byte there can be tested for a header the code brings
  // itself.
  if (!fill(prog, kCartStart, p, *m, error)) return false;
  const bool relocatable = hasRelocatable(prog.recorder);
  // Relocatable code that starts with >AA brings its own header.
  const bool ownHeader = !relocatable || (m->used[kCartStart] && m->bytes[kCartStart] == kCartMark);
  if (!ownHeader && !fill(prog, kCartCode, p, *m, error)) return false;
  uint32_t low = m->lowest(), high = m->highest();
  if (low < kCartStart || high > kCartEnd) {
    // highest() is one past the last byte, hence high - 1 in the message.
    error = "The cartridge code must lie in >6000 to >7FFF; it covers " + hex(low) + " to " + hex(high - 1);
    return false;
  }
  if (!ownHeader) {
    uint32_t start = startAddress(prog, p);
    // The start is cut to 16 bits, and the menu name comes from the output name.
    writeCartridgeHeader(*m, static_cast<uint16_t>(start), cartridgeMenuName(output));
  }
  LoadFile f;
  f.name = output;
  f.bytes = cartridgeRom(*m);
  f.address = kCartStart;
  f.length = static_cast<uint32_t>(f.bytes.size());
  files = {f};
  return true;
}

bool binForm(const AssembledProgram& prog, const std::string& output, std::vector<LoadFile>& files,
             std::string& error) {
  Placement p;
  auto m = std::make_unique<Memory>();
  // At base 0, relocatable segments start at address 0, and absolute code stays where it was
  // assembled.
  if (!fill(prog, kBinaryBase, p, *m, error)) return false;
  LoadFile f;
  f.name = output;
  f.bytes = binaryBytes(*m);
  // The recorded address is rounded down to an even address.
  f.address = m->lowest() & ~1u;
  f.length = static_cast<uint32_t>(f.bytes.size());
  files = {f};
  return true;
}

bool xbForm(const AssembledProgram& prog, const std::string& output, std::vector<LoadFile>& files,
            std::string& error) {
  // Absolute code is refused; the code must be placeable at the address xbCodeStart picks.
  if (hasAbsolute(prog.recorder)) {
    error = "Only relocatable code fits in an XB program; remove the AORG sections";
    return false;
  }
  // Placed at 0, relocatableEnd equals the total length of all relocatable segments.
  const uint32_t size = relocatableEnd(prog.segments, placeSegments(prog.segments, 0));
  const uint32_t codeStart = xbCodeStart(size);
  Placement p;
  auto m = std::make_unique<Memory>();
  // Any fill failure is reported with the same size message, replacing fill's own error.
  if (codeStart < kXbLowest || !fill(prog, codeStart, p, *m, error)) {
    error = "The program does not fit in XB's memory (" + std::to_string(size) + " bytes of code)";
    return false;
  }
  const uint32_t start = startAddress(prog, p);
  // The start must be even and lie from codeStart up to, not including, kXbBranch.
  if (start < codeStart || start >= kXbBranch || (start & 1)) {
    error = "The start address " + hex(start) + " does not lie at a word of the program";
    return false;
  }
  const std::string name = xbLinkName(prog.haveEntry ? prog.entryName : "START");
  LoadFile f;
  f.name = output;
  f.address = codeStart;
  // The length counts from codeStart through 4 bytes past kXbBranch.
  f.length = kXbBranch + 4 - codeStart;
  if (!xbProgramFile(*m, codeStart, static_cast<uint16_t>(start), name, f.bytes, error)) return false;
  files = {f};
  return true;
}

}  // namespace

bool parseForm(const std::string& text, Form& form) {
  const std::string t = upper(text);
  // Any letter case is accepted; form is left unchanged when false is returned.
  if (t == "IMAGE") form = Form::kImage;
  else if (t == "CART") form = Form::kCart;
  else if (t == "BIN") form = Form::kBin;
  else if (t == "XB") form = Form::kXb;
  else return false;
  return true;
}

const char* formName(Form form) {
  switch (form) {
    case Form::kImage: return "image";
    case Form::kCart: return "cart";
    case Form::kBin: return "bin";
    case Form::kXb: return "xb";
    // Form::kObject, and any other value, falls through to "object".
    default: return "object";
  }
}

std::string defaultFormOutput(Form form, const std::string& input) {
  PathParts parts = splitPath(input);
  const bool hasExtension = !parts.ext.empty();
  parts.ext.clear();
  switch (form) {
    case Form::kImage: return hasExtension ? joinPath(parts) : std::string();
    case Form::kCart: parts.base += "C"; parts.ext = ".bin"; return joinPath(parts);
    case Form::kBin: parts.ext = ".bin"; return joinPath(parts);
    case Form::kXb: parts.base += "X"; return joinPath(parts);
    // The object form keeps the full path and only swaps its extension for .obj.
    default: return replaceExtension(input, ".obj");
  }
}

bool buildForm(Form form, const AssembledProgram& prog, const std::string& output, std::vector<LoadFile>& files,
               std::string& error) {
  files.clear();
  error.clear();
  // Nothing would fill in a REF: the loadable forms are loaded without a linker.
  for (const std::string& name : prog.recorder.usedRefs) error += "Unresolved reference " + name + "\n";
  if (!error.empty()) return false;
  // A program with neither ranges nor words has nothing a loader could load.
  if (prog.recorder.extents.empty() && prog.recorder.words.empty()) {
    error = "The program holds no code\n";
    return false;
  }
  bool ok = false;
  switch (form) {
    case Form::kImage: ok = imageForm(prog, output, files, error); break;
    case Form::kCart: ok = cartForm(prog, output, files, error); break;
    case Form::kBin: ok = binForm(prog, output, files, error); break;
    case Form::kXb: ok = xbForm(prog, output, files, error); break;
    default: error = "No loadable form"; break;
  }
  // A builder's single-line message gets a trailing newline so every error ends in one.
  if (!ok && !error.empty() && error.back() != '\n') error += '\n';
  return ok;
}

}  // namespace ovra
