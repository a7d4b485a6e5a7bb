// Whether the window runs a project's post-processing command. A project file
// that came from elsewhere can name any program, so before a command runs for
// the first time the user sees it and answers "Run" or "Skip"; the answer is
// kept in the settings per project file and command. A command the user typed
// into the Project tab during this session is theirs and runs unasked.
#pragma once

#include <QWidget>
#include <string>

#include "shell/window/uwincore.h"

class TPostProcessingTrust {
 public:
  TPostProcessingTrust(QWidget* parent, uwincore::TSettingsFile& settings)
      : parent_(parent), settings_(settings) {}

  // True when `command` may run. `loadedCommand` is what the project file
  // gave; a different command was typed in this session and runs unasked.
  // Otherwise the stored answer holds, or the user is asked once.
  bool allow(const std::string& projectFile, const std::string& command, const std::string& loadedCommand);

 private:
  QWidget* parent_;
  uwincore::TSettingsFile& settings_;
};
