// Listing a PROGRAM file of 2 000 lines, beside tokenizing the same text in
// memory: the two directions should cost about the same.
#include <benchmark/benchmark.h>

#include <string>

#include "lister/lister.h"
#include "tokenizer/utokenize.h"

namespace {

// Statements of the kinds the lister spaces differently, short enough that
// 2 000 lines fit the 32K image.
std::string generateProgram(int lines) {
  // Line numbers run 100, 110, ... and variable names cycle through V0 to V49. i % 8 picks one of
  // eight statement kinds.
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const int nr = 100 + 10 * i;
    const std::string v = "V" + std::to_string(i % 50);
    std::string stmt;
    switch (i % 8) {
      case 0:
        stmt = v + "=" + v + "+1";
        break;
      case 1:
        stmt = "PRINT \"HI\";" + v;
        break;
      case 2:
        // The jump target nr + 20 is two lines ahead, so it exists on every line but the last two.
        stmt = "IF " + v + ">5 THEN " + std::to_string(nr + 20);
        break;
      case 3:
        stmt = "CALL A ! M";
        break;
      case 4:
        // 100 and 110 are always the first two generated line numbers.
        stmt = "ON X GOSUB 100,110";
        break;
      case 5:
        stmt = "DATA 1,\"X\"";
        break;
      case 6:
        stmt = "PRINT A: :B";
        break;
      default:
        stmt = "REM S";
        break;
    }
    text += std::to_string(nr) + " " + stmt + "\n";
  }
  return text;
}

// Clears the tokenizer's shared state before loading, so every call in a timing loop starts from
// the same point.
void tokenizeText(const std::string& text) {
  utokenize::WRITELOG = nullptr;
  utokenize::clearVars();
  utokenize::loadLines(text);
  utokenize::CONVERTLINES();
}

void BM_ListProgramFile(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  // The program is tokenized once, outside the loop, so only the listing is timed.
  tokenizeText(generateProgram(lines));
  utokenize::MEMBASE = "AUTO";
  const std::string file = utokenize::programFileBytes();
  for (auto _ : state) {
    const lister::Listing listing = lister::listProgramFile(file, "bench");
    // DoNotOptimize keeps the listing from being discarded unused.
    benchmark::DoNotOptimize(listing.text.data());
    // A listing with errors measures nothing, so the benchmark stops at the first one.
    if (!listing.errors.empty()) {
      state.SkipWithError(listing.errors[0].c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
  // The image size is reported next to the timing.
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ListProgramFile)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_TokenizeSameText(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string text = generateProgram(lines);
  // Each iteration covers clearing, loading and converting the text.
  for (auto _ : state) tokenizeText(text);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_TokenizeSameText)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

// BENCHMARK_MAIN supplies main, which runs both registered benchmarks.
BENCHMARK_MAIN();
