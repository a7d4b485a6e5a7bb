/*
 * Picks the folder whose "lib" holds the shipped files: the program's own folder when a "lib"
 * folder (any letter case) stands there, else the installed folder under the prefix when it has
 * one, else the program's folder anyway. isInstalled is true only in the second case, and both go
 * through withSlash so every answer ends in '/'.
 */
#include "common/appdirs.h"

#include <filesystem>

#include "common/fileutil.h"

namespace appdirs {

namespace {

namespace fs = std::filesystem;

bool hasLib(const std::string& dir) {
  auto lib = fileutil::findNoCase(dir, "lib");
  return lib && fileutil::dirExists(*lib);
}

std::string withSlash(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string installedDir(const std::string& programDir) {
  // Example: "/usr/bin" becomes "/usr/bin/../share/velmora/", which normalises to
  // "/usr/share/velmora/".
  return withSlash((fs::path(withSlash(programDir)) / kInstalledDataDir).lexically_normal().string());
}

}  // namespace

std::string dataDirFor(const std::string& programDir) {
  std::string own = withSlash(programDir);
  if (hasLib(own)) return own;
  std::string installed = installedDir(programDir);
  if (hasLib(installed)) return installed;
  return own;
}

std::string dataDir() {
  return dataDirFor(fileutil::programDir());
}

bool isInstalled(const std::string& programDir) {
  return !hasLib(withSlash(programDir)) && hasLib(installedDir(programDir));
}

}  // namespace appdirs
