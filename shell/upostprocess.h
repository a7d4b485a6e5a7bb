// The post-processing command of a build: how it becomes a program with
// arguments, and how the user's answer to "run this project's command?" is
// remembered. A project file from elsewhere can name any program, so the
// window asks once per project and command, and the command line tool runs
// it only when told to.
#pragma once

#include <string>
#include <vector>

#include "shell/uproject.h"

namespace upostprocess {

// The command split into words first, then the placeholders replaced inside
// each word: a file name with blanks or quotes stays one argument and cannot
// regroup the words.
std::vector<std::string> commandArgv(const std::string& command, const uproject::PlaceholderValues& values);

// Settings section and key under which the answer for this project file and
// command is kept ("Run" or "Skip"). The key is a digest, so paths and commands
// with "=", ";" or line breaks cannot disturb the settings file.
extern const char* const kTrustSection;
// The same for outputs outside the project's folder ("Write" or "Refuse"),
// keyed by the project file and the paths.
extern const char* const kOutputTrustSection;
std::string trustKey(const std::string& projectFile, const std::string& command);

}  // namespace upostprocess
