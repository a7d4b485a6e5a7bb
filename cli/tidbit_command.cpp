// velmora-cli tidbit: TidBit-style labelled BASIC becomes numbered XB text.
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/console_log.h"
#include "cli/file_checks.h"
#include "common/fileutil.h"
#include "tidbit/tidbit.h"

namespace cli {

int tidbitCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"-o", "--start", "--inc", "-v"}, {});
  if (args.positional().size() != 1) throw UsageError("tidbit needs exactly one SOURCE");
  const std::string source = args.positional()[0];
  const std::string xbFile = args.value("-o").value_or(fileutil::changeFileExt(source, ".xb"));
  // Both checks throw FileError, which runCommand reports, before any output exists.
  requireInput(source);
  refuseClobbering({source}, {xbFile});
  const int32_t start = args.number("--start", 100);
  const int32_t inc = args.number("--inc", 10);
  ConsoleLog log(args.number("-v", 2));
  try {
    tidbit::EXPORTXB(source, xbFile, start, inc, log.proc(), "Any Options");
  } catch (const std::runtime_error& e) {
    std::cerr << "velmora-cli: " << e.what() << "\n";
    return kExitFailure;
  }
  // A successful run still reports kExitErrors when the log counted errors.
  return log.errors() > 0 ? kExitErrors : kExitOk;
}

}  // namespace cli
