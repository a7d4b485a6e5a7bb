// The window's rules that need no widgets: the settings file beside the
// program, the memory gauge, the verbosity names, the device and target
// choices and the default integration scripts. The window shows what these
// compute; the tests check them without a display.
#pragma once

#include "tifiles/utifilesedit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace uwincore {

// ---- Settings file ------------------------------------------------------

// "<executable>.ini" beside the program when that folder is writable and the
// program is not an installed one (see appdirs::isInstalled), otherwise
// "<home>/.config/velmora/velmora.ini".
std::string settingsPath(const std::string& executablePath, const std::string& homeDir);

constexpr size_t kDataDskLabelMax = 10;
constexpr size_t kDataDskPathMax = 128;

// A data-disk shortcut of the TIFILES editor, kept in the settings file.
using TDataDsk = utifilesedit::TDataDsk;

// The settings file, open from start-up to shut-down. Values are read from
// the copy in memory; every write group reaches the disk at once (flush).
class TSettingsFile {
 public:
  TSettingsFile();
  ~TSettingsFile();
  TSettingsFile(const TSettingsFile&) = delete;
  TSettingsFile& operator=(const TSettingsFile&) = delete;

  // A missing or unreadable file is no error: every key then gives its default.
  void open(const std::string& path);
  void close();
  bool isOpen() const { return open_; }
  const std::string& path() const { return path_; }

  int32_t readInt(const char* section, const char* key, int32_t fallback) const;
  std::string readText(const char* section, const char* key, const std::string& fallback) const;
  bool readBool(const char* section, const char* key, bool fallback) const;
  void writeInt(const char* section, const char* key, int32_t value);
  void writeText(const char* section, const char* key, const std::string& value);
  void writeBool(const char* section, const char* key, bool value);
  // Writes the file; throws std::runtime_error when it cannot be written.
  void flush();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  bool open_ = false;
};

// What start-up reads (font, geometry, assembler, data disks).
struct TStartupSettings {
  int32_t FontSize = 14;
  int32_t Left = 1, Top = 1, Height = 640, Width = 800;
  std::string AssPath;
  std::array<TDataDsk, 4> DataDsk{{{"DSK1", ""}, {"DSK2", ""}, {"DSK3", ""}, {"DSK4", ""}}};
};
TStartupSettings readStartup(const TSettingsFile& file);
// Fits the saved geometry onto the screen the window opens on (its free
// area left, top, width and height): a window saved on a larger screen, or
// under another scaling, shrinks to the screen and moves fully onto it.
void clampToScreen(TStartupSettings& s, int32_t left, int32_t top, int32_t width, int32_t height);

// What the Preferences dialog is filled with when the window is first shown.
struct TPrefSettings {
  int32_t Target = 0;
  std::string TargetID = "TIWndClass";
  std::string Delay = "20";
  int32_t Device = 3;
  bool Mem32k = true;
  bool ErrorBox = false;  // a box after a build with errors
};
TPrefSettings readPrefs(const TSettingsFile& file);
bool readMem32k(const TSettingsFile& file);
bool readErrorBox(const TSettingsFile& file);

// Written when the Preferences dialog closes.
void writePrefs(TSettingsFile& file, int32_t fontSize, const TPrefSettings& prefs,
                const std::string& assPath);
// Written when the window closes.
void writeShutdown(TSettingsFile& file, int32_t left, int32_t top, int32_t height, int32_t width,
                   const std::array<TDataDsk, 4>& dataDsk);

// File / Recent Files: the last sources opened or saved, newest first.
constexpr size_t kRecentMax = 10;
std::vector<std::string> readRecent(const TSettingsFile& file);
void writeRecent(TSettingsFile& file, const std::vector<std::string>& recent);
// `recent` with `path` in front, once, at most kRecentMax entries.
std::vector<std::string> withRecent(std::vector<std::string> recent, const std::string& path);

// Where "Website" goes; kept in the settings so a user can change it. The
// default is the build's CMake setting VELMORA_WEBSITE, empty unless set.
#ifndef VELMORA_WEBSITE
#define VELMORA_WEBSITE ""
#endif
constexpr const char* kWebsiteDefault = VELMORA_WEBSITE;
std::string readWebsite(const TSettingsFile& file);

// ---- Choices ------------------------------------------------------------

inline const std::array<const char*, 4> kTargets = {"None", "Classic99", "Class Name <ID>",
                                                    "Window Title <ID>"};
// "DSK1" to "DSK9", "TIPI", "SCS1" to "SCS3", "WDS1" to "WDS3", "HDX1" to "HDX3", "IDE1" to "IDE3".
const std::vector<std::string>& deviceChoices();
constexpr int32_t kDefaultDevice = 3;

// The slider hint of a verbosity level 0..5 ("Error" ... "Unbelievable Verbose").
std::string verbosityName(int32_t level);

// ---- Memory gauge -------------------------------------------------------

enum class GaugeColour { Green, Yellow, Red };

struct TGauge {
  int32_t Left = 0;     // L
  int32_t Width = 0;    // B, the frame
  int32_t Filled = 0;   // F
  int32_t Percent = 0;  // P
  int32_t Memory = 0;   // M
  GaugeColour Colour = GaugeColour::Green;
  std::string Hint;
};
// Halves round to the even neighbour.
TGauge computeGauge(int32_t windowWidth, int32_t programSize, bool mem32k);

}  // namespace uwincore
