// A TI disk image in memory: a sector dump with the volume information in
// sector 0, the file descriptor index (up to 127 descriptor sectors, sorted
// by file name) in sector 1, one descriptor sector per file and the files'
// data in clusters of sectors.
//
// Opening checks the geometry; every other damage (an index entry pointing
// nowhere, a cluster outside the disk or in its volume sectors, a loop in a
// chain, sectors claimed twice) is collected in problems(). A damaged file
// cannot be extracted, and a damaged image is not changed. Every change
// either succeeds completely or leaves the image as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disk/allocation.h"
#include "disk/descriptor.h"
#include "disk/fiadfile.h"
#include "disk/geometry.h"

namespace disk {

constexpr int kMaxFiles = 127;

struct FileEntry {
  FileDescriptor fd;
  int descriptorSector = 0;
  std::string type;  // typeText()
  int records = 0;   // FIXED: the level-3 count; VARIABLE: counted in the data; PROGRAM: 0
  bool isProtected = false;
  std::string damage;  // empty for a sound file
};

class DiskImage {
 public:
  // A freshly formatted disk; the volume name must already be a checked TI name.
  static DiskImage blank(const Geometry& g, std::string_view volumeName);
  // Nullopt with the reason when sector 0 does not describe these bytes.
  static std::optional<DiskImage> fromBytes(std::string bytes, std::string* why);

  const std::string& bytes() const { return bytes_; }
  const Geometry& geometry() const { return geometry_; }
  std::string volumeName() const;
  // In the order of the file descriptor index.
  const std::vector<FileEntry>& files() const { return files_; }
  const std::vector<std::string>& problems() const { return problems_; }
  int freeSectors() const { return allocation_.freeSectorCount(); }
  int totalSectors() const { return geometry_.totalSectors(); }

  // The exact name first, else the one name that matches without regard to case.
  const FileEntry* find(std::string_view name) const;
  // The file as a TIFILES file: its descriptor's fields and name in the
  // header, followed by its sectors in chain order.
  std::optional<std::string> extract(std::string_view name, std::string* why) const;

  // Adds a TIFILES or V9T9 file under `tiName` (checked and put in upper
  // case). A file of that name is replaced only when `replace` is set.
  bool add(std::string_view fiadFile, std::string_view tiName, bool replace, std::string* why);
  // The same for a file already taken apart by readFiadFile().
  bool add(const FiadContent& content, std::string_view tiName, bool replace, std::string* why);
  // A protected file is removed only when `evenIfProtected` is set.
  bool remove(std::string_view name, bool evenIfProtected, std::string* why);
  bool rename(std::string_view oldName, std::string_view newName, std::string* why);

 private:
  DiskImage(std::string bytes, const Geometry& g);
  std::string_view sector(int n) const;
  void putSector(int n, std::string_view data);
  // Reads the index and every descriptor into files_, problems_ and the
  // allocation map (which also marks every sector a file uses).
  void scan();
  // The problem of an index entry, empty when it leads to a descriptor.
  std::string indexEntryProblem(int entry, int pointer, const std::vector<int>& owner) const;
  // Marks the sectors of a file as its own (`self`: its position in files_)
  // and in use; the damage met on the way, empty for a sound file.
  std::string claimSectors(const FileEntry& f, int self, std::vector<int>& owner);
  std::string ownerName(int owner) const;
  bool refuseWhenDamaged(std::string* why) const;
  // Writes the bitmap and an index of these descriptor sectors sorted by
  // the names they hold, then scans again.
  void commit(const AllocationMap& allocation, std::vector<int> descriptorSectors);
  std::vector<int> descriptorSectorsExcept(const FileEntry* left) const;

  std::string bytes_;
  Geometry geometry_;
  AllocationMap allocation_;
  std::vector<FileEntry> files_;
  std::vector<std::string> problems_;
};

}  // namespace disk
