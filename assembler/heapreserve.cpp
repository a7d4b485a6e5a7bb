#include "heapreserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "files.h"
#include "paths.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older C libraries do not name it
#endif

namespace ovra {

namespace {

// Measured: about 100 KB for any run, and a quarter more than the source
// (the text is held whole; symbols and listing lines add the rest).
constexpr size_t kBaseBytes = 96 << 10;
constexpr size_t kPage = 4096;

}  // namespace

void reserveHeapForSource(const std::string& sourcePath) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return;  // the sanitizer's allocator keeps a heap of its own
#endif
  struct stat info {};
  if (sourcePath.empty() || ::stat(hostPath(sourcePath).c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) > kMaxSourceBytes)
    return;
  const auto size = static_cast<size_t>(info.st_size);
  const size_t bytes = kBaseBytes + size + size / 4;
  // Larger blocks would otherwise be mapped on their own, outside the
  // reserve; and the free below must not hand the reserve straight back.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kMaxSourceBytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kMaxSourceBytes));
  void* block = std::malloc(bytes);
  if (!block) return;
  const auto start = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~std::uintptr_t{kPage - 1};
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~std::uintptr_t{kPage - 1};
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
  std::free(block);  // back to the top of the heap, where what follows is carved from
}

}  // namespace ovra
