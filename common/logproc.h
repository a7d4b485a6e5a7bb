// The log callback every tool-chain module writes through. Levels: -1 always
// shown, 0 error, 1 warning, 2 information, 3 verbose, 4 very verbose, 5 debug.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using TLOGPROC = std::function<void(int32_t level, const std::string& message)>;
