/*
 * Decides whether a build may run a project's post-processing command and write outputs outside
 * the project's folder. Both methods follow the same path: skip the question when the value came
 * from the user this session, build a key from the project file and what is being trusted, return
 * a stored answer from the settings, and otherwise show a dialog and store the reply. A failed
 * flush is ignored, so the reply is still returned and used.
 */
#include "shell/window/uposttrust.h"

#include "common/strutil.h"
#include "shell/uoutputpaths.h"
#include "shell/upostprocess.h"
#include "shell/window/udialogs.h"

bool TPostProcessingTrust::allow(const std::string& projectFile, const std::string& command,
                                 const std::string& loadedCommand) {
  // Only the trimmed texts are compared, so a command that differs from the loaded one only by
  // surrounding whitespace still counts as the project's and goes through the check below.
  if (strutil::trim(command) != strutil::trim(loadedCommand)) return true;
  // The key covers both the project file and the exact command text, so a command changed inside
  // the project file is asked about again.
  const std::string key = upostprocess::trustKey(projectFile, command);
  const std::string answer = settings_.readText(upostprocess::kTrustSection, key.c_str(), "");
  // Any other stored text, including the empty default when nothing is stored, falls through to
  // the dialog.
  if (answer == "Run") return true;
  if (answer == "Skip") return false;
  const bool run = udialogs::choose(
      parent_, "Confirmation",
      QString::fromLatin1("The project %1 runs this post-processing command after the build:\n\n%2\n\n"
                          "Run it now and after later builds?")
          .arg(QString::fromLatin1(projectFile.c_str()), QString::fromLatin1(command.c_str())),
      "Run", "Skip", false);
  // The reply is stored before returning, so the same project and command are not asked about
  // again.
  settings_.writeText(upostprocess::kTrustSection, key.c_str(), run ? "Run" : "Skip");
  try {
    settings_.flush();
  } catch (const std::exception&) {
    // The answer still holds for this session.
  }
  return run;
}

namespace {

// A typed name and a name from the project reach the same file.
bool typedByUser(const std::string& path, const std::set<std::string>& typed) {
  // An exact match with a typed name is enough; otherwise the path counts as typed when it
  // resolves to the same target as some typed name.
  if (typed.count(path)) return true;
  const std::string target = uoutputpaths::resolved(path);
  // An empty resolved target never matches, so a path that does not resolve counts as typed only
  // by its exact name.
  for (const std::string& name : typed)
    if (!target.empty() && uoutputpaths::resolved(name) == target) return true;
  return false;
}

}  // namespace

bool TPostProcessingTrust::allowOutputs(const std::string& projectFile, const std::vector<std::string>& paths,
                                        const std::set<std::string>& typed) {
  std::vector<std::string> foreign;
  for (const std::string& path : paths)
    if (!typedByUser(path, typed)) foreign.push_back(path);
  // When every path was typed, no key is built and no dialog is shown.
  if (foreign.empty()) return true;
  // The answer holds for these names reaching these files: a link on the
  // way (one the project's folder may hold) that later points elsewhere is
  // asked about anew.
  std::string reached;
  // Each foreign path adds one line: its name, a NUL and its resolved target. The key therefore
  // changes when a path is added, removed or reordered, or when a name now resolves to a different
  // file.
  for (const std::string& path : foreign) reached += path + '\0' + uoutputpaths::resolved(path) + '\n';
  const std::string key = upostprocess::trustKey(projectFile, reached);
  const std::string answer = settings_.readText(upostprocess::kOutputTrustSection, key.c_str(), "");
  if (answer == "Write") return true;
  if (answer == "Refuse") return false;
  QString list;
  // The dialog lists only the names, not the files they resolve to.
  for (const std::string& path : foreign) list += QString::fromLocal8Bit(path.c_str()) + '\n';
  const bool write =
      udialogs::choose(parent_, "Confirmation",
                       QString::fromLatin1("The project %1 writes these files outside its folder:\n\n%2\n"
                                           "Write them now and in later builds?")
                           .arg(QString::fromLocal8Bit(projectFile.c_str()), list),
                       "Write", "Refuse", false);
  // Stored in a section of its own, so output answers and command answers never share keys.
  settings_.writeText(upostprocess::kOutputTrustSection, key.c_str(), write ? "Write" : "Refuse");
  try {
    settings_.flush();
  } catch (const std::exception&) {
    // The answer still holds for this session.
  }
  return write;
}
