// velmora-cli build: the whole "Build Project" of the window for a project
// file or a source, printing the log.
#include <iostream>

#include "chared/uticharset.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/console_log.h"
#include "common/appdirs.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "shell/ubuild.h"
#include "tokenizer/utokenize.h"
#include "translator/usxb2xb.h"

namespace cli {

int buildCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"-v"}, {});
  if (args.positional().size() != 1) throw UsageError("build needs exactly one PROJECT.xbp or SOURCE.sxb");
  std::string given = args.positional()[0];
  bool isProject = strutil::equalsNoCase(fileutil::extractFileExt(given), ".xbp");
  if (isProject && !fileutil::fileExists(given)) {
    std::cerr << "velmora-cli: cannot read project file " << given << "\n";
    return kExitFailure;
  }
  std::string source = isProject ? uproject::sourceOfProject(given) : given;
  if (!fileutil::fileExists(source)) {
    std::cerr << "velmora-cli: source file " << source << " not found\n";
    return kExitFailure;
  }

  ubuild::BuildContext ctx;
  ctx.sxbFile = source;
  ctx.projectFile = uproject::projectFileFor(source);
  ctx.project = uproject::loadProject(ctx.projectFile, source);
  ctx.programDir = appdirs::dataDir();

  uTICharset::INITCSET();
  auto charset = uTICharset::LOADCSET(ctx.project.FileCharSet);
  if (!charset && !charset.error.empty()) {
    std::cerr << "velmora-cli: " << charset.error << "\n";
    return kExitFailure;
  }

  ConsoleLog log(args.number("-v", ctx.project.Verbose));
  log.countInto(&utokenize::STATREC.Errors, &utokenize::STATREC.Warnings);
  ctx.log = &log;
  if (!charset) log.WRITELOGLINE(2, "Charset File " + ctx.project.FileCharSet + " not loaded.");
  try {
    ubuild::MenuBuildClick(ctx);
  } catch (const std::exception& e) {
    std::cerr << "velmora-cli: " << e.what() << "\n";
    return kExitFailure;
  }
  std::cerr << "Program size: " << utokenize::STATREC.Size << " bytes\n";
  return log.errors() > 0 ? kExitErrors : kExitOk;
}

}  // namespace cli
