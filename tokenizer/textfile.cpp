/*
 * Reads a whole file into a string and writes a string out through C stdio. readWholeFile clears
 * its output first and again on a read error, so a failed read never leaves partial bytes.
 */
#include "tokenizer/textfile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace utokenize {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

ReadStatus readWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return ReadStatus::OpenFailed;
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) return ReadStatus::OpenFailed;
  char buffer[65536];
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, f.get());
    bytes.append(buffer, got);
    // A short read means either end of file or an error; ferror then tells the two apart.
    if (got < sizeof buffer) break;
  }
  if (std::ferror(f.get())) {
    bytes.clear();
    return ReadStatus::ReadFailed;
  }
  return ReadStatus::Ok;
}

bool writeWholeFile(const std::string& path, std::string_view bytes) {
  std::FILE* raw = std::fopen(path.c_str(), "wb");
  if (!raw) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
  // Closing can fail while flushing buffered bytes, so a failed close also counts as a failed
  // write.
  const bool closed = std::fclose(raw) == 0;
  return written && closed;
}

}  // namespace utokenize
