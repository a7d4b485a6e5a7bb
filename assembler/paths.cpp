/*
 * Splits file names into drive, folder, base name and extension and joins them back, rewrites
 * backslashes as slashes for the host, and finds files whose parts may differ in letter case.
 * replaceExtension is splitPath followed by joinPath. folderOf and findFileNoCase call hostPath
 * first, so only "/" separates their parts. executablePath reads /proc/self/exe and falls back to
 * argv0.
 */
#include "paths.h"

#include <filesystem>
#include <system_error>

#include "strutil.h"

namespace fs = std::filesystem;

namespace ovra {

PathParts splitPath(const std::string& path) {
  PathParts p;
  std::string rest = path;
  // A drive is only a letter followed by a colon, so "C:x.asm" gives drive "C:" and leaves
  // "x.asm".
  if (rest.size() >= 2 && rest[1] == ':' && isLetter(rest[0])) {
    p.drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  size_t sep = rest.find_last_of("\\/");
  if (sep != std::string::npos) {
    p.dir = rest.substr(0, sep + 1);
    rest = rest.substr(sep + 1);
  }
  size_t dot = rest.rfind('.');
  // The extension is searched only after the folder is cut off, so "src\a.b\prog" has no
  // extension. A dot at position 0, as in ".cfg", stays part of the base name.
  if (dot != std::string::npos && dot > 0) {
    p.ext = rest.substr(dot);
    rest = rest.substr(0, dot);
  }
  p.base = rest;
  return p;
}

std::string joinPath(const PathParts& p) { return p.drive + p.dir + p.base + p.ext; }

std::string replaceExtension(const std::string& path, const std::string& ext) {
  PathParts p = splitPath(path);
  p.ext = ext;
  return joinPath(p);
}

std::string hostPath(const std::string& path) {
  std::string s = path;
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string folderOf(const std::string& path) {
  std::string h = hostPath(path);
  size_t sep = h.rfind('/');
  return sep == std::string::npos ? std::string() : h.substr(0, sep + 1);
}

std::string findFileNoCase(const std::string& path) {
  std::error_code ec;
  std::string h = hostPath(path);
  if (h.empty()) return {};
  // A name that exists exactly as written needs no folder listing.
  if (fs::is_regular_file(h, ec)) return h;
  // Walk the parts, taking each as written when it exists, else the first
  // entry of its folder that matches without regard to case.
  std::string built = h[0] == '/' ? "/" : "";
  size_t i = h[0] == '/' ? 1 : 0;
  while (i <= h.size()) {
    size_t next = h.find('/', i);
    if (next == std::string::npos) next = h.size();
    std::string part = h.substr(i, next - i);
    i = next + 1;
    if (part.empty()) continue;
    std::string candidate = built + part;
    // "." and ".." are kept as written, without listing the folder.
    if (part != "." && part != ".." && !fs::exists(candidate, ec)) {
      std::string found;
      // When the folder cannot be listed, the loop gets no entries, so found stays empty and the
      // search fails.
      for (const auto& e : fs::directory_iterator(built.empty() ? "." : built, ec)) {
        std::string n = e.path().filename().string();
        if (equalsNoCase(n, part)) {
          found = n;
          break;
        }
      }
      if (found.empty()) return {};
      candidate = built + found;
    }
    built = candidate;
    // The separator goes only between parts, so "a/b" builds "a/" and then "a/b".
    if (next < h.size()) built += '/';
  }
  // A match that is a folder rather than a regular file still gives an empty result.
  return fs::is_regular_file(built, ec) ? built : std::string();
}

std::string executablePath(const char* argv0) {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return p.string();
  // This is used when /proc/self/exe cannot be read.
  return argv0 ? fs::absolute(argv0, ec).string() : std::string("ovra");
}

}  // namespace ovra
