#include "common/ulog.h"

namespace ulog {

void LogWriter::WRITELOGLINE(int32_t level, const std::string& message) {
  if (verbosity_ >= level && show_) show_(level, message.substr(0, kMaxLogMessage));
  if (level == 0) ++*errors_;
  if (level == 1) ++*warnings_;
}

}  // namespace ulog
