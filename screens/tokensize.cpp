/*
 * Measures how many bytes XB text takes once tokenized by running the tokenizer's own line loading
 * and conversion on it and returning the PSIZE that conversion leaves. The tokenizer keeps its
 * program lines, variable list, statistics, flags and log callback at module level, so a guard
 * copies all of them on entry and writes them back when the function returns, on every path
 * including the exception path. While measuring, the log callback keeps only the first error or
 * warning, and tracing, variable listing and TIBAS are switched off.
 */
#include "screens/tokensize.h"

#include <exception>
#include <vector>

#include "tokenizer/utokenize.h"

namespace screens {
namespace {

// Copies the tokenizer's module state and restores it when it goes.
class TokenizerStateGuard {
 public:
  TokenizerStateGuard()
      : maxl_(utokenize::MAXL),
        psize_(utokenize::PSIZE),
        tibas_(utokenize::TIBAS),
        stat_(utokenize::STATREC),
        log_(utokenize::WRITELOG),
        trace_(utokenize::TRACELINES),
        listVars_(utokenize::LISTVARS) {
    for (int i = 1; i <= maxl_; ++i) lines_.push_back(utokenize::PRG[static_cast<size_t>(i)]);
    for (int i = 1, n = utokenize::varCount(); i <= n; ++i) vars_.push_back(utokenize::VLIST[static_cast<size_t>(i)]);
  }
  ~TokenizerStateGuard() {
    const int used = std::max(utokenize::MAXL, maxl_);
    for (int i = 1; i <= used && i <= utokenize::kMaxLines; ++i)
      utokenize::PRG[static_cast<size_t>(i)] = i <= maxl_ ? lines_[static_cast<size_t>(i - 1)] : utokenize::TLine{};
    utokenize::MAXL = maxl_;
    utokenize::PSIZE = psize_;
    utokenize::TIBAS = tibas_;
    utokenize::STATREC = stat_;
    utokenize::WRITELOG = log_;
    utokenize::TRACELINES = trace_;
    utokenize::LISTVARS = listVars_;
    // Clearing first drops records the measured text added; the saved records return to their
    // 1-based slots, vars_[0] going to VLIST[1].
    utokenize::clearVars();
    for (size_t i = 0; i < vars_.size(); ++i) utokenize::VLIST[i + 1] = vars_[i];
  }
  // A copy would write the same state back a second time when it was destroyed.
  TokenizerStateGuard(const TokenizerStateGuard&) = delete;
  TokenizerStateGuard& operator=(const TokenizerStateGuard&) = delete;

 private:
  int32_t maxl_;
  uint16_t psize_;
  bool tibas_;
  utokenize::TStatRec stat_;
  TLOGPROC log_;
  bool trace_;
  bool listVars_;
  std::vector<utokenize::TVarRef> vars_;  // the records in use, from index 1
  std::vector<utokenize::TLine> lines_;
};

}  // namespace

int32_t tokenizedSize(std::string_view xbText, std::string* error) {
  TokenizerStateGuard guard;
  std::string firstError;
  utokenize::WRITELOG = [&](int32_t level, const std::string& message) {
    if ((level == 0 || level == 1) && firstError.empty()) firstError = message;
  };
  // The log keeps only errors and warnings: neither trace nor list is made.
  utokenize::TRACELINES = false;
  utokenize::LISTVARS = false;
  utokenize::TIBAS = false;
  // The measured text starts from an empty variable list, so the build's records are not added to.
  utokenize::clearVars();
  try {
    utokenize::loadLines(xbText);
    utokenize::CONVERTLINES();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return -1;
  }
  // A logged warning fails the measure just like an error, even when conversion finished.
  if (!firstError.empty()) {
    if (error) *error = firstError;
    return -1;
  }
  // The return value is read here, before the guard's destructor puts the build's PSIZE back.
  return utokenize::PSIZE;
}

}  // namespace screens
