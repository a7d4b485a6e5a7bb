#include "common/ulog.h"

#include "common/ctype.h"

namespace ulog {

bool isErrorMessage(const std::string& message) {
  if (message.compare(0, 5, "ERROR") != 0 && message.compare(0, 5, "Error") != 0) return false;
  return message.size() == 5 || !ctype::ISALNUM(static_cast<unsigned char>(message[5]));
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
