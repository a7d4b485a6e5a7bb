// Assembling a generated source of 10 000 lines with a listing, and sources
// made of one very long physical line.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "assembler.h"
#include "bench/programs.h"

namespace {

namespace fs = std::filesystem;

void BM_AssembleWithListing(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / "ovra-bench";
  fs::create_directories(dir);
  fs::path source = dir / "bench.a99";
  std::ofstream(source) << benchprograms::asmProgram(10000);
  std::vector<std::string> args = {"-I" + source.string(), "-L", "-S", "-s"};
  for (auto _ : state) {
    std::ostringstream out, err;
    int code = ovra::runOvra(args, (dir / "ovra").string(), out, err);
    if (code != 0) state.SkipWithError("assembly failed");
    benchmark::DoNotOptimize(code);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  fs::remove_all(dir);
}
BENCHMARK(BM_AssembleWithListing)->Unit(benchmark::kMillisecond);

// One physical line of 2 MB, read in pieces of 255 characters: a DATA list,
// and NUL bytes without any line end. Both must take time in proportion to
// their length.
void BM_LongPhysicalLine(benchmark::State& state, std::string text) {
  fs::path dir = fs::temp_directory_path() / "ovra-bench-long";
  fs::create_directories(dir);
  fs::path source = dir / "long.a99";
  std::ofstream(source, std::ios::binary) << text;
  std::vector<std::string> args = {"-I" + source.string(), "-L"};
  for (auto _ : state) {
    std::ostringstream out, err;
    benchmark::DoNotOptimize(ovra::runOvra(args, (dir / "ovra").string(), out, err));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  fs::remove_all(dir);
}

constexpr size_t kLongLine = 2u << 20;

std::string dataLine() {
  std::string s = "       DATA ";
  while (s.size() < kLongLine) s += "1,";
  return s + "1\n";
}

BENCHMARK_CAPTURE(BM_LongPhysicalLine, Data, dataLine())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongPhysicalLine, NulBytes, std::string(kLongLine, '\0'))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
