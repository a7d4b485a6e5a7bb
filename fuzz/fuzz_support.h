// Fuzz support: a scratch folder per fuzzing process for engines that read
// and write files, and a helper that puts the input bytes into a file there.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzsupport {

// Created on first use, removed when the fuzzer exits normally; an input that
// crashes leaves the folder behind with the files it wrote.
struct ScratchFolder {
  std::filesystem::path dir;
  ScratchFolder()
      : dir(std::filesystem::temp_directory_path() / ("velmora-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

inline const std::filesystem::path& scratchDir() {
  static const ScratchFolder folder;
  return folder.dir;
}

inline std::string scratchPath(const std::string& name) { return (scratchDir() / name).string(); }

// Writes the input into the scratch folder and returns the file's path.
inline std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
  const std::string p = scratchPath(name);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return p;
}

}  // namespace fuzzsupport
