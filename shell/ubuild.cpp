#include "shell/ubuild.h"

#include <ctime>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "disk/diskfile.h"
#include "shell/uassemble.h"
#include "shell/ucheckstep.h"
#include "shell/uoutputpaths.h"
#include "shell/upostprocess.h"
#include "shell/uprocess.h"
#include "tidbit/tidbit.h"
#include "tokenizer/utokenize.h"
#include "translator/usxb2xb.h"

namespace ubuild {

namespace {

void say(BuildContext& ctx, int32_t level, const std::string& message) {
  ctx.log->WRITELOGLINE(level, message);
}

void call(const std::function<void()>& action) {
  if (action) action();
}

std::string timeText(const char* format) {
  std::time_t now = std::time(nullptr);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, format, std::localtime(&now));
  return buffer;
}

void runPostProcessing(BuildContext& ctx) {
  const uproject::TProject& p = ctx.project;
  say(ctx, -1, "");
  say(ctx, -1, "Exectuting Post Processing command.");
  say(ctx, 2, "-> " + p.Command + " <");
  uproject::PlaceholderValues values{ctx.sxbFile,
                                     p.FileXBtxt,
                                     p.FileXB,
                                     p.FileMerge,
                                     ctx.projectFile,
                                     ctx.shortTime ? ctx.shortTime() : timeText("%H:%M"),
                                     ctx.shortDate ? ctx.shortDate() : timeText("%x")};
  const std::string command = strutil::trim(p.Command);
  if (!ctx.trustPostProcessing || !ctx.trustPostProcessing(command)) {
    say(ctx, 2, "Post Processing command skipped: " + command);
    return;
  }
  std::vector<std::string> argv = upostprocess::commandArgv(command, values);
  say(ctx, 3, "-> " + strutil::join(argv, " ") + " <");
  uprocess::ProcessOutput output = uprocess::run(argv);
  if (!output.standardOutput.empty()) say(ctx, 2, "-> " + output.standardOutput);
  // A command that failed has not done its part of the build.
  if (output.exitCode != 0) {
    say(ctx, 0,
        output.exitCode < 0 ? std::string("Error: Post Processing command ended by a signal.")
                            : "Error: Post Processing command failed with exit status " +
                                  std::to_string(output.exitCode) + ".");
  }
  if (ctx.pause) ctx.pause(2000);
}

// Outputs outside the project's folder are written only when the user
// trusts the project; otherwise each is named and the step writes nothing.
bool outputsAllowed(BuildContext& ctx, const std::vector<std::string>& outputs) {
  const std::vector<std::string> outside = uoutputpaths::outsideProject(ctx.projectFile, outputs);
  if (outside.empty()) return true;
  if (ctx.trustOutsidePaths && ctx.trustOutsidePaths(outside)) return true;
  for (const std::string& path : outside)
    say(ctx, 0, "Error: The project names an output outside its folder: " + path);
  ctx.log->showUncounted(0, ctx.trustHint.empty() ? std::string("Nothing is written.")
                                                  : "Nothing is written; " + ctx.trustHint + ".");
  return false;
}

// Puts the files onto the disk image (made when missing), replacing older
// versions, and says what it did.
void putOnDisk(BuildContext& ctx, const std::string& image, const std::vector<std::string>& files) {
  disk::PutReport report = disk::putFilesOnImage(image, files);
  if (!report.error.empty()) {
    // The reason may quote names from the image: their control characters are shown.
    say(ctx, 0, "Error: Disk image " + image + ": " + strutil::showControls(report.error) + ".");
    return;
  }
  if (report.created)
    say(ctx, -1, "Disk image " + image + " created (" + disk::defaultGeometry().describe() + ").");
  for (const disk::PutFile& f : report.written)
    say(ctx, -1,
        "Disk image " + image + ": " + strutil::showControls(f.describe()) +
            (f.replaced ? ", replacing the older version" : "") + ".");
}

// With a disk image in the project, a build without errors also puts the
// PROGRAM (or long) file and the MERGE file onto it, replacing the older
// versions, so an emulator with the image mounted loads the new build.
void putBuildOnDisk(BuildContext& ctx) {
  const uproject::TProject& p = ctx.project;
  const std::string image = strutil::trim(p.FileDisk);
  if (image.empty() || ctx.log->errors() > 0) return;
  std::vector<std::string> files;
  if (p.BuildToken && !p.FileXB.empty()) files.push_back(p.FileXB);
  if (p.BuildMerge && !p.FileMerge.empty()) files.push_back(p.FileMerge);
  if (files.empty()) return;
  say(ctx, 3, "");
  putOnDisk(ctx, image, files);
}

// The project's assembly part, after the XB build: Ovra writes it in the
// chosen form, and the TI files among its outputs go onto the disk image.
void assembleProject(BuildContext& ctx) {
  const uproject::TProject& p = ctx.project;
  const std::string source = strutil::trim(p.FileAssembly);
  if (source.empty() || ctx.log->errors() > 0) return;
  const std::string form = uproject::assemblyForm(p.AssemblyForm);
  say(ctx, 3, "");
  say(ctx, -1, "Step 3: Assemble " + source + " with Ovra (" + form + ").");
  // Ovra names its outputs after the source; they must not take the place of
  // the files this build has just written.
  auto projectFile = [&p](const std::string& name) {
    for (const std::string* f : {&p.FileSXB, &p.FileXBtxt, &p.FileXB, &p.FileMerge, &p.FileVXRef, &p.FileCharSet})
      if (!f->empty() && fileutil::sameFile(*f, name)) return true;
    return false;
  };
  // An image's further files are named only as Ovra writes them, so every
  // name it may take is checked before it runs. Whether they may lie where
  // they lie was asked with the build's other outputs, before any was written.
  const std::vector<std::string> outputs = uassemble::outputNames(source, form);
  for (const std::string& name : outputs)
    if (projectFile(name)) {
      say(ctx, 0, "Error: The assembly output " + name + " would replace a file of the project; rename " + source +
                      ".");
      return;
    }
  const std::string ovra = ctx.assembler.empty() ? uassemble::ovraBesideProgram() : ctx.assembler;
  uassemble::Result result = uassemble::assemble(ovra, source, form, *ctx.log);
  const std::string image = strutil::trim(p.FileDisk);
  if (!result.ok || image.empty() || result.files.empty()) return;
  if (!uassemble::formGoesOnDisk(form)) {
    say(ctx, 2, "The " + form + " form is not a TI file; it stays off the disk image.");
    return;
  }
  putOnDisk(ctx, image, result.files);
}

}  // namespace

int32_t fieldToInt(const std::string& field) {
  auto value = strutil::tryInt(strutil::trim(field));
  if (!value) throw ConversionError("\"" + strutil::trim(field) + "\" is not a valid integer value");
  return *value;
}

std::string packageFile(const std::string& programDir, const std::string& item) {
  std::string trimmed = strutil::trim(item);
  if (trimmed.empty()) return {};
  // "./LIB/Name.xbpkg": each part is looked up without regard to letter case.
  std::string path = programDir;
  if (!path.empty() && path.back() != '/') path += '/';
  for (const std::string& part : strutil::split(strutil::replaceAll(trimmed, "\\", "/"), '/')) {
    if (part.empty() || part == ".") continue;
    path = fileutil::findNoCase(path, part).value_or(path + part);
    if (fileutil::dirExists(path) && path.back() != '/') path += '/';
  }
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

std::vector<std::string> projectOutputs(const uproject::TProject& p, bool tokenizing, bool wholeBuild) {
  std::vector<std::string> outputs{p.FileXBtxt};
  if (tokenizing) {
    if (p.BuildToken) outputs.push_back(p.FileXB);
    if (p.BuildMerge) outputs.push_back(p.FileMerge);
    outputs.push_back(p.FileVXRef);
  }
  if (wholeBuild) {
    outputs.push_back(strutil::trim(p.FileDisk));
    if (const std::string source = strutil::trim(p.FileAssembly); !source.empty())
      // As Ovra takes the name (a backslash separates folders).
      outputs.push_back(uassemble::outputNames(source, uproject::assemblyForm(p.AssemblyForm)).front());
  }
  return outputs;
}

namespace {

// The names an Ovra image may take after its first (which projectOutputs
// lists): beside a first output inside the folder, a further name may still
// lead elsewhere through a link; a first output outside stands for them all.
std::vector<std::string> furtherAssemblyOutputs(const BuildContext& ctx) {
  const std::string source = strutil::trim(ctx.project.FileAssembly);
  if (source.empty()) return {};
  std::vector<std::string> names = uassemble::outputNames(source, uproject::assemblyForm(ctx.project.AssemblyForm));
  if (names.size() < 2 || !uoutputpaths::outsideProject(ctx.projectFile, {names.front()}).empty()) return {};
  names.erase(names.begin());
  return names;
}

// "SXB to XB", alone or as the first step of a build; `wholeBuild` checks
// every output of the build before the first one is written.
bool translateStep(BuildContext& ctx, bool wholeBuild) {
  const uproject::TProject& p = ctx.project;
  int32_t start = fieldToInt(p.LineStart);
  int32_t inc = fieldToInt(p.LineInc);
  int32_t gosub = fieldToInt(p.LineGOSUB);
  int32_t sub = fieldToInt(p.LineSUB);
  call(ctx.saveFile);
  // The save of a new text may have named the project only now.
  std::vector<std::string> outputs = projectOutputs(p, wholeBuild, wholeBuild);
  if (wholeBuild) {
    const std::vector<std::string> further = furtherAssemblyOutputs(ctx);
    outputs.insert(outputs.end(), further.begin(), further.end());
  }
  if (!outputsAllowed(ctx, outputs)) return false;
  std::string xbFile = p.FileXBtxt;
  std::string package = packageFile(ctx.programDir, p.Package);
  std::string userLib = p.User;
  std::string options = uproject::translatorOptions(p.Debug, p.Standard, p.LCLink);
  say(ctx, -1, "Save " + ctx.sxbFile + " and convert to " + xbFile + ".");
  say(ctx, 2, "Start LineNr: " + p.LineStart + ", Increment: " + p.LineInc + ".");
  say(ctx, 2, package.empty() ? "Package File: <none>." : "Package File: " + package + ".");
  if (!strutil::trim(userLib).empty()) {
    if (fileutil::fileExists(userLib)) {
      say(ctx, 2, "Library File: " + userLib + ".");
    } else {
      say(ctx, 1, "Warning: Library File: " + userLib + " does not exist.");
    }
  }
  say(ctx, 3, "");
  usxb2xb::SXBTOXB(ctx.sxbFile, xbFile, start, inc, gosub, sub, ctx.log->proc(), package, userLib, options);
  if (ctx.showXb) ctx.showXb(xbFile);
  return true;
}

}  // namespace

void MenuSXBtoXBClick(BuildContext& ctx) {
  translateStep(ctx, false);
}

namespace {

// "Tokenize", alone or as the second step of a build, whose first step
// already checked the outputs.
void tokenizeStep(BuildContext& ctx, bool checkOutputs) {
  const uproject::TProject& p = ctx.project;
  say(ctx, 2, "Save " + p.FileXBtxt + " and tokenize to ...");
  call(ctx.saveFile);
  if (checkOutputs) {
    std::vector<std::string> outputs = projectOutputs(p, true, false);
    outputs.erase(outputs.begin());  // the XB text is read here
    if (!outputsAllowed(ctx, outputs)) return;
  }
  std::string programFile = p.BuildToken ? p.FileXB : std::string();
  std::string mergeFile = p.BuildMerge ? p.FileMerge : std::string();
  say(ctx, 2, programFile.empty() ? "   Token File ommitted." : "   Token File: " + programFile + ".");
  say(ctx, 2, mergeFile.empty() ? "   Merge File ommitted." : "   Merge File: " + mergeFile + ".");
  std::string options = uproject::tokenizerOptions(uproject::shownMemBase(p.MemBase), p.TiBas);
  call(ctx.clearVxrLoaded);
  say(ctx, 2, "");
  utokenize::TOKENIZE(p.FileXBtxt, programFile, mergeFile, p.FileVXRef, ctx.log->proc(), options);
}

}  // namespace

void MenuTokenizeClick(BuildContext& ctx) {
  tokenizeStep(ctx, true);
}

AutoScript MenuBuildClick(BuildContext& ctx) {
  call(ctx.clearLog);
  ctx.log->resetCounts();
  say(ctx, -1, "Build Process started.");
  say(ctx, -1, "Step 1: Convert Structured Extended Basic to Standard Extended Basic.");
  say(ctx, 3, "");
  const bool translated = translateStep(ctx, true);
  // The TI checks a line only when it runs; the check finds those faults now.
  if (translated && ctx.log->errors() == 0 && ctx.project.BuildCheck) {
    say(ctx, 3, "");
    ucheckstep::checkTranslation(ctx);
  }
  // A translation (or check) with errors wrote a program that cannot run: the TI files
  // of the last good build stay as they are.
  if (translated && ctx.log->errors() == 0) {
    say(ctx, 3, "");
    say(ctx, -1, "Step 2: Save Standard Extended Basic in TI internal format.");
    say(ctx, 3, "");
    tokenizeStep(ctx, false);
    putBuildOnDisk(ctx);
    assembleProject(ctx);
  }

  BuildSummary summary;
  summary.errors = ctx.log->errors();
  summary.warnings = ctx.log->warnings();
  say(ctx, -1, "");
  say(ctx, -1, "Errors:   " + std::to_string(summary.errors));
  say(ctx, -1, "Warnings: " + std::to_string(summary.warnings));
  if (summary.errors > 0)
    ctx.log->showUncounted(0, "Build failed: " + std::to_string(summary.errors) +
                                  (summary.errors == 1 ? " error." : " errors."));
  summary.showIntegrationPanel = summary.errors == 0 && ctx.integrationTarget != 0;
  if (summary.errors + summary.warnings > 0) {
    summary.attention = "Errors: " + std::to_string(summary.errors) +
                        ",  Warnings: " + std::to_string(summary.warnings) + ".";
  }
  if (ctx.summarize) ctx.summarize(summary);

  const uproject::TProject& p = ctx.project;
  if (summary.errors == 0 && !strutil::trim(p.Command).empty() && p.Active) runPostProcessing(ctx);

  if (summary.errors != 0 || ctx.integrationTarget == 0) return AutoScript::None;
  if (p.IntLoad.Auto) return AutoScript::Load;
  if (p.IntRun.Auto) return AutoScript::Run;
  if (p.IntCompile.Auto) return AutoScript::Compile;
  return AutoScript::None;
}

void MenuTIdBitClick(BuildContext& ctx) {
  const uproject::TProject& p = ctx.project;
  int32_t start = fieldToInt(p.LineStart);
  int32_t inc = fieldToInt(p.LineInc);
  call(ctx.clearLog);
  call(ctx.saveFile);
  if (!outputsAllowed(ctx, {p.FileXBtxt})) return;
  say(ctx, 2, "Save " + ctx.sxbFile + " and convert to " + p.FileXBtxt + ".");
  say(ctx, 2, "Warning: All Debug Messages are Level 2 (Info)!");
  tidbit::EXPORTXB(ctx.sxbFile, p.FileXBtxt, start, inc, ctx.log->proc(), "Any Options");
  if (ctx.showXb) ctx.showXb(p.FileXBtxt);
}

}  // namespace ubuild
