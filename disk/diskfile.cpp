#include "disk/diskfile.h"

#include "common/fileutil.h"
#include "disk/fiadfile.h"
#include "disk/tiname.h"

namespace disk {

std::optional<DiskImage> loadImage(const std::string& path, std::string* why) {
  std::string reason;
  auto bytes = fileutil::readFile(path, &reason);
  if (!bytes) {
    if (why) *why = path + ": " + reason;
    return std::nullopt;
  }
  auto image = DiskImage::fromBytes(std::move(*bytes), &reason);
  if (!image && why) *why = path + ": " + reason;
  return image;
}

bool saveImage(const std::string& path, const DiskImage& image, std::string* why) {
  if (fileutil::writeFile(path, image.bytes())) return true;
  if (why) *why = path + ": cannot be written";
  return false;
}

std::optional<std::string> readFileFromImage(const std::string& imagePath, std::string_view tiName,
                                             std::string* why) {
  auto image = loadImage(imagePath, why);
  if (!image) return std::nullopt;
  auto bytes = image->extract(tiName, why);
  if (!bytes && why) *why = imagePath + ": " + *why;
  return bytes;
}

bool writeFileToImage(const std::string& imagePath, std::string_view tiName, std::string_view fiadBytes,
                      std::string* why) {
  auto image = loadImage(imagePath, why);
  if (!image) return false;
  if (!image->add(fiadBytes, tiName, true, why)) {
    if (why) *why = imagePath + ": " + *why;
    return false;
  }
  return saveImage(imagePath, *image, why);
}

Geometry defaultGeometry() {
  return Geometry{2, 40, 9};
}

std::string volumeNameFor(const std::string& imagePath) {
  return checkedTiName(tiNameFromHostFile(imagePath), nullptr).value_or("DISK");
}

PutReport putFilesOnImage(const std::string& imagePath, const std::vector<std::string>& hostFiles) {
  PutReport report;
  std::optional<DiskImage> image;
  const bool existed = fileutil::fileExists(imagePath);
  if (existed) {
    auto bytes = fileutil::readFile(imagePath, &report.error);
    if (!bytes) return report;
    image = DiskImage::fromBytes(std::move(*bytes), &report.error);
    if (!image) return report;
  } else {
    image = DiskImage::blank(defaultGeometry(), volumeNameFor(imagePath));
  }
  // Reported only once the image is saved: a failure puts nothing on.
  std::vector<std::string> written;
  std::vector<std::string> names;
  for (const std::string& file : hostFiles) {
    std::string reason;
    auto bytes = fileutil::readFile(file, &reason);
    if (!bytes) {
      report.error = file + ": " + reason;
      return report;
    }
    auto content = readFiadFile(*bytes, file, &report.error);
    if (!content) return report;
    auto checked = checkedTiName(tiNameFor(*content, file), &report.error);
    if (!checked) {
      report.error = file + ": " + report.error;
      return report;
    }
    const std::string name = *checked;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != name) continue;
      report.error = hostFiles[i] + " and " + file + " would both be " + name + " on the disk";
      return report;
    }
    names.push_back(name);
    const FileEntry* old = image->find(name);
    const bool replacing = old && old->fd.name == name;
    if (!image->add(*bytes, name, true, &report.error)) return report;
    const FileEntry* entry = image->find(name);
    written.push_back(entry->fd.name + " (" + entry->type + ", " + std::to_string(entry->fd.sectors) +
                      " sectors)" + (replacing ? ", replacing the older version" : ""));
  }
  if (!fileutil::writeFile(imagePath, image->bytes())) {
    report.error = "cannot be written";
    return report;
  }
  report.created = !existed;
  report.written = std::move(written);
  return report;
}

}  // namespace disk
