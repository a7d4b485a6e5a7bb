// velmora-cli check: the XB check of an XB text, an SXB source (translated
// first, with its project's settings when it has one) or a project.
#include <iostream>

#include "chared/uticharset.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/console_log.h"
#include "cli/file_checks.h"
#include "common/appdirs.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "shell/ubuild.h"
#include "shell/ucheckstep.h"
#include "shell/uproject.h"
#include "translator/usxb2xb.h"

namespace cli {

namespace {

// Translates `source` with its project's settings into `xbFile`; false when
// the translation logged errors (they are on standard error then).
bool translate(const std::string& source, const std::string& projectFile, const std::string& xbFile,
               bool* tiBasic) {
  requireInputIfPresent(projectFile);
  const uproject::TProject p = uproject::loadProject(projectFile, source);
  *tiBasic = *tiBasic || p.TiBas;
  requireInputIfPresent(p.FileCharSet);
  requireInputIfPresent(p.User);
  uTICharset::INITCSET();
  (void)uTICharset::LOADCSET(p.FileCharSet);  // without the set the translation still checks
  // Verbosity 1 keeps the translation log short, but errors are counted at every level, and that
  // count alone decides the return value.
  ConsoleLog log(1);
  usxb2xb::setLogVerbosity(log.verbosity());
  usxb2xb::SXBTOXB(source, xbFile, ubuild::fieldToInt(p.LineStart), ubuild::fieldToInt(p.LineInc),
                   ubuild::fieldToInt(p.LineGOSUB), ubuild::fieldToInt(p.LineSUB), log.proc(),
                   ubuild::packageFile(appdirs::dataDir(), p.Package), p.User,
                   uproject::translatorOptions(p.Debug, p.Standard, p.LCLink));
  return log.errors() == 0;
}

}  // namespace

int checkCommand(const std::vector<std::string>& argv) {
  Args args(argv, {}, {"--tibasic"});
  if (args.positional().size() != 1) throw UsageError("check needs exactly one FILE (XB text, SXB source or project)");
  const std::string given = args.positional()[0];
  requireInput(given);
  bool tiBasic = args.flag("--tibasic");
  const std::string ext = strutil::upper(fileutil::extractFileExt(given));
  std::string xbText;
  bool translated = false;
  // The extension was upper-cased, so ".xbp" and ".Sxb" match too. A project or SXB source is
  // translated into a scratch XB file first, and anything else is read as XB text directly.
  if (ext == ".XBP" || ext == ".SXB") {
    const std::string source = ext == ".XBP" ? uproject::sourceOfProject(given) : given;
    // For a project, the project itself gives the settings; for a bare source, the project file
    // named for it is used, and translate() checks that file only when it exists.
    const std::string projectFile = ext == ".XBP" ? given : uproject::projectFileFor(source);
    requireInput(source);
    const ucheckstep::ScratchFolder scratch;
    // An empty path means the folder could not be made, which is status 2 rather than a check
    // result.
    if (scratch.path().empty()) {
      std::cerr << "velmora-cli: cannot make a scratch folder for the translation\n";
      return kExitFailure;
    }
    const std::string xbFile = scratch.file("check.xb");
    try {
      // Translation errors were already printed, so status 1 is returned without checking; only an
      // I/O error from the translator is a status-2 failure.
      if (!translate(source, projectFile, xbFile, &tiBasic)) return kExitErrors;
    } catch (const usxb2xb::IoError& e) {
      std::cerr << "velmora-cli: " << e.what() << "\n";
      return kExitFailure;
    }
    xbText = fileutil::readFile(xbFile).value_or("");
    translated = true;
  } else {
    std::string why;
    auto text = fileutil::readFile(given, &why);
    if (!text) {
      std::cerr << "velmora-cli: cannot read " << given << ": " << why << "\n";
      return kExitFailure;
    }
    xbText = std::move(*text);
  }
  bool errors = false;
  for (const ucheckstep::Finding& f : ucheckstep::checkXbText(xbText, tiBasic, translated)) {
    std::cout << ucheckstep::formatFinding(f, tiBasic) << "\n";
    // Every finding is printed, but only Error severity sets status 1; warnings alone leave status
    // 0.
    errors = errors || f.message.severity == xbcheck::Severity::Error;
  }
  return errors ? kExitErrors : kExitOk;
}

}  // namespace cli
