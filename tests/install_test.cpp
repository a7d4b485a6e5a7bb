// "cmake --install" into a temporary prefix, then the installed velmora-cli
// builds the installed demo: the programs find their libraries under
// PREFIX/share/velmora, and the desktop files land where desktops look.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

using Install = ScratchTest;

TEST_F(Install, InstalledCliBuildsTheInstalledDemo) {
  const fs::path prefix = dir_ / "prefix";
  const std::string install = shellQuote(VELMORA_CMAKE_COMMAND) + " --install " +
                              shellQuote(VELMORA_BUILD_DIR) + " --prefix " + shellQuote(prefix.string()) +
                              " >" + shellQuote(path("install.log")) + " 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << fileutil::readFile(path("install.log")).value_or("");

  for (const char* file :
       {"bin/velmora", "bin/velmora-cli", "bin/ovra", "share/velmora/lib/StdLib.xblib",
        "share/velmora/lib/FastScreen.xbpkg", "share/velmora/examples/demo/demo.sxb",
        "share/velmora/examples/demo/demo.cset", "share/velmora/examples/demo/demo.scr",
        "share/velmora/examples/asm/demo.a99",
        "share/velmora/examples/asmdemo/asmdemo.xbp", "share/velmora/examples/asmdemo/asmcode.a99",
        "share/applications/velmora.desktop", "share/icons/hicolor/scalable/apps/velmora.svg",
        "share/mime/packages/velmora.xml", "share/man/man1/velmora-cli.1", "share/man/man1/ovra.1",
        "share/doc/velmora/manual.md"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_FALSE(fs::exists(prefix / "bin" / "lib")) << "the libraries belong under share/velmora";

  // The desktop entry opens every file type the MIME description declares.
  const std::string desktop =
      fileutil::readFile((prefix / "share/applications/velmora.desktop").string()).value_or("");
  const std::string mime =
      fileutil::readFile((prefix / "share/mime/packages/velmora.xml").string()).value_or("");
  EXPECT_NE(desktop.find("Exec=velmora %f\n"), std::string::npos);
  for (const char* type : {"text/x-sxb", "application/x-velmora-project", "text/x-velmora-library",
                           "text/x-velmora-package", "text/x-velmora-charset"}) {
    EXPECT_NE(desktop.find(std::string(type) + ";"), std::string::npos) << type;
    EXPECT_NE(mime.find("type=\"" + std::string(type) + "\""), std::string::npos) << type;
  }
  for (const char* glob : {"*.sxb", "*.xbp", "*.xblib", "*.xbpkg", "*.cset"})
    EXPECT_NE(mime.find("pattern=\"" + std::string(glob) + "\""), std::string::npos) << glob;

  // The demo calls routines of the standard library: a build without it
  // logs errors and fails.
  const fs::path demo = prefix / "share/velmora/examples/demo/demo.sxb";
  const std::string cli = (prefix / "bin" / "velmora-cli").string();
  const std::string build = "cd / && " + shellQuote(cli) + " build " + shellQuote(demo.string()) + " -v 0 >" +
                            shellQuote(path("build.log")) + " 2>&1";
  const int status = std::system(build.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << fileutil::readFile(path("build.log")).value_or("");
  const std::string program = fileutil::readFile((demo.parent_path() / "demo").string()).value_or("");
  ASSERT_GT(program.size(), 128u);
  EXPECT_EQ(program.substr(0, 8), std::string("\x07TIFILES", 8));
  const std::string xb = fileutil::readFile((demo.parent_path() / "demo.xb").string()).value_or("");
  EXPECT_NE(xb.find(" SUB "), std::string::npos) << "library routines copied in:\n" << xb;
}

// ---- The set-up scripts on a machine that lacks packages -------------------
// install-deps.sh, run.sh and test.sh run with a PATH that holds only stub
// programs (dpkg-query, apt-get, sudo, id, cmake, ninja, ctest) and the few
// real tools the scripts need. The stubs write their arguments to a record.

namespace {

using Lines = std::vector<std::string>;

std::string lastLine(const std::string& text) {
  const Lines lines = strutil::splitLines(text);
  return lines.empty() ? std::string() : lines.back();
}

std::string joinWords(const Lines& words) { return strutil::join(words, " "); }

}  // namespace

class SetupScripts : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    fs::create_directories(stubs());
    // The real programs the scripts and stubs use; nothing else is on PATH.
    for (const char* tool : {"bash", "env", "dirname", "realpath", "stat", "nproc", "mkdir"}) {
      const std::string found = which(tool);
      ASSERT_FALSE(found.empty()) << tool;
      fs::create_symlink(found, stubs() / tool);
    }
  }

  fs::path stubs() const { return dir_ / "stubs"; }
  std::string record() const { return path("calls"); }

  // The real program of that name on this machine's PATH.
  static std::string which(const std::string& name) {
    for (const std::string& folder : strutil::split(std::getenv("PATH") ? std::getenv("PATH") : "", ':')) {
      const fs::path candidate = fs::path(folder) / name;
      if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
  }

  // A bash script that records "NAME ARGS" and then runs `body`.
  void stub(const fs::path& where, const std::string& body) const {
    fs::create_directories(where.parent_path());
    const std::string text = "#!/usr/bin/env bash\necho \"" + where.filename().string() + " $*\" >>" +
                             shellQuote(record()) + "\n" + body + "\n";
    ASSERT_TRUE(fileutil::writeFile(where.string(), text));
    fs::permissions(where, fs::perms::owner_all);
  }

  // The calls the stubs recorded, one a line.
  Lines calls() const { return strutil::splitLines(fileutil::readFile(record()).value_or("")); }

  // Runs `script` with `args` and only the stubs on PATH.
  ProcessResult run(const std::string& script, const std::string& args = "") const {
    const std::string command = "/usr/bin/env -i PATH=" + shellQuote(stubs().string()) + " HOME=" +
                                shellQuote(dir_.string()) + " " + shellQuote(script) + " " + args + " >" +
                                shellQuote(path("out")) + " 2>" + shellQuote(path("err")) + " </dev/null";
    const int raw = std::system(command.c_str());
    ProcessResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = fileutil::readFile(path("out")).value_or("");
    r.err = fileutil::readFile(path("err")).value_or("");
    return r;
  }
};

namespace {

// What a stub dpkg-query answers: installed packages, packages removed with
// their configuration kept, and "no packages found" with status 1 for the rest.
std::string dpkgQueryBody(const Lines& installed, const Lines& configOnly) {
  std::string body = "status=0\nfor p in \"$@\"; do\n  case \"$p\" in\n    -*) ;;\n";
  for (const auto& p : installed) body += "    " + p + ") echo \"$p install ok installed\" ;;\n";
  for (const auto& p : configOnly) body += "    " + p + ") echo \"$p deinstall ok config-files\" ;;\n";
  body +=
      "    *) echo \"dpkg-query: no packages found matching $p\" >&2; status=1 ;;\n  esac\ndone\nexit $status";
  return body;
}

const std::string kInstallFlags = "install -y -qq --no-install-recommends ";

}  // namespace

// The package lists come from the script itself: with nothing installed, it
// asks apt for all of them.
TEST_F(SetupScripts, InstallDepsAsksAptForExactlyTheMissingPackages) {
  const std::string script = sourceDir() + "/scripts/install-deps.sh";
  for (const std::string option : {"", "--fuzz"}) {
    SCOPED_TRACE("option '" + option + "'");
    auto apt = [&](const std::string& failStep) {
      stub(stubs() / "apt-get", failStep.empty() ? "exit 0"
                                                 : "[ \"$1\" = " + failStep +
                                                       " ] && { echo 'E: Unable to fetch' >&2; exit 100; }\nexit 0");
    };
    auto root = [&](bool isRoot, bool hasSudo) {
      stub(stubs() / "id", isRoot ? "echo 0" : "echo 1000");
      fs::remove(stubs() / "sudo");
      if (hasSudo) stub(stubs() / "sudo", "exec \"$@\"");
    };
    auto installCall = [&](const Lines& c) {
      for (const auto& line : c)
        if (line.find("apt-get " + kInstallFlags) == 0) return line.substr(8 + kInstallFlags.size());
      return std::string();
    };

    // Nothing installed: every package, through sudo for a user.
    fs::remove(record());
    stub(stubs() / "dpkg-query", dpkgQueryBody({}, {}));
    apt("");
    root(false, true);
    ProcessResult r = run(script, option);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string all = installCall(calls());
    const Lines packages = strutil::split(all, ' ');
    ASSERT_GE(packages.size(), 10u) << all;
    for (const char* needed : {"cmake", "ninja-build", "qt6-base-dev", "libqscintilla2-qt6-dev", "libgtest-dev"})
      EXPECT_NE(std::find(packages.begin(), packages.end(), needed), packages.end()) << needed;
    EXPECT_EQ(std::find(packages.begin(), packages.end(), "clang") != packages.end(), option == "--fuzz");
    Lines made = calls();
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(strutil::startsWith(made.front(), "dpkg-query -W ")) << made.front();
    made.erase(made.begin());
    EXPECT_EQ(made, (Lines{"id -u", "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq",
                              "apt-get update -qq", "sudo env DEBIAN_FRONTEND=noninteractive apt-get " +
                              kInstallFlags + all, "apt-get " + kInstallFlags + all}));
    EXPECT_EQ(r.out, "Installing: " + all + "\nInstalled: " + all + "\n");
    EXPECT_EQ(r.err, "");

    // Some installed (every other one, and one removed with its configuration
    // kept, which counts as missing): exactly the others.
    Lines have, lack;
    for (size_t i = 0; i < packages.size(); ++i) (i % 2 ? have : lack).push_back(packages[i]);
    const std::string removed = have.back();
    have.pop_back();
    lack.push_back(removed);
    Lines expected;
    for (const auto& p : packages)
      if (std::find(lack.begin(), lack.end(), p) != lack.end()) expected.push_back(p);

    struct Case {
      const char* what;
      Lines installed;
      bool isRoot, hasSudo;
      std::string aptFails;  // the apt-get step that fails, or ""
      int status;
      std::string out, errLast;
      std::string installs;  // the packages apt-get install is asked for
    };
    const std::string some = joinWords(expected);
    const Case cases[] = {
        {"some installed, as root", have, true, false, "", 0,
         "Installing: " + some + "\nInstalled: " + some + "\n", "", some},
        {"all installed", packages, false, false, "", 0, "", "", ""},
        {"update fails", have, true, false, "update", 1, "Installing: " + some + "\n",
         "install-deps.sh: apt-get update failed (exit 100)", ""},
        {"install fails", have, false, true, "install", 1, "Installing: " + some + "\n",
         "install-deps.sh: apt-get install failed (exit 100): " + some, some},
        {"not root, no sudo", {}, false, false, "", 1, "Installing: " + all + "\n",
         "install-deps.sh: need root or sudo to install: " + all, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      fs::remove(record());
      stub(stubs() / "dpkg-query", dpkgQueryBody(c.installed, {removed}));
      apt(c.aptFails);
      root(c.isRoot, c.hasSudo);
      r = run(script, option);
      EXPECT_EQ(r.status, c.status) << r.out << r.err;
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(lastLine(r.err), c.errLast) << r.err;
      EXPECT_EQ(installCall(calls()), c.installs);
      // Through sudo exactly when not root.
      const Lines made = calls();
      auto count = [&](const char* prefix) {
        return std::count_if(made.begin(), made.end(), [&](const std::string& l) { return strutil::startsWith(l, prefix); });
      };
      EXPECT_EQ(count("sudo "), !c.isRoot && c.hasSudo ? count("apt-get ") : 0);
    }
  }

  // Not a Debian system: no dpkg-query.
  fs::remove(stubs() / "dpkg-query");
  const ProcessResult r = run(script);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lastLine(r.err),
            "install-deps.sh: checking the installed packages failed: dpkg-query not found (a Debian system is "
            "needed)");
}

// run.sh and test.sh, copied beside a stub install-deps.sh: whatever step
// fails, the last line on standard error names it.
TEST_F(SetupScripts, RunAndTestNameTheStepThatFailed) {
  struct Case {
    const char* script;
    std::string fails;  // the stub that fails, or ""
    int status;
    std::string errLast;
  };
  const Case cases[] = {
      {"test.sh", "", 0, ""},
      {"test.sh", "install-deps.sh", 1, "test.sh: install failed (exit 1)"},
      {"test.sh", "configure", 1, "test.sh: configure failed (exit 1)"},
      {"test.sh", "build", 1, "test.sh: build failed (exit 1)"},
      {"test.sh", "ctest", 8, "test.sh: tests failed (exit 8)"},
      {"run.sh", "", 0, ""},
      {"run.sh", "install-deps.sh", 1, "run.sh: install failed (exit 1)"},
      {"run.sh", "configure", 1, "run.sh: configure failed (exit 1)"},
      {"run.sh", "ninja", 1,
       "run.sh: build failed. If a package is missing, ./scripts/install-deps.sh installs it."},
      {"run.sh", "velmora-cli", 1, "run.sh: velmora-cli build of " + (dir_ / "examples/demo/demo.sxb").string() +
                                       " failed (exit 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " with " + (c.fails.empty() ? "nothing" : c.fails) + " failing");
    fs::remove_all(dir_ / "build-release");
    fs::remove(record());
    fs::copy_file(fs::path(sourceDir()) / c.script, dir_ / c.script, fs::copy_options::overwrite_existing);
    fs::permissions(dir_ / c.script, fs::perms::owner_all);
    auto fails = [&](const std::string& name, int status = 1) {
      return c.fails == name ? "exit " + std::to_string(status) : std::string("exit 0");
    };
    stub(dir_ / "scripts/install-deps.sh", fails("install-deps.sh"));
    // cmake configures (and writes the build file ninja needs) or builds.
    stub(stubs() / "cmake",
         "if [ \"$1\" = --build ]; then " + fails("build") + "; fi\n" + "[ \"" + c.fails +
             "\" = configure ] && exit 1\n"
             "while [ $# -gt 0 ]; do [ \"$1\" = -B ] && mkdir -p \"$2\" && : >\"$2/build.ninja\"; shift; done\n"
             "exit 0");
    stub(stubs() / "ninja", fails("ninja"));
    stub(stubs() / "ctest", fails("ctest", 8));
    stub(dir_ / "build-release/bin/velmora-cli", fails("velmora-cli"));
    const ProcessResult r = run(path(c.script));
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(lastLine(r.err), c.errLast) << r.err;
    if (c.fails != "install-deps.sh")
      EXPECT_EQ(calls().front(), "install-deps.sh ") << "the packages are checked first";
  }
}
