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

// Puts host TIFILES or V9T9 files onto an image under their TI names,
// replacing files of the same name; a missing image is created first. All
// files go on, or nothing changes, and then the report lists nothing.
struct PutReport {
  bool created = false;              // the image was missing and has been written
  std::vector<std::string> written;  // "GAME (PROGRAM, 9 sectors), replacing the older version"
  std::string error;                 // empty on success; names a host file, never the image
};
PutReport putFilesOnImage(const std::string& imagePath, const std::vector<std::string>& hostFiles);

}  // namespace disk
