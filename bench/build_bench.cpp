// Cost of translating SXB and of a whole project build as programs grow:
// a program of N lines with blocks, CASE, loops and library calls.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "chared/uticharset.h"
#include "common/fileutil.h"
#include "shell/ubuild.h"
#include "bench/programs.h"
#include "translator/usxb2xb.h"

namespace fs = std::filesystem;

namespace {

using benchprograms::sxbProgram;

// A benchmark of a program that does not translate cleanly measures nothing.
struct ErrorCount {
  int errors = 0;
  TLOGPROC proc() {
    return [this](int32_t level, const std::string& message) {
      errors += level == 0 || ulog::isErrorMessage(message);
    };
  }
};

struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

void BM_Translate(benchmark::State& state) {
  Scratch scratch;
  fileutil::writeFile(scratch.path("p.sxb"), sxbProgram(static_cast<int>(state.range(0))));
  uTICharset::INITCSET();
  ErrorCount count;
  for (auto _ : state) {
    usxb2xb::SXBTOXB(scratch.path("p.sxb"), scratch.path("p.xb"), 100, 10, 20000, 30000, count.proc(), "", "",
                     "");
  }
  if (count.errors) state.SkipWithError("the generated program does not translate cleanly");
  state.SetLabel(std::to_string(state.range(0)) + " SXB lines");
}
BENCHMARK(BM_Translate)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// One logical line made of `lines` physical lines that each end in "::":
// joining them must cost time in proportion to the joined length, so 8000
// lines take about 8 times as long as 1000.
void BM_TranslateContinuations(benchmark::State& state) {
  Scratch scratch;
  std::string source;
  for (int64_t i = 1; i < state.range(0); ++i) source += "A=1::\n";
  fileutil::writeFile(scratch.path("c.sxb"), source + "B=2\n");
  uTICharset::INITCSET();
  ErrorCount count;
  for (auto _ : state) {
    usxb2xb::SXBTOXB(scratch.path("c.sxb"), scratch.path("c.xb"), 100, 10, 20000, 30000, count.proc(), "", "",
                     "");
  }
  if (count.errors) state.SkipWithError("the continuation lines do not translate cleanly");
  state.SetLabel(std::to_string(state.range(0)) + " lines joined by ::");
}
BENCHMARK(BM_TranslateContinuations)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_WholeBuild(benchmark::State& state) {
  Scratch scratch;
  fileutil::writeFile(scratch.path("p.sxb"), sxbProgram(static_cast<int>(state.range(0))));
  uTICharset::INITCSET();
  ulog::LogWriter log([](int32_t, const std::string&) {}, 0);
  for (auto _ : state) {
    ubuild::BuildContext ctx;
    ctx.sxbFile = scratch.path("p.sxb");
    ctx.projectFile = scratch.path("p.xbp");
    ctx.project = uproject::loadProject(ctx.projectFile, ctx.sxbFile);
    ctx.project.Standard = false;
    ctx.log = &log;
    ubuild::MenuBuildClick(ctx);
    if (log.errors()) state.SkipWithError("the generated program does not build cleanly");
  }
  state.SetLabel(std::to_string(state.range(0)) + " SXB lines");
}
BENCHMARK(BM_WholeBuild)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
