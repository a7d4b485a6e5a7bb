/*
 * Reads and writes the program's settings file and computes values the window shows. settingsPath
 * chooses between an .ini beside the executable and one under the user's config folder.
 * TSettingsFile wraps a SimpleIni document with open, typed reads and writes, and flush, which
 * writes the whole document back. The read and write helpers map each group of settings to fixed
 * sections and keys, and each write helper flushes at once. computeGauge turns the program size
 * and window width into the status bar's gauge.
 */
#include "shell/window/uwincore.h"

#include <algorithm>
#include <SimpleIni.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "common/appdirs.h"
#include "common/fileutil.h"
#include "common/strutil.h"

namespace uwincore {

namespace fs = std::filesystem;

std::string settingsPath(const std::string& executablePath, const std::string& homeDir) {
  std::string folder = fileutil::extractFilePath(executablePath);
  // A bare executable name has an empty folder, which is probed as the current directory.
  std::string probe = folder.empty() ? "." : folder;
  // An installed program keeps out of its prefix even when that is writable
  // (an install into the home folder): the settings belong to the user.
  if (!appdirs::isInstalled(probe) && access(probe.c_str(), W_OK) == 0)
    return fileutil::changeFileExt(executablePath, ".ini");
  return (fs::path(homeDir) / ".config" / "velmora" / "velmora.ini").string();
}

struct TSettingsFile::Impl {
  CSimpleIniA ini;
};

TSettingsFile::TSettingsFile() : impl_(std::make_unique<Impl>()) {
  // Keys are written as "key=value", with no spaces around the equals sign.
  impl_->ini.SetSpaces(false);
}
TSettingsFile::~TSettingsFile() = default;

void TSettingsFile::open(const std::string& path) {
  // Cleared first, so the values of an earlier file do not carry over; a missing file leaves the
  // document empty and every read returns its fallback.
  impl_->ini.Reset();
  path_ = path;
  open_ = true;
  if (fileutil::fileExists(path)) impl_->ini.LoadFile(path.c_str());  // unreadable: defaults
}

void TSettingsFile::close() {
  // After close, flush writes nothing.
  open_ = false;
  impl_->ini.Reset();
}

int32_t TSettingsFile::readInt(const char* section, const char* key, int32_t fallback) const {
  const char* value = impl_->ini.GetValue(section, key, nullptr);
  // An absent key returns the fallback without parsing.
  return value ? strutil::intOr(value, fallback) : fallback;
}

std::string TSettingsFile::readText(const char* section, const char* key, const std::string& fallback) const {
  const char* value = impl_->ini.GetValue(section, key, nullptr);
  return value ? std::string(value) : fallback;
}

bool TSettingsFile::readBool(const char* section, const char* key, bool fallback) const {
  const char* value = impl_->ini.GetValue(section, key, nullptr);
  // Only a value starting with '1' is true; "0", "true" or an empty value give false.
  return value ? value[0] == '1' : fallback;
}

void TSettingsFile::writeInt(const char* section, const char* key, int32_t value) {
  impl_->ini.SetValue(section, key, std::to_string(value).c_str());
}

void TSettingsFile::writeText(const char* section, const char* key, const std::string& value) {
  impl_->ini.SetValue(section, key, value.c_str());
}

void TSettingsFile::writeBool(const char* section, const char* key, bool value) {
  impl_->ini.SetValue(section, key, value ? "1" : "0");
}

void TSettingsFile::flush() {
  // Writes nothing unless open was called and close not called since.
  if (!open_) return;
  std::error_code ec;
  fs::path folder = fs::path(path_).parent_path();
  // Missing parent folders are made first; any error here is ignored and shows up as a failed
  // write below.
  if (!folder.empty()) fs::create_directories(folder, ec);
  std::string text;
  impl_->ini.Save(text);
  if (!fileutil::writeFile(path_, text)) throw std::runtime_error("Unable to write settings file " + path_);
}

void clampToScreen(TStartupSettings& s, int32_t left, int32_t top, int32_t width, int32_t height) {
  // A size of zero or less leaves the settings as they are.
  if (width <= 0 || height <= 0) return;  // no screen known
  // The size is clamped first, so that left + width - s.Width is never below left, which
  // std::clamp requires. Example: screen 0,0,1920,1080 with Width 2500 and Left -50 gives Width
  // 1920 and Left 0.
  s.Width = std::clamp(s.Width, 1, width);
  s.Height = std::clamp(s.Height, 1, height);
  s.Left = std::clamp(s.Left, left, left + width - s.Width);
  s.Top = std::clamp(s.Top, top, top + height - s.Height);
}

TStartupSettings readStartup(const TSettingsFile& file) {
  TStartupSettings s;
  s.FontSize = file.readInt("Font", "Size", s.FontSize);
  s.Left = file.readInt("Window", "Left", s.Left);
  s.Top = file.readInt("Window", "Top", s.Top);
  s.Height = file.readInt("Window", "Height", s.Height);
  s.Width = file.readInt("Window", "Width", s.Width);
  s.AssPath = file.readText("Assembler", "Path", "");
  for (int i = 0; i < 4; ++i) {
    std::string n = std::to_string(i + 1);
    // Labels default to "DSK1" to "DSK4" and paths to empty; both are cut to their maximum
    // lengths.
    s.DataDsk[i].Label = file.readText("DataDSK", ("DSK" + n).c_str(), "DSK" + n).substr(0, kDataDskLabelMax);
    s.DataDsk[i].Path = file.readText("DataDSK", ("Path" + n).c_str(), "").substr(0, kDataDskPathMax);
  }
  return s;
}

TPrefSettings readPrefs(const TSettingsFile& file) {
  TPrefSettings p;
  p.Target = file.readInt("Integration", "Target", p.Target);
  p.TargetID = file.readText("Integration", "TargetID", p.TargetID);
  p.Delay = file.readText("Integration", "Delay", p.Delay);
  p.Device = file.readInt("Integration", "Device", p.Device);
  // readErrorBox gives false while no file is open.
  p.Mem32k = readMem32k(file);
  p.ErrorBox = readErrorBox(file);
  return p;
}

bool readMem32k(const TSettingsFile& file) {
  return file.readBool("Environment", "Mem32k", true);
}

std::vector<std::string> readRecent(const TSettingsFile& file) {
  std::vector<std::string> recent;
  for (size_t i = 0; i < kRecentMax; ++i) {
    // Keys run from "File0" to one below kRecentMax; empty entries are skipped, so gaps close up.
    std::string path = file.readText("Recent", ("File" + std::to_string(i)).c_str(), "");
    if (!path.empty()) recent.push_back(path);
  }
  return recent;
}

void writeRecent(TSettingsFile& file, const std::vector<std::string>& recent) {
  for (size_t i = 0; i < kRecentMax; ++i)
    file.writeText("Recent", ("File" + std::to_string(i)).c_str(), i < recent.size() ? recent[i] : "");
  file.flush();
}

std::vector<std::string> withRecent(std::vector<std::string> recent, const std::string& path) {
  // Example: {a, b, c} with b gives {b, a, c}; the path appears once, first, and the list is cut
  // to kRecentMax.
  std::erase(recent, path);
  recent.insert(recent.begin(), path);
  if (recent.size() > kRecentMax) recent.resize(kRecentMax);
  return recent;
}

bool readErrorBox(const TSettingsFile& file) {
  return file.isOpen() && file.readBool("Environment", "ErrorBox", false);
}

void writePrefs(TSettingsFile& file, int32_t fontSize, const TPrefSettings& prefs,
                const std::string& assPath) {
  file.writeInt("Font", "Size", fontSize);
  file.writeInt("Integration", "Target", prefs.Target);
  file.writeText("Integration", "TargetID", prefs.TargetID);
  file.writeText("Integration", "Delay", prefs.Delay);
  file.writeInt("Integration", "Device", prefs.Device);
  file.writeBool("Environment", "Mem32k", prefs.Mem32k);
  file.writeBool("Environment", "ErrorBox", prefs.ErrorBox);
  file.writeText("Assembler", "Path", assPath);
  file.flush();
}

void writeShutdown(TSettingsFile& file, int32_t left, int32_t top, int32_t height, int32_t width,
                   const std::array<TDataDsk, 4>& dataDsk) {
  file.writeInt("Window", "Left", left);
  file.writeInt("Window", "Top", top);
  file.writeInt("Window", "Height", height);
  file.writeInt("Window", "Width", width);
  for (int i = 0; i < 4; ++i) {
    std::string n = std::to_string(i + 1);
    file.writeText("DataDSK", ("DSK" + n).c_str(), dataDsk[i].Label.substr(0, kDataDskLabelMax));
    file.writeText("DataDSK", ("Path" + n).c_str(), dataDsk[i].Path.substr(0, kDataDskPathMax));
  }
  file.flush();
}

std::string readWebsite(const TSettingsFile& file) {
  return file.readText("Help", "Website", kWebsiteDefault);
}

const std::vector<std::string>& deviceChoices() {
  // Built once, on the first call.
  static const std::vector<std::string> devices = {
      "DSK1", "DSK2", "DSK3", "DSK4", "DSK5", "DSK6", "DSK7", "DSK8", "DSK9", "TIPI", "SCS1",
      "SCS2", "SCS3", "WDS1", "WDS2", "WDS3", "HDX1", "HDX2", "HDX3", "IDE1", "IDE2", "IDE3"};
  return devices;
}

std::string verbosityName(int32_t level) {
  static const char* const names[] = {"Error",   "Warning",      "Information",
                                      "Verbose", "Very Verbose", "Unbelievable Verbose"};
  // A level outside 0..5 gives an empty name.
  return level >= 0 && level <= 5 ? names[level] : "";
}

TGauge computeGauge(int32_t windowWidth, int32_t programSize, bool mem32k) {
  TGauge g;
  g.Memory = mem32k ? 24488 : 11840;
  // std::nearbyint follows the default rounding mode: halves to the even neighbour.
  g.Left = static_cast<int32_t>(std::nearbyint(windowWidth * 0.8));
  g.Width = static_cast<int32_t>(std::nearbyint(windowWidth * 0.15));
  double share = static_cast<double>(programSize) / g.Memory;
  // Example: width 1000, 32k memory, size 12244 gives Left 800, Width 150, share 0.5, Filled 75
  // and Percent 50, so the gauge is green.
  g.Filled = static_cast<int32_t>(std::nearbyint(share * g.Width));
  g.Percent = static_cast<int32_t>(std::nearbyint(share * 100.0));
  // A fill below 3, even for an empty program, is raised to 3; a larger one is capped at the gauge
  // width.
  g.Filled = g.Filled > 2 ? std::min(g.Filled, g.Width) : 3;
  // Above 94 percent is red, 85 to 94 yellow, anything lower green. Percent itself is not capped,
  // so the hint can show more than 100%.
  g.Colour = g.Percent > 94 ? GaugeColour::Red : g.Percent >= 85 ? GaugeColour::Yellow : GaugeColour::Green;
  g.Hint = "Program size: " + std::to_string(programSize) + " of " + std::to_string(g.Memory) + " bytes (" +
           std::to_string(g.Percent) + "% used)";
  return g;
}

}  // namespace uwincore
