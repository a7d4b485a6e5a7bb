/*
 * Ties DiskImage to host files. It loads and saves whole images with the path put in front of any
 * reason, and moves single files in and out of an image file. putFilesOnImage puts a list of host
 * files onto an image in one pass: it reads or creates the image, checks and adds each host file
 * in memory, and writes the image once, after all have gone on. Any failure returns before the
 * image file is written, through a PutReport built fresh, so the report then lists no files.
 */
#include "disk/diskfile.h"

#include "common/fileutil.h"
#include "disk/fiadfile.h"
#include "disk/tiname.h"

namespace disk {

namespace {

// The image in the file; nullopt with the reason alone.
std::optional<DiskImage> readImage(const std::string& path, std::string* reason) {
  auto bytes = fileutil::readFile(path, reason);
  if (!bytes) return std::nullopt;
  // An image whose size fits no geometry fails here, with the geometry reason.
  return DiskImage::fromBytes(std::move(*bytes), reason);
}

PutReport failure(PutFault fault, const std::string& file, std::string error) {
  PutReport report;
  report.fault = fault;
  report.file = file;
  report.error = std::move(error);
  return report;
}

}  // namespace

std::optional<DiskImage> loadImage(const std::string& path, std::string* why) {
  std::string reason;
  auto image = readImage(path, &reason);
  // The path goes in front only here, so readImage's callers get the bare reason.
  if (!image && why) *why = path + ": " + reason;
  return image;
}

bool saveImage(const std::string& path, const DiskImage& image, std::string* why) {
  std::string reason;
  if (fileutil::writeFile(path, image.bytes(), &reason)) return true;
  if (why) *why = path + ": " + reason;
  return false;
}

std::optional<std::string> readFileFromImage(const std::string& imagePath, std::string_view tiName,
                                             std::string* why) {
  auto image = loadImage(imagePath, why);
  if (!image) return std::nullopt;
  auto bytes = image->extract(tiName, why);
  // extract's reason gets the image path in front, as loadImage's reason already has.
  if (!bytes && why) *why = imagePath + ": " + *why;
  return bytes;
}

bool writeFileToImage(const std::string& imagePath, std::string_view tiName, std::string_view fiadBytes,
                      std::string* why) {
  auto image = loadImage(imagePath, why);
  if (!image) return false;
  // replace is on, so a file of that name is replaced. The image file is saved only after a
  // successful add, so a failed add leaves it as it was.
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
  // With no reason wanted, a name that breaks the rules gives nullopt and the fallback: "/a/b/my
  // disk.dsk" gives DISK, "/a/b/games.dsk" gives GAMES.
  return checkedTiName(tiNameFromHostFile(imagePath), nullptr).value_or("DISK");
}

std::string PutFile::describe() const {
  return name + " (" + type + ", " + std::to_string(sectors) + " sectors)";
}

PutReport putFilesOnImage(const std::string& imagePath, const std::vector<std::string>& hostFiles,
                          const PutOptions& options) {
  std::string reason;
  const bool existed = fileutil::fileExists(imagePath);
  std::optional<DiskImage> image;
  // An existing image is always read. A missing one is read too when creation is off, so it fails
  // as an Image fault.
  if (existed || !options.createMissing) {
    image = readImage(imagePath, &reason);
    if (!image) return failure(PutFault::Image, "", reason);
  } else {
    image = DiskImage::blank(defaultGeometry(), volumeNameFor(imagePath));
  }
  // Reported only once the image is saved. Every file before the current
  // one went on, so written[i] is the file of hostFiles[i].
  std::vector<PutFile> written;
  for (const std::string& file : hostFiles) {
    auto bytes = fileutil::readFile(file, &reason);
    if (!bytes) return failure(PutFault::Input, file, file + ": " + reason);
    auto content = readFiadFile(*bytes, file, &reason);
    if (!content) return failure(PutFault::Input, file, reason);
    auto name = checkedTiName(tiNameFor(*content, file), &reason);
    if (!name) return failure(PutFault::Input, file, file + ": " + reason);
    // A later host file whose TI name repeats an earlier one's stops the put, and both host files
    // are named.
    for (size_t i = 0; i < written.size(); ++i)
      if (written[i].name == *name)
        return failure(PutFault::Input, file,
                       hostFiles[i] + " and " + file + " would both be " + *name + " on the disk");
    // find also matches without regard to case, so replacing is set only on an exact match, which
    // is the only kind that add replaces.
    const FileEntry* old = image->find(*name);
    const bool replacing = old && old->fd.name == *name;
    if (replacing && !options.replace)
      return failure(PutFault::Present, file, *name + " is already on the disk");
    if (!image->add(*content, *name, options.replace, &reason)) return failure(PutFault::Disk, file, reason);
    // Looked up again because add rescans the image, which leaves earlier FileEntry pointers such
    // as old stale.
    const FileEntry* entry = image->find(*name);
    written.push_back({entry->fd.name, entry->type, entry->fd.sectors, replacing});
  }
  // This is the single write of the image; every file is already on it in memory.
  if (std::string reason; !fileutil::writeFile(imagePath, image->bytes(), &reason))
    return failure(PutFault::Image, "", reason);
  PutReport report;
  // created can only be true after a blank image was made, because a missing image with creation
  // off has already failed.
  report.created = !existed;
  report.written = std::move(written);
  return report;
}

}  // namespace disk
