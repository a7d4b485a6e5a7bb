#include "common/heapreserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older C libraries do not name it
#endif

namespace heapreserve {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kLargest = std::size_t{16} << 20;

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

}  // namespace

bool reserve(std::size_t bytes) {
  if (bytes < 2 * kPage || sanitized()) return false;
  if (bytes > kLargest) bytes = kLargest;
  // Blocks above the mapping threshold would get mappings of their own,
  // outside what is made present here; and without a trim threshold above
  // the reserve, the free below would hand the memory straight back.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargest));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kLargest));
  void* block = std::malloc(bytes);
  if (!block) return false;
  const auto start = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~std::uintptr_t{kPage - 1};
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~std::uintptr_t{kPage - 1};
  const bool present = end > start && ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0;
  // The block joins the top of the heap again, where the next allocations
  // are carved from.
  std::free(block);
  return present;
}

std::size_t forInput(const std::string& path, std::size_t base, std::size_t perInputByte) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size > (kLargest - base) / (perInputByte ? perInputByte : 1)) return kLargest;
  return base + perInputByte * size;
}

}  // namespace heapreserve
