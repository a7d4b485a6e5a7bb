/*
 * Turns error numbers into message texts and reports them on the console and, when it is open, in
 * the listing. Errors found while a line is read are queued, up to ten of them, and flush reports
 * them in order once the line is done. Each report prints a pass heading once per pass, adds one
 * to the running count, and sends the line to the listing as a pass-1 error or as a line always
 * shown.
 */
#include "errors.h"

#include "strutil.h"

namespace ovra {

const char* errorMessage(int n) {
  static const char* const kMessages[] = {
      "NO_ERROR",
      "FATAL SYMBOL TABLE OVERFLOW",
      "FATAL CAN'T GET COMMON",
      "FATAL CAN'T GET MEMORY",
      "FATAL DSR ERROR",
      "SYNTAX ERROR",
      "INVALID REF",
      "OUT OF RANGE",
      "MULTIPLE SYMBOLS",
      "INVALID MNEMONIC",
      "BAD FWD REFERENCE",
      "INVALID TERM",
      "INVALID REGISTER",
      "INVALID INDEX REGISTER R0",
      "SYMBOL TRUNCATION",
      "UNDEFINED SYMBOL",
      "COM TABLE OVERFLOW",
      "PEND ASSUMED",
      "DEND ASSUMED",
      "CEND ASSUMED",
      "END ASSUMED",
      "COPY ERROR",
      "PASS1 AND PASS2 SYMBOL ADDRESS OR VALUE OUT OF SYNC",
      "NESTING #IF/#IFDEF/#IFNDEF TOO DEEP",
      "MULTIPLE #ELSE",
      "USED #ELSE WITHOUT #IF",
      "USED #ENDIF WITHOUT #IF",
      "INVALID DIRECTIVE",
      "USED #IF WITH UNDEFINED SYMBOL",
      "MISSING #ENDIF",
  };
  // Numbers outside the table, negative ones or 30 and above, give an empty message instead of
  // reading past the array.
  if (n < 0 || n >= static_cast<int>(sizeof kMessages / sizeof kMessages[0])) return "";
  return kMessages[n];
}

void ErrorReport::queue(int n) {
  // Once ten errors are queued for a line, any further ones are dropped without notice.
  if (queue_.size() < kQueueSize) queue_.push_back(n);
}

void ErrorReport::reportQueued() {
  std::vector<int> pending;
  // Swapping moves the errors out first, so the queue is empty when the reports are written and
  // stays empty afterwards.
  pending.swap(queue_);
  for (int n : pending) report(n);
}

void ErrorReport::reportProgram(const std::string& message) {
  std::string line = "*****  " + message + "\n";
  console_ << line;
  ++count_;
  if (listing_.open()) listing_.always(line);
}

void ErrorReport::report(int n) {
  // Pass 2 finds every error again; pass 1 shows only those that pass 2 cannot
  // see (6, 8) and the fatal ones, which end the run there.
  bool fatal = n == kErrSymbolOverflow || n == kErrNoMemory || n == kErrDsr;
  if (pass_ == 1 && n != kErrInvalidRef && n != kErrMultiple && !fatal) return;
  // Slot 1 holds pass 1 and slot 2 any other pass, so each pass prints its heading before its
  // first error only.
  if (!heading_[pass_ == 1 ? 1 : 2]) {
    heading_[pass_ == 1 ? 1 : 2] = true;
    console_ << format(" PASS %d ERRORS\n", pass_ == 1 ? 1 : 2);
  }
  std::string line = format("*****  %s - %04u\n", errorMessage(n), line_);
  console_ << line;
  ++count_;
  if (listing_.open()) {
    if (pass_ == 1)
      listing_.pass1Error(line);
    else
      listing_.always(line);
  }
}

}  // namespace ovra
