#include "shell/window/uposttrust.h"

#include "common/strutil.h"
#include "shell/upostprocess.h"
#include "shell/window/udialogs.h"

bool TPostProcessingTrust::allow(const std::string& projectFile, const std::string& command,
                                 const std::string& loadedCommand) {
  if (strutil::trim(command) != strutil::trim(loadedCommand)) return true;
  const std::string key = upostprocess::trustKey(projectFile, command);
  const std::string answer = settings_.readText(upostprocess::kTrustSection, key.c_str(), "");
  if (answer == "Run") return true;
  if (answer == "Skip") return false;
  const bool run = udialogs::choose(
      parent_, "Confirmation",
      QString::fromLatin1("The project %1 runs this post-processing command after the build:\n\n%2\n\n"
                          "Run it now and after later builds?")
          .arg(QString::fromLatin1(projectFile.c_str()), QString::fromLatin1(command.c_str())),
      "Run", "Skip", false);
  settings_.writeText(upostprocess::kTrustSection, key.c_str(), run ? "Run" : "Skip");
  try {
    settings_.flush();
  } catch (const std::exception&) {
    // The answer still holds for this session.
  }
  return run;
}
