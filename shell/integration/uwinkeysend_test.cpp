/*
 * Tests the keystroke parser without X, checks that every public operation fails quietly when no
 * display can be opened, and exercises window search and typing against a private Xvfb server. The
 * suite fixture starts that server once and points DISPLAY at it, so the code under test, which
 * opens its own connections, reaches the same server as the test's connection. Each test then
 * creates two mapped windows and reads back the key presses each received. When Xvfb cannot be
 * started, the server tests are skipped rather than failed.
 */
#include "shell/integration/uwinkeysend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

// Xlib defines macros such as None and Bool that clash with names in the
// test framework, so it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using namespace uwinkeysend;

namespace {

// ---- keystroke lines without X ------------------------------------------------------

KeyAction ch(char c) {
  return KeyAction{KeyKind::Char, static_cast<unsigned char>(c)};
}
KeyAction key(KeyKind k) {
  return KeyAction{k};
}
// Takes milliseconds, so :WAIT4. is written wait(1000).
KeyAction wait(int ms) {
  return KeyAction{KeyKind::Wait, 0, ms};
}

TEST(KeyLine, TokensAndPlainCharacters) {
  struct Case {
    std::string line;
    std::vector<KeyAction> actions;
  };
  // A ':' that starts no complete token stays a Char, and the scan goes on right after it.
  const Case cases[] = {
      {"", {}},
      {"N :RET.", {ch('N'), ch(' '), key(KeyKind::Return)}},
      {":S+:OEM7.:S-", {key(KeyKind::ShiftDown), key(KeyKind::Oem7), key(KeyKind::ShiftUp)}},
      {":WAIT4.:F3.", {wait(1000), key(KeyKind::F3)}},
      {":wait12.:ret.", {wait(3000), key(KeyKind::Return)}},
      // Unknown or incomplete tokens are text.
      {":RET", {ch(':'), ch('R'), ch('E'), ch('T')}},
      {":WAIT.", {ch(':'), ch('W'), ch('A'), ch('I'), ch('T'), ch('.')}},
      {":WAIT1234.",
       {ch(':'), ch('W'), ch('A'), ch('I'), ch('T'), ch('1'), ch('2'), ch('3'), ch('4'), ch('.')}},
      {"::F3.", {ch(':'), key(KeyKind::F3)}},
      {":X.", {ch(':'), ch('X'), ch('.')}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseKeyLine(c.line), c.actions) << "line [" << c.line << "]";
}

// ---- without a display -----------------------------------------------------------------

// Points DISPLAY somewhere for the lifetime of the object.
class DisplayVariable {
 public:
  // Remembers the current DISPLAY and then sets or removes it; the destructor restores the earlier
  // state, removing the variable when none was set.
  explicit DisplayVariable(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    if (value) {
      setenv("DISPLAY", value->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  ~DisplayVariable() {
    if (old_) {
      setenv("DISPLAY", old_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(NoDisplay, NothingIsFoundAndNothingSent) {
  // The test expects both an unset DISPLAY and the bare ":" to give no connection, so every call
  // must return 0 or false.
  for (const auto& value : {std::optional<std::string>{}, std::optional<std::string>{":"}}) {
    DisplayVariable display(value);
    EXPECT_FALSE(keySendingAvailable());
    // All kinds 0–3 are tried, including kind 1, which ignores the identifier.
    for (int kind = 0; kind <= 3; ++kind) EXPECT_EQ(GETWINDOWHANDLE(kind, "TIWndClass"), 0u);
    // A made-up handle: SENDKEYS must fail at the connection before it uses the handle.
    EXPECT_FALSE(SENDKEYS(0x400001, "OLD DSK4.GAME :RET."));
  }
}

// ---- against a virtual X server --------------------------------------------------------

// An Xvfb of our own on a display number it picks itself.
class VirtualServer {
 public:
  // The child runs Xvfb with -displayfd set to the pipe's write end and its standard streams sent
  // to /dev/null; the parent reads the display number from the read end. name_ stays empty when
  // pipe, fork or the server fails.
  VirtualServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server left behind if the test dies
      close(fds[0]);
      int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      // Reached only when exec fails; _exit leaves the parent's exit handlers and stdio buffers
      // alone.
      _exit(127);
    }
    // The parent drops its copy of the write end, so the read below sees end of file once the
    // child has closed the pipe or died, instead of blocking forever.
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return;
    }
    // Xvfb writes the display number once it accepts connections; it closes
    // the pipe without a number when it fails.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // A number "1" gives the name ":1".
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualServer() {
    if (pid_ > 0) {
      // waitpid after SIGTERM reaps the child so that no zombie is left.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A plain top-level window that reports the keys it receives.
class TestWindow {
 public:
  // Without a window manager the window itself carries no WM_STATE, so clientWindow falls back to
  // it. Waiting for MapNotify makes sure the window is viewable before any search.
  TestWindow(Display* d, const std::string& title, const std::string& instance, const std::string& cls)
      : d_(d) {
    id_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(d, id_, title.c_str());
    XClassHint hint{const_cast<char*>(instance.c_str()), const_cast<char*>(cls.c_str())};
    XSetClassHint(d, id_, &hint);
    XSelectInput(d, id_, KeyPressMask | StructureNotifyMask);
    XMapWindow(d, id_);
    XEvent ev;
    do XWindowEvent(d, id_, StructureNotifyMask, &ev);
    while (ev.type != MapNotify);
  }
  ~TestWindow() {
    if (id_) destroy();
  }
  void destroy() {
    XDestroyWindow(d_, id_);
    XSync(d_, False);
    id_ = 0;
  }
  Window id() const { return id_; }

  // The text of the key presses that arrived since the last call; keys
  // without text show as <name>, Shift as nothing.
  std::string received() {
    // XSync first, so every event the server has generated so far is queued. XCheckWindowEvent
    // then drains only this window's key presses, without blocking.
    XSync(d_, False);
    std::string text;
    XEvent ev;
    while (XCheckWindowEvent(d_, id_, KeyPressMask, &ev)) {
      char buffer[16];
      KeySym sym = NoSymbol;
      // Shift yields no text and is a modifier key, so it leaves no trace; F3 yields no text and
      // shows as <F3>.
      int n = XLookupString(&ev.xkey, buffer, sizeof buffer, &sym, nullptr);
      if (n > 0) {
        text.append(buffer, static_cast<size_t>(n));
      } else if (!IsModifierKey(sym)) {
        const char* name = XKeysymToString(sym);
        text += std::string("<") + (name ? name : "?") + ">";
      }
    }
    return text;
  }

 private:
  Display* d_;
  Window id_ = 0;
};

class KeySendX : public ::testing::Test {
 protected:
  // Runs once per suite: one server and one connection shared by all tests, with DISPLAY set so
  // that the code under test opens the same server.
  static void SetUpTestSuite() {
    server_ = new VirtualServer;
    if (server_->name().empty()) return;
    display_ = new DisplayVariable(server_->name());
    d_ = XOpenDisplay(server_->name().c_str());
  }
  // The connection is closed before the server is stopped, and DISPLAY is then restored.
  static void TearDownTestSuite() {
    if (d_) XCloseDisplay(d_);
    d_ = nullptr;
    delete display_;
    display_ = nullptr;
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!d_)
      GTEST_SKIP() << "Xvfb could not be started (is the xvfb package installed?); key sending not tested";
    // Both windows are created anew for every test, so a window destroyed in one test does not
    // affect the next.
    emulator_ = std::make_unique<TestWindow>(d_, "Classic99 QI399.062", "classic99", "Classic99Frame");
    other_ = std::make_unique<TestWindow>(d_, "Velmora Key Target", "tiwnd", "TIWndClass");
    // A 1 ms delay keeps typing fast; since the variable is shared, it stays in force for later
    // tests.
    WINKEYSENDDELAY = 1;
  }
  void TearDown() override {
    emulator_.reset();
    other_.reset();
  }

  static VirtualServer* server_;
  static DisplayVariable* display_;
  static Display* d_;
  std::unique_ptr<TestWindow> emulator_, other_;
};

VirtualServer* KeySendX::server_ = nullptr;
DisplayVariable* KeySendX::display_ = nullptr;
Display* KeySendX::d_ = nullptr;

TEST_F(KeySendX, KeySendingIsAvailable) {
  EXPECT_TRUE(keySendingAvailable());
}

TEST_F(KeySendX, FindsTheWindowOfEachKind) {
  struct Case {
    int32_t kind;
    std::string identifier;
    int expected;  // 0 none, 1 emulator, 2 other
  };
  const Case cases[] = {
      {1, "", 1},            // title begins with Classic99
      {1, "TIWndClass", 1},  // the identifier plays no part
      {2, "TIWndClass", 2},  // class name
      {2, "tiwnd", 2},       // instance name
      {2, "classic99", 1},
      {2, "tiwndclass", 0},  // letter case counts
      {2, "", 0},
      {3, "Velmora Key Target", 2},  // whole title
      {3, "Classic99 QI399.062", 1},
      {3, "Classic99", 0},  // a beginning is not enough
      {3, "", 0},
      {0, "TIWndClass", 0},  // no target
      {4, "TIWndClass", 0},
  };
  for (const auto& c : cases) {
    const THandle expected = c.expected == 1 ? emulator_->id() : c.expected == 2 ? other_->id() : 0;
    EXPECT_EQ(GETWINDOWHANDLE(c.kind, c.identifier), expected)
        << "kind " << c.kind << " [" << c.identifier << "]";
  }
  // After destroy, the search must skip the vanished window rather than return its old id.
  other_->destroy();
  EXPECT_EQ(GETWINDOWHANDLE(2, "TIWndClass"), 0u) << "a closed window is not found";
}

TEST_F(KeySendX, LoadScriptReachesTheTargetOfEachKind) {
  const auto script = uintegration::defaultLoadScript("DSK4", "/home/u/prog/GAME");
  struct Case {
    int32_t kind;
    std::string identifier;
    std::string emulatorText, otherText;
  };
  // Expected text per window; with kind 0 no target is found, so neither window receives anything.
  const Case cases[] = {
      {1, "", "OLD DSK4.GAME \r", ""},
      {2, "TIWndClass", "", "OLD DSK4.GAME \r"},
      {3, "Classic99 QI399.062", "OLD DSK4.GAME \r", ""},
      {3, "Velmora Key Target", "", "OLD DSK4.GAME \r"},
      {0, "TIWndClass", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    uintegration::Settings s;
    s.targetKind = c.kind;
    s.targetIdentifier = c.identifier;
    s.delayText = "1";
    std::vector<std::string> log;
    auto logProc = [&](int32_t, const std::string& m) { log.push_back(m); };
    const bool ok = uintegration::sendScript(uintegration::ScriptKind::Load, script, s, keySender(), logProc,
                                             [](const std::string&, const std::string&) { return true; });
    // Only kind 0 is expected to fail.
    EXPECT_EQ(ok, c.kind != 0);
    EXPECT_EQ(emulator_->received(), c.emulatorText);
    EXPECT_EQ(other_->received(), c.otherText);
    if (c.kind == 0) {
      EXPECT_EQ(log, (std::vector<std::string>{
                         "Integration: Send LOAD command.",
                         "Warning: Window Handle for Integration not found. Emulator running?",
                         "LOAD command failed."}));
    }
  }
}

TEST_F(KeySendX, TypesCharactersAndTokens) {
  struct Case {
    std::string line;
    std::string text;
  };
  // The expected text assumes a US layout: :OEM7. alone types an apostrophe, and between :S+ and
  // :S- it types the double quote.
  const Case cases[] = {
      {"RUN :S+:OEM7.:S-DSK4.GAME:S+:OEM7.:S- :RET.", "RUN \"DSK4.GAME\" \r"},
      {":OEM7.", "'"},
      {"Hello, World! (1+2)*3=9; a_b", "Hello, World! (1+2)*3=9; a_b"},
      {"a:S+bc1:S-d", "aBC!d"},
      {":S+x", "X"},
      {"y", "y"},  // Shift was released after the line before
      {":WAIT1.:F3.N:ret.", "<F3>N\r"},
      {":FOO. :WAIT.", ":FOO. :WAIT."},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SENDKEYS(emulator_->id(), c.line)) << c.line;
    EXPECT_EQ(emulator_->received(), c.text) << c.line;
  }
  // The run script also goes through sendScript, this time to the other window, found by its class
  // name.
  EXPECT_TRUE(uintegration::sendScript(
      uintegration::ScriptKind::Run, uintegration::defaultRunScript("DSK4", "/home/u/prog/GAME"),
      uintegration::Settings{2, "TIWndClass", "0", "", ""}, keySender(), [](int32_t, const std::string&) {},
      [](const std::string&, const std::string&) { return true; }));
  EXPECT_EQ(other_->received(), "RUN \"DSK4.GAME\" \r");
}

TEST_F(KeySendX, KeysThatCannotBeSentGiveFalse) {
  // \x01 has no key; the keys before it are not typed either.
  EXPECT_FALSE(SENDKEYS(emulator_->id(), "OLD\x01"));
  EXPECT_EQ(emulator_->received(), "");
  // Handle 0 is rejected at once.
  EXPECT_FALSE(SENDKEYS(0, "OLD"));
  const THandle gone = other_->id();
  other_->destroy();
  // A destroyed window fails the attribute query, and nothing reaches the emulator window either.
  EXPECT_FALSE(SENDKEYS(gone, "OLD"));
  EXPECT_EQ(emulator_->received(), "");
}

}  // namespace
