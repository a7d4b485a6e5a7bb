// velmora-cli tokenize: numbered XB text becomes the TI's PROGRAM and MERGE
// files and the variable cross-reference.
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/console_log.h"
#include "cli/file_checks.h"
#include "common/heapreserve.h"
#include "shell/uproject.h"
#include "tokenizer/utokenize.h"

namespace cli {

int tokenizeCommand(const std::vector<std::string>& argv) {
  Args args(argv, {"--program", "--merge", "--xref", "--mem", "-v"}, {"--tibasic"});
  if (args.positional().size() != 1) throw UsageError("tokenize needs exactly one XBFILE");
  std::string memBase = args.value("--mem").value_or("auto");
  if (uproject::shownMemBase(memBase).empty()) {
    throw UsageError("--mem takes auto, IV254, Files(3), Files(2), Files(1) or Files(0), not \"" + memBase +
                     "\"");
  }
  const std::string xbFile = args.positional()[0];
  // A missing XB file is the tokenizer's own failure (return code 10).
  requireInputIfPresent(xbFile);
  // The cross-reference is read and rewritten on purpose; every other output
  // must be a file of its own.
  refuseClobbering({xbFile}, {args.value("--program").value_or(""), args.value("--merge").value_or(""),
                              args.value("--xref").value_or("")});
  // The tokenizer's heap grows with the text: its line records, token bytes
  // and the program image (see common/heapreserve.h).
  heapreserve::reserve(heapreserve::forInput(xbFile, 32 << 10, 5));
  ConsoleLog log(args.number("-v", 2));
  utokenize::setLogVerbosity(log.verbosity());
  int32_t rc = utokenize::TOKENIZE(xbFile, args.value("--program").value_or(""),
                                   args.value("--merge").value_or(""), args.value("--xref").value_or(""),
                                   log.proc(), uproject::tokenizerOptions(memBase, args.flag("--tibasic")));
  if (rc != 0 || log.errors() > 0) {
    std::cerr << "Return code " << rc << "\n";
    return kExitErrors;
  }
  return kExitOk;
}

}  // namespace cli
