// velmora-cli build: the whole "Build Project" of the window for a project
// file or a source, printing the log.
#include <filesystem>
#include <iostream>

#include "chared/uticharset.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/console_log.h"
#include "cli/file_checks.h"
#include "common/appdirs.h"
#include "common/fileutil.h"
#include "common/heapreserve.h"
#include "common/strutil.h"
#include "shell/ubuild.h"
#include "tokenizer/utokenize.h"
#include "translator/usxb2xb.h"

namespace cli {

int buildCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"-v"}, {"--post-process", "--trust-project"});
  if (args.positional().size() != 1) throw UsageError("build needs exactly one PROJECT.xbp or SOURCE.sxb");
  std::string given = args.positional()[0];
  bool isProject = strutil::equalsNoCase(fileutil::extractFileExt(given), ".xbp");
  if (isProject && !std::filesystem::exists(given)) {
    std::cerr << "velmora-cli: cannot read project file " << given << "\n";
    return kExitFailure;
  }
  if (isProject) requireInput(given);
  std::string source = isProject ? uproject::sourceOfProject(given) : given;
  if (!std::filesystem::exists(source)) {
    std::cerr << "velmora-cli: source file " << source << " not found\n";
    return kExitFailure;
  }
  requireInput(source);
  // A build's heap grows with its source: about 14 bytes a source byte for
  // the translated, tokenized and checked lines (see common/heapreserve.h).
  heapreserve::reserve(heapreserve::forInput(source, 48 << 10, 14));

  ubuild::BuildContext ctx;
  ctx.sxbFile = source;
  ctx.projectFile = uproject::projectFileFor(source);
  requireInputIfPresent(ctx.projectFile);
  ctx.project = uproject::loadProject(ctx.projectFile, source);
  ctx.programDir = appdirs::dataDir();
  const uproject::TProject& p = ctx.project;
  requireInputIfPresent(p.FileCharSet);
  requireInputIfPresent(p.User);
  requireInputIfPresent(p.FileVXRef);
  requireInputIfPresent(p.FileAssembly);
  // The cross-reference is read and rewritten on purpose; the other outputs
  // must not be an input or each other.
  refuseClobbering({source, ctx.projectFile, p.FileCharSet, p.User},
                   {p.FileXBtxt, p.BuildToken ? p.FileXB : "", p.BuildMerge ? p.FileMerge : "", p.FileVXRef});
  // A project file may name a command and outputs outside its folder; a
  // downloaded project must do neither unless the user trusts it.
  const bool trusted = args.flag("--trust-project");
  const bool postProcess = trusted || args.flag("--post-process");
  ConsoleLog log(args.number("-v", ctx.project.Verbose));
  ctx.trustPostProcessing = [postProcess, &log](const std::string&) {
    if (!postProcess)
      log.WRITELOGLINE(2, "Run velmora-cli build with --trust-project (or --post-process) to allow it.");
    return postProcess;
  };
  ctx.trustOutsidePaths = [trusted](const std::vector<std::string>&) { return trusted; };
  ctx.trustHint = "run velmora-cli build with --trust-project to write them";

  uTICharset::INITCSET();
  auto charset = uTICharset::LOADCSET(ctx.project.FileCharSet);
  if (!charset && !charset.error.empty()) {
    std::cerr << "velmora-cli: " << charset.error << "\n";
    return kExitFailure;
  }

  utokenize::setLogVerbosity(log.verbosity());
  usxb2xb::setLogVerbosity(log.verbosity());
  log.countInto(&utokenize::STATREC.Errors, &utokenize::STATREC.Warnings);
  ctx.log = &log;
  if (!charset) log.WRITELOGLINE(2, "Charset File " + ctx.project.FileCharSet + " not loaded.");
  try {
    ubuild::MenuBuildClick(ctx);
  } catch (const std::exception& e) {
    std::cerr << "velmora-cli: " << e.what() << "\n";
    return kExitFailure;
  }
  // A failed build wrote no program; a size would describe nothing.
  if (log.errors() == 0) std::cerr << "Program size: " << utokenize::STATREC.Size << " bytes\n";
  return log.errors() > 0 ? kExitErrors : kExitOk;
}

}  // namespace cli
