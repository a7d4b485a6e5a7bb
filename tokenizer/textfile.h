// Whole-file input and output for the tokenizer run, telling an open failure
// from a read failure because the run reports them with different codes.
#pragma once

#include <string>
#include <string_view>

#include "common/logproc.h"

namespace utokenize {

enum class ReadStatus { Ok, OpenFailed, ReadFailed };

// A directory counts as a file that cannot be opened.
ReadStatus readWholeFile(const std::string& path, std::string& bytes);

// Creates or overwrites `path` with `bytes`; false on any failure.
bool writeWholeFile(const std::string& path, std::string_view bytes);

// Calls `log` when one is set, so the module also runs without a log.
inline void say(const TLOGPROC& log, int32_t level, const std::string& message) {
  if (log) log(level, message);
}

}  // namespace utokenize
