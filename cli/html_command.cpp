// velmora-cli html: SXB or XB text as a standalone HTML page with the
// editor's colours, line numbers and the project name.
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "htmlexport/uhtmlexport.h"
#include "shell/uproject.h"

namespace cli {

int htmlCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"-o"}, {});
  if (args.positional().size() != 1) throw UsageError("html needs exactly one FILE");
  std::string file = args.positional()[0];
  // A project stands for its source, as in the window's Open.
  if (strutil::equalsNoCase(fileutil::extractFileExt(file), ".xbp")) {
    if (!fileutil::fileExists(file)) {
      std::cerr << "velmora-cli: cannot read project file " << file << "\n";
      return kExitFailure;
    }
    file = uproject::sourceOfProject(file);
  }
  const std::string out = args.value("-o").value_or(uhtmlexport::defaultHtmlPath(file));
  std::string why;
  auto text = fileutil::readFile(file, &why);
  if (!text) {
    std::cerr << "velmora-cli: " << file << " " << why << "\n";
    return kExitFailure;
  }
  if (fileutil::sameFile(file, out)) {
    std::cerr << "velmora-cli: the page would overwrite its source " << file << "\n";
    return kExitFailure;
  }
  const std::string project = fileutil::dropFileExt(fileutil::extractFileName(file));
  if (!fileutil::writeFile(out, uhtmlexport::sourceToHtml(*text, project, fileutil::extractFileName(file)),
                           &why)) {
    std::cerr << "velmora-cli: cannot write " << out << " (" << why << ")\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace cli
