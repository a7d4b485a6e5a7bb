// velmora-cli screen export: the code that draws a screen of a ".scr" file,
// as a routine to paste into a program or as a whole program.
#include <iostream>

#include "chared/uticharset.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "screens/export.h"
#include "screens/scrfile.h"

namespace cli {
namespace {

// "ROW,COL" from 1.
std::pair<int, int> windowOrigin(const std::string& text) {
  // Splits on commas and wants exactly two parts, each trimmed and read as a number: "3, 5" gives
  // {3, 5}, while "0,1", "3" and "1,2,3" throw UsageError. No upper bound is checked here.
  const std::vector<std::string> parts = strutil::split(text, ',');
  const auto row = parts.size() == 2 ? strutil::tryInt(strutil::trim(parts[0])) : std::nullopt;
  const auto col = parts.size() == 2 ? strutil::tryInt(strutil::trim(parts[1])) : std::nullopt;
  if (!row || !col || *row < 1 || *col < 1) throw UsageError("--window needs ROW,COL (numbers from 1)");
  return {*row, *col};
}

// All options are parsed before any file is opened, so a usage error comes out before any file
// error. The steps then run in order: check and load the screens file, find the screen, load the
// character set, export, write.
int exportCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"--form", "--charset", "-o", "--window", "--sub"}, {"--program"});
  if (args.positional().size() != 2) throw UsageError("screen export needs NAME.scr and SCREEN");
  const std::string& scrPath = args.positional()[0];
  const std::string& screenName = args.positional()[1];
  screens::ExportOptions options;
  const std::string form = args.value("--form").value_or("hchar");
  if (!screens::parseForm(form, options.form)) throw UsageError("--form is hchar, data or display, not " + form);
  if (auto window = args.value("--window")) std::tie(options.row, options.col) = windowOrigin(*window);
  // --sub turns the routine into a SUB with the given name; without it the routine kind is left as
  // ExportOptions sets it.
  if (auto sub = args.value("--sub")) {
    options.kind = screens::RoutineKind::Sub;
    options.name = *sub;
  }

  // The input check comes before loadScrFile, so a folder, FIFO or oversized file is refused with
  // a reason instead of being read.
  if (auto problem = fileutil::inputProblem(scrPath)) {
    std::cerr << "velmora-cli: " << scrPath << " " << *problem << "\n";
    return kExitFailure;
  }
  const screens::ScrLoad load = screens::loadScrFile(scrPath);
  if (!load.ok()) {
    std::cerr << "velmora-cli: " << load.error << "\n";
    return kExitFailure;
  }
  const screens::Screen* screen = nullptr;
  // Every screen is compared with no break, so when two names differ only in letter case the later
  // one is used.
  for (const screens::Screen& s : load.screens)
    if (strutil::equalsNoCase(s.name, screenName)) screen = &s;
  if (!screen) {
    std::cerr << "velmora-cli: " << scrPath << " has no screen named " << screenName << "\n";
    return kExitFailure;
  }

  // INITCSET runs on every call, with or without --charset, and before any LOADCSET.
  uTICharset::INITCSET();
  if (auto charset = args.value("--charset")) {
    if (auto problem = fileutil::inputProblem(*charset)) {
      std::cerr << "velmora-cli: " << *charset << " " << *problem << "\n";
      return kExitFailure;
    }
    const uTICharset::CsetResult read = uTICharset::LOADCSET(*charset);
    if (!read) {
      // An empty error text from the loader is replaced by a generic one, so the user always sees
      // which file failed.
      std::cerr << "velmora-cli: " << (read.error.empty() ? *charset + " cannot be read" : read.error) << "\n";
      return kExitFailure;
    }
    options.withChars = true;
  }

  const bool program = args.flag("--program");
  const screens::Export result = program ? screens::exportProgram(*screen, options)
                                         : screens::exportScreen(*screen, options);
  if (!result.ok()) {
    std::cerr << "velmora-cli: " << result.error << "\n";
    return kExitFailure;
  }
  // Warnings and the size go to standard error, so standard output carries only the SXB text.
  for (const std::string& w : result.warnings) std::cerr << "velmora-cli: warning: " << w << "\n";
  std::cerr << "velmora-cli: " << (program ? "the program takes " : "the routine takes ") << result.tokenSize
            << " bytes tokenized\n";

  if (auto out = args.value("-o")) {
    // Checked only when -o is given; an absent --charset yields "" and is skipped.
    for (const std::string& input : {scrPath, args.value("--charset").value_or("")})
      if (!input.empty() && fileutil::sameFile(input, *out)) {
        std::cerr << "velmora-cli: the output would overwrite its input " << input << "\n";
        return kExitFailure;
      }
    std::string why;
    if (!fileutil::writeFile(*out, result.sxb, &why)) {
      std::cerr << "velmora-cli: cannot write " << *out << ": " << why << "\n";
      return kExitFailure;
    }
  } else {
    // This write is not checked here; finish in main turns a failed standard output into an error
    // status.
    std::cout << result.sxb;
  }
  return kExitOk;
}

}  // namespace

int screenCommand(const std::vector<std::string>& argv) {
  // "export" is the only subcommand and is dropped before the rest is parsed.
  if (argv.empty() || argv[0] != "export") throw UsageError("screen needs the subcommand export");
  return exportCommand(std::vector<std::string>(argv.begin() + 1, argv.end()));
}

}  // namespace cli
