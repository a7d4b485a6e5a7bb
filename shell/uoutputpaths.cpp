#include "shell/uoutputpaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace uoutputpaths {

namespace {

// As many links as the system follows on one path before it gives up.
constexpr int kMaxLinks = 40;

}  // namespace

std::string resolved(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  fs::path rest = fs::absolute(path, ec);
  if (ec) return {};
  // The part before the component looked at holds no link; a link found is
  // replaced by its target and the walk starts again from the root.
  for (int links = 0; links <= kMaxLinks; ++links) {
    fs::path done = rest.root_path();
    const fs::path parts = rest.relative_path();
    bool followed = false;
    for (auto it = parts.begin(), end = parts.end(); it != end; ++it) {
      const fs::path part = *it;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        done = done.parent_path();
        continue;
      }
      const fs::path next = done / part;
      if (!fs::is_symlink(next, ec)) {
        done = next;
        continue;
      }
      fs::path target = fs::read_symlink(next, ec);
      if (ec) return {};
      fs::path after = target.is_absolute() ? target : done / target;
      for (auto r = std::next(it); r != end; ++r) after /= *r;
      rest = after;
      followed = true;
      break;
    }
    if (!followed) return done.lexically_normal().string();
  }
  return {};
}

namespace {

// `base` is a folder already resolved: the project's folder is resolved once
// for all of its outputs.
bool insideResolved(const std::string& path, const fs::path& base) {
  const fs::path file(resolved(path));
  if (file.empty() || base.empty()) return false;
  auto f = file.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++f) {
    if (b->empty()) continue;  // the trailing separator of a folder name
    if (f == file.end() || *f != *b) return false;
  }
  return true;
}

}  // namespace

bool insideFolder(const std::string& path, const std::string& folder) {
  return insideResolved(path, fs::path(resolved(folder)));
}

std::vector<std::string> outsideProject(const std::string& projectFile,
                                        const std::vector<std::string>& outputs) {
  std::error_code ec;
  const std::string folder = fs::absolute(projectFile, ec).parent_path().string();
  const fs::path base(ec ? std::string() : resolved(folder));
  std::vector<std::string> outside;
  for (const std::string& output : outputs) {
    if (output.empty() || std::find(outside.begin(), outside.end(), output) != outside.end()) continue;
    if (ec || !insideResolved(output, base)) outside.push_back(output);
  }
  return outside;
}

}  // namespace uoutputpaths
