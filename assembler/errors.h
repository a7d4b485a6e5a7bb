// Numbered assembler errors: the per-line queue and the report on the
// console and in the listing.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "listing.h"

namespace ovra {

enum ErrorNo : int {
  kErrSymbolOverflow = 1,
  kErrNoMemory = 3,
  kErrDsr = 4,
  kErrSyntax = 5,
  kErrInvalidRef = 6,
  kErrRange = 7,
  kErrMultiple = 8,
  kErrMnemonic = 9,
  kErrForward = 10,
  kErrRegister = 12,
  kErrIndexR0 = 13,
  kErrTruncation = 14,
  kErrUndefined = 15,
  kErrComOverflow = 16,
  kErrPendAssumed = 17,
  kErrDendAssumed = 18,
  kErrCendAssumed = 19,
  kErrEndAssumed = 20,
  kErrCopy = 21,
  kErrSync = 22,
  kErrNesting = 23,
  kErrMultipleElse = 24,
  kErrElseWithoutIf = 25,
  kErrEndifWithoutIf = 26,
  kErrDirective = 27,
  kErrMissingEndif = 29,
};

const char* errorMessage(int n);

class ErrorReport {
 public:
  static constexpr size_t kQueueSize = 10;

  ErrorReport(std::ostream& console, Listing& listing) : console_(console), listing_(listing) {}

  void startPass(int pass) { pass_ = pass; clear(); }
  void setLine(uint32_t line) { line_ = line; }
  void clear() { queue_.clear(); }
  // Queues an error of the current line; the eleventh and later are dropped.
  void queue(int n);
  // Reports the queued errors in order and empties the queue. Inline, as
  // it is asked after every line and mostly finds nothing.
  void flush() {
    if (!queue_.empty()) reportQueued();
  }
  // Reports one error now.
  void report(int n);
  // Reports an error of the whole program (a loadable form it cannot take),
  // without a line number, after pass 2.
  void reportProgram(const std::string& message);

  int count() const { return count_; }
  const std::vector<int>& queued() const { return queue_; }

 private:
  void reportQueued();

  std::ostream& console_;
  Listing& listing_;
  std::vector<int> queue_;
  int pass_ = 1;
  uint32_t line_ = 0;
  int count_ = 0;
  bool heading_[3] = {false, false, false};
};

}  // namespace ovra
