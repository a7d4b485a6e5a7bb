// The shell's log writer: shows a message when the verbosity is at least its
// level and counts, shown or not, every level-0 message and every message
// that begins with the word "ERROR" or "Error" (at any level) as an error,
// and every other level-1 message as a warning. The window shows the lines
// in its Log tab; the command-line tool prints them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/logproc.h"

namespace ulog {

constexpr size_t kMaxLogMessage = 255;

// True when the message begins with the word "ERROR" or "Error" followed by
// a colon, a blank or nothing ("Errors:", "Error1" and "ERROR$" do not count).
bool isErrorMessage(const std::string& message);

class LogWriter {
 public:
  using Show = std::function<void(int32_t level, const std::string& line)>;

  explicit LogWriter(Show show, int32_t verbosity = 2) : show_(std::move(show)), verbosity_(verbosity) {}
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  void WRITELOGLINE(int32_t level, const std::string& message);
  // Shows a line like WRITELOGLINE but counts nothing: a summary of the
  // counts is not itself an error.
  void showUncounted(int32_t level, const std::string& message);
  // The writer as the callback the tool-chain modules take.
  TLOGPROC proc() {
    return [this](int32_t level, const std::string& message) { WRITELOGLINE(level, message); };
  }

  void setVerbosity(int32_t verbosity) { verbosity_ = verbosity; }
  int32_t verbosity() const { return verbosity_; }
  // The window counts into the build statistics it shows; by default the
  // writer keeps its own counts.
  void countInto(int32_t* errors, int32_t* warnings) {
    errors_ = errors;
    warnings_ = warnings;
  }
  int32_t errors() const { return *errors_; }
  int32_t warnings() const { return *warnings_; }
  void resetCounts() { *errors_ = *warnings_ = 0; }

 private:
  Show show_;
  int32_t verbosity_;
  int32_t ownErrors_ = 0;
  int32_t ownWarnings_ = 0;
  int32_t* errors_ = &ownErrors_;
  int32_t* warnings_ = &ownWarnings_;
};

}  // namespace ulog
