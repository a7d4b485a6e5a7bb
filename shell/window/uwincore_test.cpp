/*
 * Checks the display-free rules of uwincore: gauge geometry, fill, percent, colour and hint, the
 * device and verbosity lists, the recent-files list, settings defaults, round trip, cutting and
 * write failure, the choice of settings path, and fitting a saved window onto a screen. Each
 * settings test works only in its own folder from tempDir, so the tests need no order among
 * themselves.
 */
#include "shell/window/uwincore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/fileutil.h"

namespace fs = std::filesystem;
using namespace uwincore;

namespace {

// The process id in the name keeps two simultaneous runs apart, and remove_all clears whatever an
// earlier run with the same id left, so each test starts from an empty folder.
fs::path tempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("uwincore_test_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

TEST(Gauge, Examples) {
  struct Case {
    int32_t size;
    bool mem32k;
    int32_t percent;
    GaugeColour colour;
    const char* hint;
  };
  // The rows straddle the colour bounds, which follow the rounded percent: 20570 is 84.00 (green),
  // 20700 is 84.53, shown as 85 and already yellow, 23100 is 94.33 (yellow) and 23300 is 95.15
  // (red). For 30000 the hint shows 123% without capping.
  const Case cases[] = {
      {0, true, 0, GaugeColour::Green, "Program size: 0 of 24488 bytes (0% used)"},
      {0, false, 0, GaugeColour::Green, "Program size: 0 of 11840 bytes (0% used)"},
      {23000, true, 94, GaugeColour::Yellow, "Program size: 23000 of 24488 bytes (94% used)"},
      {23100, true, 94, GaugeColour::Yellow, "Program size: 23100 of 24488 bytes (94% used)"},
      {23300, true, 95, GaugeColour::Red, "Program size: 23300 of 24488 bytes (95% used)"},
      {20815, true, 85, GaugeColour::Yellow, "Program size: 20815 of 24488 bytes (85% used)"},
      {20700, true, 85, GaugeColour::Yellow, "Program size: 20700 of 24488 bytes (85% used)"},
      {20570, true, 84, GaugeColour::Green, "Program size: 20570 of 24488 bytes (84% used)"},
      {30000, true, 123, GaugeColour::Red, "Program size: 30000 of 24488 bytes (123% used)"},
  };
  // At W = 800 the frame sits at 0.8 W = 640 and is 0.15 W = 120 wide, whatever the program size.
  for (const Case& c : cases) {
    TGauge g = computeGauge(800, c.size, c.mem32k);
    SCOPED_TRACE(c.size);
    EXPECT_EQ(g.Percent, c.percent);
    EXPECT_EQ(g.Colour, c.colour);
    EXPECT_EQ(g.Hint, c.hint);
    EXPECT_EQ(g.Left, 640);
    EXPECT_EQ(g.Width, 120);
  }
}

// The fill is the used share of the 120-pixel frame: 400 of 24488 is 1.96, which rounds to 2 and
// is raised to the 3-pixel sliver; 12244 is half, so 60; anything past the total is held at 120.
TEST(Gauge, FilledWidthHasASliverAndNeverPassesTheFrame) {
  EXPECT_EQ(computeGauge(800, 0, true).Filled, 3);        // sliver
  EXPECT_EQ(computeGauge(800, 400, true).Filled, 3);      // round(1.96) = 2 -> 3
  EXPECT_EQ(computeGauge(800, 12244, true).Filled, 60);   // half the memory
  EXPECT_EQ(computeGauge(800, 30000, true).Filled, 120);  // limited to B
  EXPECT_EQ(computeGauge(800, 24488, false).Filled, 120);
}

// Rounding halves upward would give 125 for W = 830 and 13 for the percent, so these checks tell
// the two roundings apart.
TEST(Gauge, HalvesRoundToEven) {
  // W = 810: 0.8 W = 648, 0.15 W = 121.5 -> 122 (even); W = 830: 124.5 -> 124.
  EXPECT_EQ(computeGauge(810, 0, true).Width, 122);
  EXPECT_EQ(computeGauge(830, 0, true).Width, 124);
  // S / M * 100 = 12.5 exactly: 3061 / 24488 -> 12.5 -> 12.
  EXPECT_EQ(computeGauge(800, 3061, true).Percent, 12);
}

// DSK1 to DSK9 take indices 0 to 8 and TIPI takes 9, then four groups of three make 22 in all; a
// level outside 0..5 gives an empty name.
TEST(Choices, DevicesAndVerbosityNames) {
  const auto& devices = deviceChoices();
  ASSERT_EQ(devices.size(), 22u);
  EXPECT_EQ(devices[kDefaultDevice], "DSK4");
  EXPECT_EQ(devices[9], "TIPI");
  EXPECT_EQ(devices.back(), "IDE3");
  EXPECT_EQ(verbosityName(0), "Error");
  EXPECT_EQ(verbosityName(5), "Unbelievable Verbose");
  EXPECT_EQ(verbosityName(6), "");
}

// Of twelve paths only the last ten stay, with 11 first and 2 last; adding 5 again moves it to the
// front without making a second copy.
TEST(RecentFiles, NewestFirstOnceAndAtMostTen) {
  std::vector<std::string> recent;
  for (int i = 0; i < 12; ++i) recent = withRecent(recent, "/p/" + std::to_string(i) + ".sxb");
  ASSERT_EQ(recent.size(), kRecentMax);
  EXPECT_EQ(recent.front(), "/p/11.sxb");
  EXPECT_EQ(recent.back(), "/p/2.sxb");
  recent = withRecent(recent, "/p/5.sxb");
  EXPECT_EQ(recent.front(), "/p/5.sxb");
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "/p/5.sxb"), 1);
  EXPECT_EQ(recent.size(), kRecentMax);
}

TEST(SettingsFile, MissingFileGivesEveryDefault) {
  fs::path dir = tempDir("missing");
  TSettingsFile file;
  file.open((dir / "velmora.ini").string());
  TStartupSettings s = readStartup(file);
  EXPECT_EQ(s.FontSize, 14);
  EXPECT_EQ(s.Left, 1);
  EXPECT_EQ(s.Top, 1);
  EXPECT_EQ(s.Width, 800);
  EXPECT_EQ(s.Height, 640);
  EXPECT_EQ(s.AssPath, "");
  EXPECT_EQ(s.DataDsk[3].Label, "DSK4");
  EXPECT_EQ(s.DataDsk[3].Path, "");
  TPrefSettings p = readPrefs(file);
  EXPECT_EQ(p.Target, 0);
  EXPECT_EQ(p.TargetID, "TIWndClass");
  EXPECT_EQ(p.Delay, "20");
  EXPECT_EQ(p.Device, 3);
  EXPECT_TRUE(p.Mem32k);
  EXPECT_FALSE(fs::exists(dir / "velmora.ini"));  // reading creates nothing
}

// The hand-written file holds a 12-character label, a 140-character path, Mem32k=0 and a font size
// that is no number. Reading cuts these to 10 and 128 characters and falls back to the default
// size of 14.
TEST(SettingsFile, ValuesRoundTripAndLongDataDiskEntriesAreCut) {
  fs::path dir = tempDir("roundtrip");
  std::string path = (dir / "velmora.ini").string();
  {
    std::ofstream out(path);
    out << "[DataDSK]\nDSK1=ABCDEFGHIJKL\nPath1=" << std::string(140, 'p') << "\n[Environment]\nMem32k=0\n"
        << "[Font]\nSize=x\n";
  }
  TSettingsFile file;
  file.open(path);
  TStartupSettings s = readStartup(file);
  EXPECT_EQ(s.DataDsk[0].Label, "ABCDEFGHIJ");
  EXPECT_EQ(s.DataDsk[0].Path.size(), 128u);
  EXPECT_EQ(s.FontSize, 14);  // unreadable value: default
  EXPECT_FALSE(readMem32k(file));

  // Writing back the cut shortcuts leaves the 10-character label in the raw text that is checked
  // at the end.
  writeShutdown(file, 10, 20, 480, 900, s.DataDsk);
  // A default TPrefSettings carries Mem32k true, so after reopening, readMem32k is true again.
  TPrefSettings p;
  p.Device = 9;
  p.Delay = "0";
  writePrefs(file, 18, p, "/opt/ovra");
  file.close();

  TSettingsFile again;
  again.open(path);
  TStartupSettings t = readStartup(again);
  EXPECT_EQ(t.Left, 10);
  EXPECT_EQ(t.Top, 20);
  EXPECT_EQ(t.Height, 480);
  EXPECT_EQ(t.Width, 900);
  EXPECT_EQ(t.FontSize, 18);
  EXPECT_EQ(t.AssPath, "/opt/ovra");
  EXPECT_EQ(t.DataDsk[0].Label, "ABCDEFGHIJ");
  EXPECT_EQ(readPrefs(again).Device, 9);
  EXPECT_EQ(readPrefs(again).Delay, "0");
  EXPECT_TRUE(readMem32k(again));
  std::string text = fileutil::readFile(path).value_or("");
  EXPECT_NE(text.find("DSK1=ABCDEFGHIJ\n"), std::string::npos);
}

// open accepts the path even though sub does not exist yet. The folder then made under the file's
// own name makes the write fail, and flush reports that failure.
TEST(SettingsFile, UnwritableFileThrows) {
  fs::path dir = tempDir("unwritable");
  TSettingsFile file;
  file.open((dir / "sub" / "x.ini").string());
  fs::create_directories(dir / "sub" / "x.ini");  // a folder where the file should be
  EXPECT_THROW(file.flush(), std::runtime_error);
}

TEST(SettingsPath, BesideTheProgramWhenWritableElseInHome) {
  fs::path dir = tempDir("path");
  EXPECT_EQ(settingsPath((dir / "velmora").string(), "/home/u"), (dir / "velmora.ini").string());
  // Root ignores permission bits, so the read-only case can only be checked when running as
  // another user.
  if (geteuid() != 0) {  // root may write anywhere
    fs::create_directories(dir / "ro");
    chmod((dir / "ro").c_str(), 0555);
    EXPECT_EQ(settingsPath((dir / "ro" / "velmora").string(), "/home/u"),
              "/home/u/.config/velmora/velmora.ini");
    chmod((dir / "ro").c_str(), 0755);
  }
  // Installed into a writable prefix: lib/ under share/velmora, none beside.
  fs::create_directories(dir / "prefix" / "bin");
  // Both folders are writable, so only this layout sends the settings to the home folder.
  fs::create_directories(dir / "prefix" / "share" / "velmora" / "lib");
  EXPECT_EQ(settingsPath((dir / "prefix" / "bin" / "velmora").string(), "/home/u"),
            "/home/u/.config/velmora/velmora.ini");
}

// On a 1280 x 800 screen, 1000 + 800 passes 1280, so left becomes 1280 - 800 = 480, and 700 + 600
// passes 800, so top becomes 200. Negative corners move to 0 and keep their size.
TEST(StartupGeometry, SavedWindowIsFittedOntoTheScreen) {
  struct Case {
    int32_t left, top, width, height;  // saved
    int32_t wantLeft, wantTop, wantWidth, wantHeight;
  } cases[] = {
      {10, 20, 700, 500, 10, 20, 700, 500},      // fits: unchanged
      {0, 0, 2400, 1500, 0, 0, 1280, 800},       // saved under 1.5 scaling: shrinks
      {1000, 700, 800, 600, 480, 200, 800, 600}, // hangs off the right and bottom: moves on
      {-300, -50, 640, 480, 0, 0, 640, 480},     // off the left and top
  };
  for (const Case& c : cases) {
    uwincore::TStartupSettings s;
    s.Left = c.left, s.Top = c.top, s.Width = c.width, s.Height = c.height;
    uwincore::clampToScreen(s, 0, 0, 1280, 800);
    EXPECT_EQ(s.Left, c.wantLeft) << c.left;
    EXPECT_EQ(s.Top, c.wantTop) << c.top;
    EXPECT_EQ(s.Width, c.wantWidth) << c.width;
    EXPECT_EQ(s.Height, c.wantHeight) << c.height;
  }
}
