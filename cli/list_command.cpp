// velmora-cli list: a TI program file (PROGRAM image, long or MERGE program)
// back to numbered XB text, as the TI's LIST command prints it.
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "lister/lister.h"

namespace cli {

int listCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"-o"}, {});
  if (args.positional().size() != 1) throw UsageError("list needs exactly one FILE");
  const std::string file = args.positional()[0];
  const std::optional<std::string> xbFile = args.value("-o");
  if (xbFile && fileutil::sameFile(file, *xbFile)) {
    std::cerr << "velmora-cli: " << *xbFile << " is the program file itself; choose another output\n";
    return kExitFailure;
  }
  std::string why;
  const std::optional<std::string> bytes = fileutil::readFile(file, &why);
  if (!bytes) {
    std::cerr << "velmora-cli: " << file << " " << why << "\n";
    return kExitFailure;
  }
  const lister::Listing listing = lister::listProgramFile(*bytes, file);
  // Messages may quote names from the file: its control characters are shown.
  for (const std::string& w : listing.warnings)
    std::cerr << "velmora-cli: warning: " << strutil::showControls(w) << "\n";
  for (const std::string& e : listing.errors)
    std::cerr << "velmora-cli: " << strutil::showControls(e) << "\n";
  if (listing.kind == lister::ProgramKind::NotAProgram) return kExitErrors;
  if (xbFile) {
    if (std::string why; !fileutil::writeFile(*xbFile, listing.text, &why)) {
      std::cerr << "velmora-cli: cannot write " << *xbFile << " (" << why << ")\n";
      return kExitFailure;
    }
  } else {
    std::cout << listing.text << std::flush;
    if (!std::cout) {
      std::cerr << "velmora-cli: cannot write the listing to standard output\n";
      return kExitErrors;
    }
  }
  return listing.errors.empty() ? kExitOk : kExitErrors;
}

}  // namespace cli
