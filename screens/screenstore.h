// The screens of the open project and their file beside the project: what
// was loaded from where, and the rule that a file which could not be read is
// never written over.
#pragma once

#include <string>
#include <vector>

#include "screens/screen.h"

namespace screens {

class ScreenStore {
 public:
  std::vector<Screen> screens;

  // Reads the file (a missing file gives no screens). The text to log when
  // the file is there but cannot be read; empty otherwise.
  std::string load(const std::string& path);
  // Writes the screens when they were changed or belong under a new name.
  // Throws std::runtime_error when the file cannot be written, and when
  // changed screens would replace a file that could not be read.
  void save(const std::string& path, bool modified);
  // A new text: no screens, no file.
  void reset();

 private:
  std::string loadedPath_;
  std::string unreadPath_;
  std::string unreadError_;
};

}  // namespace screens
