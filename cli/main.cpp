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
    "Log lines up to the verbosity (0..5) go to standard error.\n"
    "Exit status: 0 no error, 1 errors were logged, 2 usage error or a file that\n"
    "cannot be opened or written.\n";

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
};

const Command kCommands[] = {
    {"translate", cli::translateCommand},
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
