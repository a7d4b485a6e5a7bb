/*
 * Keeps the loaded screens together with the path they came from. When reading failed, it also
 * keeps that path and the error, so save refuses to replace the unreadable file with changed
 * screens.
 */
#include "screens/screenstore.h"

#include <stdexcept>

#include "common/fileutil.h"
#include "screens/scrfile.h"

namespace screens {

std::string ScreenStore::load(const std::string& path) {
  // Resetting first means a failed load leaves no screens or paths from an earlier project.
  reset();
  ScrLoad loaded = loadScrFile(path);
  loadedPath_ = path;
  if (!loaded.ok()) {
    unreadPath_ = path;
    unreadError_ = loaded.error;
    return "Screens file " + path + " not loaded: " + loaded.error;
  }
  screens = std::move(loaded.screens);
  return {};
}

void ScreenStore::save(const std::string& path, bool modified) {
  // An unchanged save over the unreadable file is skipped without an error. Once that file no
  // longer exists, this guard stops applying.
  if (path == unreadPath_ && fileutil::fileExists(path)) {
    if (!modified) return;
    throw std::runtime_error("The changed screens are not saved over " + path +
                             ", which could not be loaded: " + unreadError_ +
                             " Mend or remove the file and open the project again.");
  }
  if (!modified && path == loadedPath_) return;
  // Avoids creating a file for a project that has never had screens.
  if (screens.empty() && !fileutil::fileExists(path)) return;
  std::string error;
  if (!saveScrFile(path, screens, error)) throw std::runtime_error(error);
  // After a successful write the path counts as loaded, so a later unchanged save there writes
  // nothing.
  loadedPath_ = path;
  unreadPath_.clear();
  unreadError_.clear();
}

void ScreenStore::reset() {
  screens.clear();
  loadedPath_.clear();
  unreadPath_.clear();
  unreadError_.clear();
}

}  // namespace screens
