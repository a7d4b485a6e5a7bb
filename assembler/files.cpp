#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ovra {

namespace {

// Closes a descriptor on every way out of a function.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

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

SourceFile readSourceFile(const std::string& path) {
  SourceFile file;
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open; the type
  // check then refuses it before anything is read.
  Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat info {};
  if (in.fd < 0 || ::fstat(in.fd, &info) != 0) return file;
  if (!S_ISREG(info.st_mode)) {
    file.status = SourceFile::Status::kNotRegular;
    return file;
  }
  if (static_cast<unsigned long long>(info.st_size) > kMaxSourceBytes) {
    file.status = SourceFile::Status::kTooLarge;
    return file;
  }
  // Read straight into the text, sized by the file (one byte more, so that
  // the read finding the end needs no second block): a buffer on the side
  // would be 64 KB more touched for the first time, a page fault per 4 KB.
  file.bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == file.bytes.size()) file.bytes.resize(2 * used);  // the file grew while it was read
    ssize_t n = ::read(in.fd, file.bytes.data() + used, file.bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.bytes.resize(used);  // what was read before the error is still assembled
      file.status = SourceFile::Status::kReadError;
      return file;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
    // A file that grows while it is read is still held to the limit.
    if (used > kMaxSourceBytes) {
      file.bytes.clear();
      file.status = SourceFile::Status::kTooLarge;
      return file;
    }
  }
  file.bytes.resize(used);
  file.status = SourceFile::Status::kOk;
  return file;
}

std::string refusalReason(const std::string& name, SourceFile::Status status) {
  switch (status) {
    case SourceFile::Status::kNotRegular:
      return "  " + name + " is not a regular file\n";
    case SourceFile::Status::kTooLarge:
      return "  " + name + " is larger than 16 MB\n";
    default:
      return {};
  }
}

bool isCharacterDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

std::string outputRefusalReason(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISCHR(info.st_mode)) return {};
  return "  " + name + " is not a regular file\n";
}

bool canCreateOutput(const std::string& path) {
  OutputFile probe;
  return probe.create(path);  // the destructor drops the temporary file
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  fs::path x = fs::absolute(a, ec).lexically_normal();
  fs::path y = fs::absolute(b, ec).lexically_normal();
  return !ec && x == y;
}

bool OutputFile::create(const std::string& path) {
  discard();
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
  // A file the user may not write stays as it is, even where its folder
  // would let a new file take its place.
  if (existed && S_ISREG(old.st_mode) && ::access(target.c_str(), W_OK) != 0) return false;
  if (existed && S_ISCHR(old.st_mode)) {
    // O_NONBLOCK keeps a device that waits for a line from blocking the open.
    fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ >= 0) {
      int flags = ::fcntl(fd_, F_GETFL);
      if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    direct_ = created_ = fd_ >= 0;
    return created_;
  }
  // A FIFO without a reader would block the open forever; like any other
  // file that is not a regular one, it is refused.
  if (existed && !S_ISREG(old.st_mode)) return false;

  fs::path folder = target.parent_path();
  std::string temp =
      (folder.empty() ? std::string() : folder.string() + "/") + "." + target.filename().string() + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  mode_t mode = existed ? (old.st_mode & 07777) : 0666;
  if (!existed) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  fd_ = fd;
  created_ = true;
  temp_ = temp;
  target_ = target.string();
  failed_ = false;
  used_ = 0;
  return true;
}

void OutputFile::flush() {
  if (fd_ >= 0 && !failed_ && !writeAll(fd_, std::string_view(buffer_.data(), used_))) failed_ = true;
  used_ = 0;
}

void OutputFile::grow(size_t more) {
  buffer_.resize(std::max({buffer_.size() * 2, used_ + more, kFlushAt + 4096}));
}

bool OutputFile::finish() {
  if (fd_ >= 0) {
    flush();
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
  }
  return !failed_;
}

bool OutputFile::commit() {
  if (!created_) return true;
  bool ok = finish();
  if (ok && !direct_) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (ok) temp_.clear();
  discard();
  return ok;
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  if (!direct_ && !temp_.empty()) ::unlink(temp_.c_str());
  fd_ = -1;
  created_ = false;
  direct_ = false;
  failed_ = false;
  temp_.clear();
  used_ = 0;
}

}  // namespace ovra
