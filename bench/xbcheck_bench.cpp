// The XB check over generated XB programs of 500, 1000 and 2000 lines; the
// check runs after every translation in a build and after each pause while
// typing, so 2000 lines should take well under 2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/programs.h"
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

}  // namespace

BENCHMARK_MAIN();
