#include "fileutil.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "strutil.h"

namespace fs = std::filesystem;

namespace fileutil {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

bool writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool dirExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

static size_t nameStart(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string extractFileName(const std::string& path) { return path.substr(nameStart(path)); }

std::string extractFilePath(const std::string& path) { return path.substr(0, nameStart(path)); }

std::string extractFileExt(const std::string& path) {
  size_t start = nameStart(path);
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < start) return {};
  return path.substr(dot);
}

std::string dropFileExt(const std::string& path) {
  return path.substr(0, path.size() - extractFileExt(path).size());
}

std::string changeFileExt(const std::string& path, std::string_view ext) {
  return dropFileExt(path) + std::string(ext);
}

std::optional<std::string> findNoCase(const std::string& dir, const std::string& name) {
  fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
  std::error_code ec;
  if (fs::exists(base / name, ec)) return (base / name).string();
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    if (strutil::equalsNoCase(it->path().filename().string(), name)) return it->path().string();
  }
  return std::nullopt;
}

std::string programDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  return exe.parent_path().string() + "/";
}

}  // namespace fileutil
