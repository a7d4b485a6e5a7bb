// The window as a user waits for it.
// - WindowStartup: `velmora demo.sxb` as a whole process, from before exec
//   to the first expose of its main window (the program's start-up probe
//   prints that moment and ends). On the display of DISPLAY when one is set
//   (Xvfb with a window manager is closest to a desktop), else offscreen.
// - The rest run in this process on the offscreen platform: Build Project of
//   the demo and of a 2000-line project (log and tabs updated included),
//   opening a 20000-line source, and one keystroke in a 5000-line source
//   with everything that runs before the event loop is idle again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <Qsci/qsciscintilla.h>

#include "bench/programs.h"
#include "shell/window/uapp.h"
#include "shell/window/udialogs.h"
#include "shell/window/umain.h"
#include "shell/window/ustartupprobe.h"

extern char** environ;

namespace {

const QString kSourceDir = VELMORA_SOURCE_DIR;
const std::string kBin = VELMORA_BIN_DIR;

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start of the program; the seconds from before exec to its first
// expose, or a negative number when it did not report one.
double startOnce(const std::string& source, const std::string& platform) {
  int out[2];
  if (pipe(out) != 0) return -1;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(entry);
  }
  env.push_back(std::string(ustartupprobe::kVariable) + "=1");
  env.push_back("QT_QPA_PLATFORM=" + platform);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = kBin + "/velmora";
  std::vector<char*> argv{program.data(), const_cast<char*>(source.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const long long start = monotonicNs();
  pid_t pid;
  const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (!started) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const long long exposed = std::atoll(text.c_str());
  return exposed > start ? static_cast<double>(exposed - start) * 1e-9 : -1;
}

void BM_WindowStartup(benchmark::State& state) {
  QTemporaryDir dir;
  const QString source = dir.path() + "/demo.sxb";
  QFile::copy(kSourceDir + "/examples/demo/demo.sxb", source);
  QFile::copy(kSourceDir + "/examples/demo/demo.cset", dir.path() + "/demo.cset");
  const std::string platform = std::getenv("DISPLAY") ? "xcb" : "offscreen";
  for (auto _ : state) {
    const double seconds = startOnce(source.toStdString(), platform);
    if (seconds < 0) {
      state.SkipWithError("velmora reported no first expose");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.SetLabel("demo.sxb, exec to first expose, " + platform);
}
BENCHMARK(BM_WindowStartup)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// A window as the program creates it, with its settings in a scratch folder
// and every box answered by the scripted dialog layer.
class Window {
 public:
  Window() {
    udialogs::setScripted(true);
    createForms(dir_.path() + "/velmora.ini", {}, QString::fromStdString(kBin));
    Form1->show();
    QTest::qWaitForWindowExposed(Form1);
  }
  ~Window() {
    Form1->SynEdit1->setModified(false);
    destroyForms();
  }
  QString write(const QString& name, const std::string& text) const {
    QFile f(dir_.path() + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(text.data(), static_cast<qint64>(text.size()));
    return f.fileName();
  }
  QString copyDemo() const {
    QFile::copy(kSourceDir + "/examples/demo/demo.cset", dir_.path() + "/demo.cset");
    const QString source = dir_.path() + "/demo.sxb";
    QFile::copy(kSourceDir + "/examples/demo/demo.sxb", source);
    return source;
  }

 private:
  QTemporaryDir dir_;
};

void settle() {
  QCoreApplication::processEvents();
}

void buildProject(benchmark::State& state, const QString& source, const std::string& label) {
  Form1->LOADFILE(source);
  settle();
  for (auto _ : state) {
    Form1->MenuBuildClick();
    settle();
  }
  state.SetLabel(label);
}

void BM_WindowBuildDemo(benchmark::State& state) {
  Window window;
  buildProject(state, window.copyDemo(), "the demo project");
}
BENCHMARK(BM_WindowBuildDemo)->Unit(benchmark::kMillisecond);

void BM_WindowBuild2000(benchmark::State& state) {
  Window window;
  buildProject(state, window.write("p.sxb", benchprograms::sxbProgram(2000)), "2000 SXB lines");
}
BENCHMARK(BM_WindowBuild2000)->Unit(benchmark::kMillisecond);

void BM_WindowOpen20000(benchmark::State& state) {
  Window window;
  const QString source = window.write("big.sxb", benchprograms::sxbProgram(20000));
  for (auto _ : state) {
    Form1->LOADFILE(source);
    settle();
    state.PauseTiming();
    Form1->SynEdit1->setModified(false);
    state.ResumeTiming();
  }
  state.SetLabel("20000 SXB lines");
}
BENCHMARK(BM_WindowOpen20000)->Unit(benchmark::kMillisecond);

void BM_WindowKeystroke5000(benchmark::State& state) {
  Window window;
  Form1->LOADFILE(window.write("p.sxb", benchprograms::sxbProgram(5000)));
  settle();
  Form1->SynEdit1->setCursorPosition(2500, 0);
  for (auto _ : state) {
    QTest::keyClick(Form1->SynEdit1, Qt::Key_A);
    settle();
  }
  state.SetLabel("5000 SXB lines, typing at line 2500");
}
BENCHMARK(BM_WindowKeystroke5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Only the start-up benchmark runs a display of its own; this process
  // drives its window offscreen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TVelmoraApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
