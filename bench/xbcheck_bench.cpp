// The XB check over generated XB programs of 500, 1000 and 2000 lines; the
// check runs after every translation in a build and after each pause while
// typing, so 2000 lines should take well under 2 ms. Also the editor's whole
// check of a source, translation included.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/programs.h"
#include "chared/uticharset.h"
#include "shell/ucheckstep.h"
#include "xbcheck/xbcheck.h"

namespace {

void BM_CheckXb(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string text = benchprograms::xbProgram(lines);
  size_t messages = 0;
  for (auto _ : state) {
    auto found = xbcheck::check(text);
    messages = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_CheckXb)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The editor's check after a pause in typing, which runs on the window's
// thread: the translation of the whole source into a scratch folder, then the
// check. One fault at the end shows that the translation went through.
void BM_CheckSourceText(benchmark::State& state) {
  const std::string source = benchprograms::sxbProgram(static_cast<int>(state.range(0))) + "PRINT A$+1\n";
  uTICharset::INITCSET();
  size_t findings = 0;
  for (auto _ : state) {
    auto found = ucheckstep::checkSourceText(source, uproject::TProject{}, "");
    findings = found.size();
    benchmark::DoNotOptimize(found);
  }
  if (findings == 0) state.SkipWithError("the generated program does not translate cleanly");
  state.SetLabel(std::to_string(state.range(0)) + " SXB lines");
}
BENCHMARK(BM_CheckSourceText)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
