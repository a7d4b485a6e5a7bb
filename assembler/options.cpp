/*
 * Turns the command-line words into Options and supplies the usage text. An empty list or "?"
 * alone asks only for usage. Every word starting with "-" is one option letter. Its value is
 * either attached, as in "-Iprog.a99", or taken from the next word when that word does not start
 * with "-". Other words are skipped.
 */
#include "options.h"

#include <algorithm>

#include "strutil.h"
#include "symbols.h"

namespace ovra {

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  if (args.empty() || args[0] == "?") {
    o.usage = true;
    return o;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty() || a[0] != '-') continue;  // a stray word is ignored
    // A lone "-" gives the letter '\0', which the default case ignores.
    char letter = a.size() > 1 ? a[1] : '\0';
    std::string value = a.size() > 2 ? a.substr(2) : std::string();
    // This applies to every letter, flags included. "-I prog.a99" takes "prog.a99" and skips past
    // it, but "-R prog.a99" also takes that word and discards it.
    if (value.empty() && i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') value = args[++i];
    switch (letter) {
      case 'I': case 'i': o.input = value; break;
      case 'O': case 'o': o.object = value; break;
      case 'L': case 'l': o.list = true; o.listName = value; break;
      case 'R': case 'r': o.registers = true; break;
      // Case matters only here: "S" dumps symbols and "s" dumps segments.
      case 'S': o.symbolDump = true; break;
      case 's': o.segmentDump = true; break;
      case 'P': case 'p': o.consoleDump = true; break;
      case 'C': case 'c': o.compressed = true; break;
      case 'V': case 'v': o.verbose = true; break;
      // Without a value, the form becomes "?".
      case 'F': case 'f': o.form = value.empty() ? "?" : value; break;
      case 'D': case 'd': {
        // The name is cut to kSignificant characters and then upper-cased. An empty name is
        // dropped, and so is a repeat, so "-Dx -DX" defines X once.
        std::string name = upper(value.substr(0, kSignificant));
        if (!name.empty() && std::find(o.defines.begin(), o.defines.end(), name) == o.defines.end())
          o.defines.push_back(name);
        break;
      }
      default: break;
    }
  }
  return o;
}

// The result codes listed here are text only; parsing does not return them.
const char* usageText() {
  return "Ovra CrossAssembler for TMS9900 assembly source code.\n"
         "\n"
         "Usage  : Ovra -I<input file> [-O<output file>] [-L[<list file>]] [Options]\n"
         "\n"
         "Example: Ovra -Imyprog.a99 -L -R -S\n"
         "\n"
         "Commands:\n"
         " -I filename    Input source file\n"
         " -O filename    Output object file\n"
         " -L filename    Output list file\n"
         "                If no output or list filename is defined, output\n"
         "                and list filename is same as input filename with\n"
         "                extensions '.obj' and '.lst'.\n"
         " -F form        Write a loadable form instead of the object file:\n"
         "                image (E/A 5 program files), cart (ROM image at >6000),\n"
         "                bin (raw binary) or xb (the code inside an XB program);\n"
         "                -O then names that output\n"
         "\n"
         "Options:\n"
         " -R             Define registers R0 through R15\n"
         " -L             Create listfile\n"
         " -S             Add symbol table dump to list file\n"
         " -s             Add segment table dump to list file\n"
         " -P             Print symbol table dump to console\n"
         " -C             Object file in compressed format\n"
         "                (accepted; the object file is written as without -C)\n"
         " -D symbol      Define symbol (max 6 characters and with value 0)\n"
         " -V             Verbose mode, show some info about the process\n"
         "\n"
         "Result codes:\n"
         "  0             No error(s)\n"
         "  1             Assembler errors\n"
         "  2             Can't open or read input file\n"
         "  3             Can't open output file\n"
         "  4             Symbol table overflow\n"
         "  5             Memory error (malloc failed)\n";
}

}  // namespace ovra
