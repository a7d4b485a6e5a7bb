// velmora-cli: Velmora's tool chain from the command line.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"

namespace {

const char* const kUsage =
    "Usage: velmora-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  translate SOURCE.sxb [-o XBFILE] [--start N] [--inc N] [--gosub N] [--sub N]\n"
    "            [--package FILE] [--userlib FILE] [--no-stdlib] [--no-debug] [--lclink]\n"
    "            [--charset FILE.cset] [-v LEVEL]\n"
    "      Translates Structured Extended BASIC into numbered XB text (default XBFILE:\n"
    "      the source with extension .xb; numbering 100, 10, 20000, 30000; debug lines\n"
    "      and the standard library on; verbosity 2).\n"
    "\n"
    "  tokenize XBFILE [--program FILE] [--merge FILE] [--xref FILE]\n"
    "           [--mem auto|IV254|Files(3)|Files(2)|Files(1)|Files(0)] [--tibasic] [-v LEVEL]\n"
    "      Turns numbered XB text into a PROGRAM (or long) file, a MERGE file and the\n"
    "      variable cross-reference; a file not named is not written. Exit status 1\n"
    "      when the tokenizer fails (its return code is printed).\n"
    "\n"
    "  build PROJECT.xbp|SOURCE.sxb [-v LEVEL]\n"
    "      Runs \"Build Project\" as the window does, with the project's settings (a\n"
    "      source without a project file gets the defaults) and its character set.\n"
    "\n"
    "  tidbit SOURCE [-o XBFILE] [--start N] [--inc N] [-v LEVEL]\n"
    "      Translates TidBit-style labelled BASIC into numbered XB text.\n"
    "\n"
    "  import XBFILE [-o SXBFILE] [--force]\n"
    "      Turns a numbered XB program into SXB with generated labels (default:\n"
    "      the XB file with extension .sxb; an existing file is kept unless --force).\n"
    "\n"
    "  html FILE [-o OUT.html]\n"
    "      Writes SXB or XB text (or a project's source) as a standalone HTML page\n"
    "      with the editor's colours and line numbers (default OUT: FILE.html).\n"
    "\n"
    "Log lines up to the verbosity (0..5) go to standard error.\n"
    "Exit status: 0 no error, 1 errors were logged, 2 usage error or a file that\n"
    "cannot be opened or written.\n";

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
};

const Command kCommands[] = {
    {"translate", cli::translateCommand}, {"tokenize", cli::tokenizeCommand}, {"build", cli::buildCommand},
    {"tidbit", cli::tidbitCommand},       {"import", cli::importCommand},
    {"html", cli::htmlCommand},
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    return args.empty() ? cli::kExitFailure : cli::kExitOk;
  }
  for (const Command& command : kCommands) {
    if (args[0] != command.name) continue;
    try {
      return command.run(std::vector<std::string>(args.begin() + 1, args.end()));
    } catch (const cli::UsageError& e) {
      std::cerr << "velmora-cli " << command.name << ": " << e.what() << "\nTry 'velmora-cli --help'.\n";
      return cli::kExitFailure;
    } catch (const std::exception& e) {
      std::cerr << "velmora-cli " << command.name << ": " << e.what() << "\n";
      return cli::kExitFailure;
    }
  }
  std::cerr << "velmora-cli: unknown command '" << args[0] << "'\nTry 'velmora-cli --help'.\n";
  return cli::kExitFailure;
}
