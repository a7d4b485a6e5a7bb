// Disk images as host files: read whole, and written through a temporary
// copy renamed into place, so a failed write never leaves half an image.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disk/diskimage.h"

namespace disk {

// The image in the file; nullopt with "<path>: <reason>".
std::optional<DiskImage> loadImage(const std::string& path, std::string* why);
bool saveImage(const std::string& path, const DiskImage& image, std::string* why);

// One file of an image file as TIFILES bytes (header + sectors).
std::optional<std::string> readFileFromImage(const std::string& imagePath, std::string_view tiName,
                                             std::string* why);
// Puts TIFILES or V9T9 bytes onto an image file under `tiName`, replacing a
// file of that name, and writes the image back; on failure the image file
// stays as it was.
bool writeFileToImage(const std::string& imagePath, std::string_view tiName, std::string_view fiadBytes,
                      std::string* why);

// The disk a build writes to when the image does not exist yet: double
// sided, single density, 40 tracks, which every TI disk controller reads.
Geometry defaultGeometry();
// The volume name of a new image: its file name as a TI name, or "DISK"
// when that breaks the name rules.
std::string volumeNameFor(const std::string& imagePath);

// Puts host TIFILES or V9T9 files onto an image under their TI names. All
// files go on, or nothing changes and the report lists nothing.
struct PutOptions {
  bool replace = true;        // a file of the same name is replaced; else it stops the whole put
  bool createMissing = true;  // a missing image is created (defaultGeometry(), volumeNameFor())
};
struct PutFile {
  std::string name;  // on the disk
  std::string type;  // "PROGRAM", "DIS/VAR 163"
  int sectors = 0;
  bool replaced = false;
  // "GAME (PROGRAM, 9 sectors)"
  std::string describe() const;
  bool operator==(const PutFile&) const = default;
};
enum class PutFault {
  None,
  Image,    // the image cannot be read or written
  Input,    // a host file cannot be read, is no TI file, has no usable TI name or shares its name
  Present,  // without PutOptions::replace: a file of that name is on the disk
  Disk,     // the disk refuses the file: full, too scattered, damaged
};
struct PutReport {
  bool created = false;          // the image was missing and has been written
  std::vector<PutFile> written;  // in the order given
  PutFault fault = PutFault::None;
  std::string file;   // the host file being put on when the fault came
  std::string error;  // empty on success; never names the image, which the caller knows
};
PutReport putFilesOnImage(const std::string& imagePath, const std::vector<std::string>& hostFiles,
                          const PutOptions& options = {});

}  // namespace disk
