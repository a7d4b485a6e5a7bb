// velmora-cli translate: an SXB source becomes a numbered XB text file, with
// the options a new project in the window would use.
#include <iostream>

#include "chared/uticharset.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/console_log.h"
#include "cli/file_checks.h"
#include "common/fileutil.h"
#include "common/heapreserve.h"
#include "translator/usxb2xb.h"

namespace cli {

int translateCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"-o", "--start", "--inc", "--gosub", "--sub", "--package", "--userlib", "--charset", "-v"},
            {"--no-stdlib", "--no-debug", "--lclink"});
  if (args.positional().size() != 1) throw UsageError("translate needs exactly one SOURCE.sxb");
  const std::string source = args.positional()[0];
  const std::string xbFile = args.value("-o").value_or(fileutil::changeFileExt(source, ".xb"));
  const std::vector<std::string> inputs{source, args.value("--package").value_or(""),
                                        args.value("--userlib").value_or(""),
                                        args.value("--charset").value_or("")};
  // The translator reads each input itself and names what is wrong with it.
  refuseClobbering(inputs, {xbFile});
  const int32_t start = args.number("--start", 100);
  const int32_t inc = args.number("--inc", 10);
  const int32_t gosub = args.number("--gosub", 20000);
  const int32_t sub = args.number("--sub", 30000);
  // The translator's heap grows with the source: about 13 bytes a source
  // byte for its line table and the XB text (see common/heapreserve.h).
  heapreserve::reserve(heapreserve::forInput(source, 40 << 10, 13));

  // The same option text the window builds from its check boxes.
  std::string options;
  if (!args.flag("--no-debug")) options += "-debug";
  if (!args.flag("--no-stdlib")) options += " -STDLIB ";
  if (args.flag("--lclink")) options += " -LCLINK ";

  uTICharset::INITCSET();
  if (auto charset = args.value("--charset")) {
    auto loaded = uTICharset::LOADCSET(*charset);
    if (!loaded) {
      std::cerr << "velmora-cli: "
                << (loaded.error.empty() ? "cannot open character set file " + *charset : loaded.error)
                << "\n";
      return kExitFailure;
    }
  }
  ConsoleLog log(args.number("-v", 2));
  usxb2xb::setLogVerbosity(log.verbosity());
  try {
    usxb2xb::SXBTOXB(source, xbFile, start, inc, gosub, sub, log.proc(), args.value("--package").value_or(""),
                     args.value("--userlib").value_or(""), options);
  } catch (const usxb2xb::IoError& e) {
    std::cerr << "velmora-cli: " << e.what() << "\n";
    return kExitFailure;
  }
  return log.errors() > 0 ? kExitErrors : kExitOk;
}

}  // namespace cli
