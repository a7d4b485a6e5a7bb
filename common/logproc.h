// The log callback every tool-chain module writes through. Levels: -1 always
// shown, 0 error, 1 warning, 2 information, 3 verbose, 4 very verbose, 5 debug.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using TLOGPROC = std::function<void(int32_t level, const std::string& message)>;

// A module's log procedure kept in a global. Made by the compiler, empty,
// rather than by code at start-up (a std::function cannot be), so that a
// program that never uses the module does not touch its page when it starts.
class LogSlot {
 public:
  constexpr LogSlot() = default;
  LogSlot& operator=(TLOGPROC proc) {
    proc_ = std::move(proc);
    return *this;
  }
  explicit operator bool() const { return proc_ && *proc_; }
  void operator()(int32_t level, const std::string& message) const { (*proc_)(level, message); }
  // For callees that take an optional log: null while none is set.
  const TLOGPROC* get() const { return proc_ ? &*proc_ : nullptr; }

 private:
  std::optional<TLOGPROC> proc_;
};
