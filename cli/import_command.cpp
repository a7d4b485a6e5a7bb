// velmora-cli import: a numbered XB program becomes SXB with generated labels,
// the text the import dialog would put into the editor.
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/console_log.h"
#include "cli/file_checks.h"
#include "common/fileutil.h"
#include "import/uimport.h"
#include "shell/uproject.h"

namespace cli {

int importCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"-o", "-v"}, {"--force"});
  if (args.positional().size() != 1) throw UsageError("import needs exactly one XBFILE");
  const std::string xbFile = args.positional()[0];
  const std::string sxbFile = args.value("-o").value_or(fileutil::changeFileExt(xbFile, ".sxb"));
  requireInput(xbFile);
  refuseClobbering({xbFile}, {sxbFile});
  if (fileutil::fileExists(sxbFile) && !args.flag("--force")) {
    std::cerr << "velmora-cli: " << sxbFile << " exists; use --force to overwrite it\n";
    return kExitFailure;
  }
  ConsoleLog log(args.number("-v", 2));
  std::string text;
  try {
    text = uimport::importXbFile(xbFile, log.proc());
  } catch (const std::runtime_error& e) {
    std::cerr << "velmora-cli: " << e.what() << "\n";
    return kExitFailure;
  }
  if (std::string why; !fileutil::writeFile(sxbFile, text, &why)) {
    std::cerr << "velmora-cli: cannot write " << sxbFile << " (" << why << ")\n";
    return kExitFailure;
  }
  // A build of the new source would write its XB text over the imported
  // file (guess.xb -> guess.sxb -> guess.xb): its project names another one.
  const std::string projectFile = uproject::projectFileFor(sxbFile);
  uproject::TProject project = uproject::loadProject(projectFile, sxbFile);
  const std::string xbText = uproject::xbTextKeepingImport(project.FileXBtxt, xbFile);
  if (xbText != project.FileXBtxt) {
    project.FileSXB = sxbFile;
    project.FileXBtxt = xbText;
    try {
      uproject::saveProject(projectFile, uproject::withAbsolutePaths(project));
    } catch (const std::runtime_error& e) {
      std::cerr << "velmora-cli: " << e.what() << "\n";
      return kExitFailure;
    }
    log.WRITELOGLINE(-1, "Project " + projectFile + " writes the XB text to " + xbText + "; " + xbFile +
                             " stays as it is.");
  }
  return log.errors() > 0 ? kExitErrors : kExitOk;
}

}  // namespace cli
