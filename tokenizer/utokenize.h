// The XB tokenizer: one run turns a numbered XB text file into the TI's
// PROGRAM (or long) and MERGE files behind TIFILES headers, and keeps the
// variable cross-reference. Everything of the module is reachable from here.
#pragma once

#include <cstdint>
#include <string>

#include "common/logproc.h"
#include "tokenizer/keywords.h"
#include "tokenizer/linetokenizer.h"
#include "tokenizer/mergewriter.h"
#include "tokenizer/programwriter.h"
#include "tokenizer/varxref.h"

namespace utokenize {

// Runs the whole tool chain step. Empty PROGRAM or MERGE names skip that
// file; an empty cross-reference name skips reading and writing it.
// Options, blank-separated and case-insensitive: "-mem=<base>" (AUTO, IV254,
// FILES(0)..FILES(3)) and "-TiBas". Returns 0, or the code of the first
// failing step: 10/11 XB text, 13/14 cross-reference read, 20 conversion,
// 21 the conversion logged errors (no file is written, so the files of the
// last good build stay), 30 MERGE, 40 PROGRAM, 50 cross-reference write.
// The highest log level the caller shows (0..5). Below 5 the per-line trace
// is not built, which halves the work of a run, and below 3 neither is the
// variable list; the default builds both.
void setLogVerbosity(int32_t verbosity);

int32_t TOKENIZE(const std::string& xbFile, const std::string& programFile, const std::string& mergeFile,
                 const std::string& xrefFile, TLOGPROC log, const std::string& options);

}  // namespace utokenize
