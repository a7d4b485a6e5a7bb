// Whether the window runs a project's post-processing command, and writes the
// outputs it names outside its folder. A project file that came from
// elsewhere can name any program and any file, so before a command runs for
// the first time the user sees it and answers "Run" or "Skip", and before a
// build writes outside the project's folder the user sees those paths and
// answers "Write" or "Refuse"; the answer is kept in the settings per project
// file and command or set of paths. What the user typed into the Project tab
// during this session is theirs and needs no answer.
#pragma once

#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "shell/window/uwincore.h"

class TPostProcessingTrust {
 public:
  TPostProcessingTrust(QWidget* parent, uwincore::TSettingsFile& settings)
      : parent_(parent), settings_(settings) {}

  // True when `command` may run. `loadedCommand` is what the project file
  // gave; a different command was typed in this session and runs unasked.
  // Otherwise the stored answer holds, or the user is asked once.
  bool allow(const std::string& projectFile, const std::string& command, const std::string& loadedCommand);
  // True when the outputs `paths`, which lie outside the folder of
  // `projectFile`, may be written: each was typed by the user (`typed`), or
  // the stored answer for these paths and the files they reach holds, or
  // the user is asked once.
  bool allowOutputs(const std::string& projectFile, const std::vector<std::string>& paths,
                    const std::set<std::string>& typed);

 private:
  QWidget* parent_;
  uwincore::TSettingsFile& settings_;
};
