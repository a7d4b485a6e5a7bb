// Starting a program directly, without a command interpreter: the command
// line is split into words (double quotes group words), the program is found
// on PATH like a shell would, and its standard output is collected.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace uprocess {

class StartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ProcessOutput {
  int exitCode = -1;  // -1 when the program ended by a signal
  std::string standardOutput;
};

// "copy \"a b\" c" -> {"copy", "a b", "c"}.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// What happens to the program's standard error.
enum class StandardError {
  Inherit,  // goes where ours goes
  Merge,    // collected into standardOutput, interleaved as the program writes it
};

// Runs the program and waits for its end. Throws StartError when there is
// nothing to run or the program cannot be started.
ProcessOutput run(const std::vector<std::string>& argv, const std::string& workingDir = "",
                  StandardError standardError = StandardError::Inherit);

}  // namespace uprocess
