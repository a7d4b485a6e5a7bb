#include "common/ulog.h"

namespace ulog {

bool isErrorMessage(const std::string& message) {
  if (message.compare(0, 5, "ERROR") != 0 && message.compare(0, 5, "Error") != 0) return false;
  // The word, then a colon, a blank or nothing, as every error message has
  // it ("ERROR: ...", "ERROR in ...", "Error opening ..."). A line of the
  // variable list for a name such as ERROR$ or ERROR_1 is no message: read as
  // one, it failed the build of a sound program.
  return message.size() == 5 || message[5] == ':' || message[5] == ' ';
}

void LogWriter::showUncounted(int32_t level, const std::string& message) {
  if (verbosity_ >= level && show_) show_(level, message.substr(0, kMaxLogMessage));
}

void LogWriter::WRITELOGLINE(int32_t level, const std::string& message) {
  showUncounted(level, message);
  // Some messages that begin with "ERROR" are logged at a warning or detail
  // level so that they show only at higher verbosity; each still means that
  // the program written is wrong.
  if (level == 0 || isErrorMessage(message)) {
    ++*errors_;
  } else if (level == 1) {
    ++*warnings_;
  }
}

}  // namespace ulog
