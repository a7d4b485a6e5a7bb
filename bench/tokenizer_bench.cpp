// A tokenizer run over generated XB programs of 500, 1000 and 2000 lines:
// reading the text, converting every line and writing the PROGRAM, MERGE and
// cross-reference files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/programs.h"
#include "common/fileutil.h"
#include "tokenizer/utokenize.h"

namespace {

namespace fs = std::filesystem;

// Statements short enough that 2000 lines stay inside the 32K image, with
// names, numbers, strings, line references and DATA in the mix.
std::string generateProgram(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const int nr = 100 + 10 * i;
    const std::string v = "V" + std::to_string(i % 50);
    std::string stmt;
    switch (i % 8) {
      case 0: stmt = v + "=" + v + "+1"; break;
      case 1: stmt = "PRINT \"HI\";" + v; break;
      case 2: stmt = "IF " + v + ">5 THEN " + std::to_string(nr + 20); break;
      case 3: stmt = "GOSUB " + std::to_string(100 + 10 * ((i * 7) % lines)); break;
      case 4: stmt = "CALL CLEAR"; break;
      case 5: stmt = "DATA 1,2,\"X\""; break;
      case 6: stmt = "A=1E-5*B"; break;
      default: stmt = "REM STEP"; break;
    }
    text += std::to_string(nr) + " " + stmt + "\n";
  }
  return text;
}

void BM_TokenizeAndWrite(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("tokenizer_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string xb = (dir / "prog.xb").string();
  fileutil::writeFile(xb, generateProgram(lines));
  const std::string prg = (dir / "prog.prg").string(), mrg = (dir / "prog.mrg").string(),
                    vxr = (dir / "prog.vxr").string();
  for (auto _ : state) {
    fs::remove(vxr);  // each run starts without short names
    const int32_t rc = utokenize::TOKENIZE(xb, prg, mrg, vxr, nullptr, "-mem=AUTO ");
    if (rc != 0) {
      state.SkipWithError("TOKENIZE failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["bytes"] = utokenize::PSIZE;
  fs::remove_all(dir);
}

BENCHMARK(BM_TokenizeAndWrite)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The program of the whole-process tokenize benchmark, tokenized into the
// long format with a log attached (as the command line and the window run
// it, although they show nothing beyond level 2).
void BM_TokenizeLongFormat(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("tokenizer_bench_long_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string xb = (dir / "prog.xb").string(), prg = (dir / "prog").string();
  const std::string text = benchprograms::xbProgram(lines);
  fileutil::writeFile(xb, text);
  int32_t shown = 0;
  const TLOGPROC log = [&shown](int32_t level, const std::string&) { shown += level <= 2; };
  for (auto _ : state) {
    if (utokenize::TOKENIZE(xb, prg, "", "", log, "-mem=IV254 ") != 0) {
      state.SkipWithError("TOKENIZE failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
  // A label, not a counter: the CSV report wants one set of counters for all.
  state.SetLabel(std::to_string(lines) + " XB lines of " + std::to_string(text.size()) + " bytes");
  fs::remove_all(dir);
}
BENCHMARK(BM_TokenizeLongFormat)->Arg(560)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
