#include "common/heapreserve.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

const uintptr_t kPage = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));

// How many pages [p, p + size) spans.
size_t spannedPages(const void* p, size_t size) {
  const auto start = reinterpret_cast<uintptr_t>(p) & ~(kPage - 1);
  return (reinterpret_cast<uintptr_t>(p) + size - start + kPage - 1) / kPage;
}

// How many pages of [p, p + size) are present, found without touching them.
size_t presentPages(const void* p, size_t size) {
  const auto start = reinterpret_cast<uintptr_t>(p) & ~(kPage - 1);
  const size_t count = spannedPages(p, size);
  std::vector<unsigned char> flags(count);
  if (::mincore(reinterpret_cast<void*>(start), count * kPage, flags.data()) != 0) return 0;
  size_t present = 0;
  for (unsigned char f : flags) present += f & 1;
  return present;
}

TEST(HeapReserve, LaterAllocationsFindTheirPagesPresent) {
  if (!heapreserve::reserve(1 << 20)) GTEST_SKIP() << "this kernel or build cannot make memory present";
  // A block of the size of a long source text, which the allocator would
  // otherwise map on its own, page by page as it is first written.
  void* large = std::malloc(400 << 10);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(presentPages(large, 400 << 10), spannedPages(large, 400 << 10));
  std::free(large);
}

TEST(HeapReserve, LessThanAPageAsksForNothing) {
  // An estimate of 0 (an input that could not be looked at) must not change
  // how the allocator hands out memory.
  EXPECT_FALSE(heapreserve::reserve(0));
  EXPECT_FALSE(heapreserve::reserve(100));
}

TEST(HeapReserve, EstimateFollowsTheInputSize) {
  const fs::path dir = fs::temp_directory_path() / ("heapreserve_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "input.txt";
  std::ofstream(file) << std::string(1000, 'x');
  struct Case {
    fs::path path;
    size_t base, perByte, expected;
  } cases[] = {
      {file, 100, 3, 3100},
      {file, 0, 0, 0},
      {file, 1, std::size_t{1} << 40, std::size_t{16} << 20},  // held to the largest reserve
      {dir / "missing.txt", 100, 3, 0},
      {dir, 100, 3, 0},  // a folder is no input to size by
  };
  for (const Case& c : cases)
    EXPECT_EQ(heapreserve::forInput(c.path.string(), c.base, c.perByte), c.expected) << c.path << " " << c.perByte;
  fs::remove_all(dir);
}

}  // namespace
