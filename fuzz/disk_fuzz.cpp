// Fuzzes the disk image reader and the changes on whatever it accepts. The
// input is the start of an image; it is padded with zeros to the size its
// sector 0 states, so short inputs reach the index and the descriptors. A
// sound image must stay sound after every change.
#include <cstddef>
#include <cstdint>
#include <string>

#include "disk/diskimage.h"

namespace {

constexpr size_t kLargestImage = 2880 * 256;

std::string paddedImage(const uint8_t* data, size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size);
  if (image.size() >= 256) {
    const size_t stated = (static_cast<size_t>(data[10]) << 8 | data[11]) * 256;
    if (stated > image.size() && stated <= kLargestImage) image.resize(stated, '\0');
  }
  return image;
}

void requireSound(const disk::DiskImage& image) {
  std::string why;
  auto reread = disk::DiskImage::fromBytes(image.bytes(), &why);
  if (!reread || !reread->problems().empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto image = disk::DiskImage::fromBytes(paddedImage(data, size), &why);
  if (!image) return 0;
  for (const disk::FileEntry& f : image->files()) (void)image->extract(f.fd.name, &why);
  const bool sound = image->problems().empty();

  std::string file(128 + 512, '\0');
  file.replace(0, 8, "\x07TIFILES");
  file[9] = 2;
  file[10] = 0x01;
  (void)image->add(file, "FUZZ", true, &why);
  if (!image->files().empty()) {
    (void)image->rename(image->files().front().fd.name, "RENAMED", &why);
    (void)image->remove("RENAMED", true, &why);
  }
  // A change that broke a sound image leaves its damage behind, so one
  // check after all of them finds it.
  if (sound) requireSound(*image);
  return 0;
}
