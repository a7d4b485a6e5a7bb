#include "fileutil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "strutil.h"

namespace fs = std::filesystem;

namespace fileutil {

namespace {

// Closes a descriptor on every path out of a function.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::optional<std::string> fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

namespace {

// Opens an input without blocking (a FIFO without a writer would block the
// open) and refuses what is not a regular file within the limit.
int openInput(const std::string& path, std::string* why, size_t* size = nullptr) {
  Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat info {};
  if (in.fd < 0 || ::fstat(in.fd, &info) != 0) {
    fail(why, "cannot be opened");
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    fail(why, "is not a regular file");
    return -1;
  }
  if (static_cast<unsigned long long>(info.st_size) > kMaxInputBytes) {
    fail(why, "is larger than 16 MB");
    return -1;
  }
  if (size) *size = static_cast<size_t>(info.st_size);
  int fd = in.fd;
  in.fd = -1;
  return fd;
}

}  // namespace

std::optional<std::string> inputProblem(const std::string& path) {
  std::string why;
  Descriptor in{openInput(path, &why)};
  if (in.fd < 0) return why;
  return std::nullopt;
}

std::optional<std::string> readFile(const std::string& path, std::string* why) {
  size_t size = 0;
  Descriptor in{openInput(path, why, &size)};
  if (in.fd < 0) return std::nullopt;
  // Read straight into the result, sized by the file (one byte more, so
  // that the read finding the end needs no second block): a buffer on the
  // side would be more memory touched for the first time, each page of it
  // a fault that costs more than reading the page.
  std::string bytes(size + 1, '\0');
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(2 * used);  // the file grew while it was read
    ssize_t n = ::read(in.fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(why, kReadFailed);
    if (n == 0) break;
    used += static_cast<size_t>(n);
    // A file that grows while it is read is still held to the limit.
    if (used > kMaxInputBytes) return fail(why, "is larger than 16 MB");
  }
  bytes.resize(used);
  return bytes;
}

namespace {

// The letters mkstemp puts in place of "XXXXXX".
bool isTempSuffix(std::string_view suffix) {
  if (suffix.size() != 6) return false;
  for (char c : suffix)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// A run killed while it wrote `target` left its temporary behind; the next
// write of the same file removes such leftovers. Only regular files named
// exactly as writeFile names its temporaries for this file are touched.
// The folder is read with readdir rather than a directory_iterator: a
// project folder holds dozens of files, and a path object made for each of
// them, at every file a build writes, cost more than the writing.
void removeStaleTemporaries(const fs::path& target) {
  const std::string prefix = "." + target.filename().string() + ".";
  const std::string folder = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    if (!isTempSuffix(name.substr(prefix.size()))) continue;
    const std::string leftover = folder + "/" + std::string(name);
    struct stat info {};
    if (::lstat(leftover.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    ::unlink(leftover.c_str());
  }
  ::closedir(dir);
}

}  // namespace

bool writeFile(const std::string& path, std::string_view bytes, std::string* why) {
  const auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const auto systemError = [](const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
  };
  std::error_code ec;
  fs::path target(path);
  // A link is followed, so the file it names is replaced and the link stays.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (ec) {  // a link to a file still to be made: it is made where the link points
      fs::path to = fs::read_symlink(target, ec);
      resolved = to.is_absolute() ? to : target.parent_path() / to;
    }
    target = resolved;
  }
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return refuse("is not a regular file");
  // A file the user may not write stays as it is, even where its folder
  // would let a new file take its place.
  if (existed && ::access(target.c_str(), W_OK) != 0) return refuse(systemError("may not be written"));

  removeStaleTemporaries(target);
  fs::path folder = target.parent_path();
  std::string temp =
      (folder.empty() ? std::string() : folder.string() + "/") + "." + target.filename().string() + ".XXXXXX";
  Descriptor out{::mkstemp(temp.data())};
  if (out.fd < 0) return refuse(systemError("cannot be created"));
  mode_t mode = existed ? (old.st_mode & 07777) : 0666;
  if (!existed) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  // No fsync: the rename already guarantees that a killed process leaves the
  // old file or the new one, and builds write several files per keystroke.
  std::string reason;
  bool ok = ::fchmod(out.fd, mode) == 0 && writeAll(out.fd, bytes);
  if (!ok) reason = systemError("cannot be written");
  if (::close(out.fd) != 0 && ok) {
    reason = systemError("cannot be written");
    ok = false;
  }
  out.fd = -1;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    reason = systemError("cannot be put in place");
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return refuse(reason);
  }
  return true;
}

bool writeFileIfChanged(const std::string& path, std::string_view bytes, std::string* why) {
  // An unchanged file keeps its time stamp: tools that watch it see no change.
  // A file that is missing or cannot be read is simply written.
  const std::optional<std::string> current = readFile(path);
  if (current && *current == bytes) return true;
  return writeFile(path, bytes, why);
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  const fs::path currentDir = fs::current_path(ec);  // empty when the folder is gone
  return sameFile(fileIdentity(a, currentDir), fileIdentity(b, currentDir));
}

FileIdentity fileIdentity(const std::string& name, const fs::path& currentDir) {
  FileIdentity id;
  id.name = name;
  if (name.empty()) return id;
  const fs::path path(name);
  // A relative name is looked up in the given folder (not normalised first:
  // "link/.." is where the link leads, not the folder it lies in).
  const fs::path lookedUp = path.is_absolute() || currentDir.empty() ? path : currentDir / path;
  struct stat info {};
  if (::stat(lookedUp.c_str(), &info) == 0) {
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
  }
  if (path.is_absolute())
    id.normal = path.lexically_normal();
  else if (!currentDir.empty())
    id.normal = (currentDir / path).lexically_normal();
  return id;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.name == b.name) return true;
  if (a.exists && b.exists && a.device == b.device && a.inode == b.inode) return true;
  // Files still to be made: two spellings of one path name one file.
  return !a.normal.empty() && !b.normal.empty() && a.normal == b.normal;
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

std::string extractFileName(const std::string& path) {
  return path.substr(nameStart(path));
}

std::string extractFilePath(const std::string& path) {
  return path.substr(0, nameStart(path));
}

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
