// Whole processes: velmora-cli and ovra started as a Makefile starts them,
// against /bin/true as the floor of starting any program. Each benchmark
// reports the median over repetitions of the child's wall-clock time (the
// benchmark's time) and of its CPU time, user plus system ("child_cpu_ms").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/programs.h"
#include "common/fileutil.h"

// The child processes get this process's environment through `posix_spawn`, so variables set for
// the benchmark reach the tools too.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The directory comes from the `VELMORA_BIN_DIR` macro given at compile time; `velmora-cli` and
// `ovra` are started from it.
const std::string kBin = VELMORA_BIN_DIR;

// The folder name carries this process's pid, so benchmark processes running side by side do not
// share input files. The folder is created when the object is built and removed with all its files
// when it is destroyed, so a `Scratch` must outlive every `measure` call that uses its paths.
struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("velmora_process_bench_" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

using benchprograms::sxbProgram;
using benchprograms::asmProgram;
using benchprograms::xbProgram;

// `status` stays -1 when the spawn fails, when `wait4` fails, or when the child does not exit
// normally (for example when a signal kills it); `measure` then treats the run as failed for any
// expected status of 0 or more.
struct Run {
  double wallSeconds = 0, cpuSeconds = 0;
  int status = -1;
};

// Starts the program with its output thrown away and waits for it.
Run runProcess(const std::vector<std::string>& argv) {
  // The pointers point into the caller's strings, so `argv` must stay alive until `posix_spawn`
  // returns. The cast is needed only because `posix_spawn` takes non-const `char*`.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // All three standard streams of the child go to /dev/null, so the time taken to write to a
  // terminal or pipe is not part of the figure.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  // The clock starts before the spawn, so the wall time includes fork/exec and the loader's
  // start-up as well as the program's own work.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  // `posix_spawn` does not search PATH, so `args[0]` must be a usable path, as "/bin/true" and the
  // `kBin` paths are.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    // `wait4` returns the resource usage of this one child. For example, ru_utime {0 s, 12000 us}
    // and ru_stime {0 s, 3000 us} give 0 + 15000 * 1e-6 = 0.015 s of CPU.
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
  }
  // The clock stops after the child has been reaped, so process teardown is counted as well.
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// Each iteration is one whole process. Its wall time becomes the iteration time, which works
// because the benchmarks are registered with `UseManualTime`, and its CPU time is added to a
// running sum.
void measure(benchmark::State& state, const std::vector<std::string>& argv, int expectedStatus,
             const std::string& label) {
  double cpu = 0;
  for (auto _ : state) {
    Run run = runProcess(argv);
    if (run.status != expectedStatus) {
      // After `SkipWithError` the loop must be left at once; the remaining iterations are not run
      // and no counter is set.
      state.SkipWithError(("exit status " + std::to_string(run.status) + " of " + argv[0]).c_str());
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    cpu += run.cpuSeconds;
  }
  // This is the mean CPU time per run in milliseconds: 0.15 s over 10 iterations gives 15 ms. The
  // median over repetitions comes from the aggregate report.
  state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
  state.SetLabel(label);
}

void BM_ProcessTrue(benchmark::State& state) {
  measure(state, {"/bin/true"}, 0, "the floor");
}

void BM_ProcessHelp(benchmark::State& state) {
  measure(state, {kBin + "/velmora-cli", "--help"}, 0, "usage text");
}

void BM_ProcessTokenizeLong(benchmark::State& state) {
  // The scratch folder is declared in the benchmark function, so the input file exists for every
  // iteration and is removed once the benchmark ends.
  Scratch scratch;
  const std::string xb = xbProgram(560);
  fileutil::writeFile(scratch.path("p.xb"), xb);
  // The label's KB figure uses integer division: a 22,000-byte program shows as 21 KB.
  measure(state,
          {kBin + "/velmora-cli", "tokenize", scratch.path("p.xb"), "--program", scratch.path("p"), "--mem",
           "IV254", "-v", "0"},
          0, "560 XB lines of " + std::to_string(xb.size() / 1024) + " KB in the long format");
}

void BM_ProcessBuild(benchmark::State& state) {
  Scratch scratch;
  fileutil::writeFile(scratch.path("p.sxb"), sxbProgram(2000));
  measure(state, {kBin + "/velmora-cli", "build", scratch.path("p.sxb"), "-v", "0"}, 0, "2000 SXB lines");
}

void BM_ProcessOvra(benchmark::State& state) {
  Scratch scratch;
  fileutil::writeFile(scratch.path("p.a99"), asmProgram(10000));
  measure(state, {kBin + "/ovra", "-I" + scratch.path("p.a99"), "-L", "-S", "-s"}, 0,
          "10000 lines with listing");
}

// A fixed number of runs per repetition keeps the whole program short; the
// median of the repetitions is what run.sh shows.
#define PROCESS_BENCHMARK(fn)                                                                       \
  BENCHMARK(fn)->UseManualTime()->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true)->Unit( \
      benchmark::kMillisecond)
// Each benchmark makes 9 repetitions of 10 runs, and only the aggregates over the repetitions are
// reported, in milliseconds.
PROCESS_BENCHMARK(BM_ProcessTrue);
PROCESS_BENCHMARK(BM_ProcessHelp);
PROCESS_BENCHMARK(BM_ProcessTokenizeLong);
PROCESS_BENCHMARK(BM_ProcessBuild);
PROCESS_BENCHMARK(BM_ProcessOvra);

}  // namespace

BENCHMARK_MAIN();
