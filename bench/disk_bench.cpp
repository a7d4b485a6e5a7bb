// Adding 100 files of 1 to 10 sectors to a blank double-sided,
// double-density image (1440 sectors): once all in memory and written once,
// as one `disk add` with 100 files does, and once file by file with the image
// read and written around each, as 100 separate commands or builds do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "disk/diskfile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100;

// TIFILES PROGRAM files; names in falling order, so every one goes to the
// front of the sorted index.
std::vector<std::pair<std::string, std::string>> makeFiles() {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = kFiles - 1; i >= 0; --i) {
    const int sectors = 1 + i % 10;
    std::string file(128, '\0');
    file.replace(0, 8, "\x07TIFILES");
    file[9] = static_cast<char>(sectors);
    file[10] = 0x01;
    file += std::string(sectors * 256u, static_cast<char>(i));
    files.emplace_back("PRG" + std::to_string(i), std::move(file));
  }
  return files;
}

disk::DiskImage blankDsdd() {
  return disk::DiskImage::blank(disk::Geometry{2, 40, 18}, "BENCH");
}

void BM_Add100FilesAtOnce(benchmark::State& state) {
  const auto files = makeFiles();
  const std::string path =
      (fs::temp_directory_path() / ("disk_bench_" + std::to_string(::getpid()))).string();
  for (auto _ : state) {
    disk::DiskImage image = blankDsdd();
    std::string why;
    for (const auto& [name, bytes] : files) {
      if (!image.add(bytes, name, false, &why)) {
        state.SkipWithError(why.c_str());
        return;
      }
    }
    if (!disk::saveImage(path, image, &why)) state.SkipWithError(why.c_str());
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  fs::remove(path);
}

void BM_Add100FilesOneByOne(benchmark::State& state) {
  const auto files = makeFiles();
  const std::string path =
      (fs::temp_directory_path() / ("disk_bench_" + std::to_string(::getpid()))).string();
  for (auto _ : state) {
    std::string why;
    disk::saveImage(path, blankDsdd(), &why);
    for (const auto& [name, bytes] : files) {
      auto image = disk::loadImage(path, &why);
      if (!image || !image->add(bytes, name, false, &why) || !disk::saveImage(path, *image, &why)) {
        state.SkipWithError(why.c_str());
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  fs::remove(path);
}

}  // namespace

BENCHMARK(BM_Add100FilesAtOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add100FilesOneByOne)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
