// Assembling a generated source of 10 000 lines with a listing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "assembler.h"

namespace {

namespace fs = std::filesystem;

// A program of many small routines: instructions of every format, data,
// text, forward and backward jumps, comments and external references.
std::string generateSource(int lines) {
  std::ostringstream s;
  s << "       IDT  'BENCH'\n       DEF  MAIN\n       REF  VSBW\n";
  int n = 3;
  // One label per routine keeps the symbols well below the table's 2000.
  for (int i = 0; n < lines - 1; ++i) {
    s << "* routine " << i << "\n";
    s << "R" << i << "     LI   1,>" << std::hex << (i & 0xFFFF) << std::dec << "\n";
    s << "       MOV  *1+,@R" << i << "(2)\n";
    s << "       A    @R" << i << ",3\n";
    s << "       SLA  4,2\n";
    s << "       BLWP @VSBW\n";
    s << "       JNE  R" << i << "\n";
    s << "       JMP  $+12\n";
    s << "       DATA 1,2,R" << i << ",$\n";
    s << "       TEXT 'ROUTINE'\n";
    s << "       BYTE 1,2,3\n";
    s << "       RT\n";
    n += 12;
  }
  s << "MAIN   END  MAIN\n";
  return s.str();
}

void BM_AssembleWithListing(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / "ovra-bench";
  fs::create_directories(dir);
  fs::path source = dir / "bench.a99";
  std::ofstream(source) << generateSource(10000);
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

}  // namespace

BENCHMARK_MAIN();
