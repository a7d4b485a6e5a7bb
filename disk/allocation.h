// The allocation bitmap of sector 0 (bytes 56 to 255): one bit per
// allocation unit, the lowest bit of each byte first, set when the unit is in
// use. Units beyond the end of the disk are kept set, so nothing is ever
// placed there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disk/descriptor.h"
#include "disk/geometry.h"

namespace disk {

constexpr size_t kBitmapOffset = 56;
constexpr size_t kBitmapBytes = 200;
// New descriptors go from sector 2 upwards, data from sector 34 upwards, so
// the first 32 descriptors keep together at the start of the disk.
constexpr int kFirstDescriptorSector = 2;
constexpr int kFirstDataSector = 34;

class AllocationMap {
 public:
  AllocationMap(const Geometry& g, std::string_view volumeSector);
  // A map of a blank disk: only the unit of sectors 0 and 1 in use.
  static AllocationMap blank(const Geometry& g);

  bool usedSector(int sector) const { return used_[unitOf(sector)]; }
  void useSectors(int first, int count);
  void freeSectors(int first, int count);
  int freeSectorCount() const;
  // A unit's worth of sectors for a descriptor: its first sector, or nullopt.
  std::optional<int> findDescriptorSector() const;
  // Clusters holding `sectors` data sectors: the first run that is big
  // enough, else pieces of the largest runs; nullopt when there is too little
  // room.
  std::optional<std::vector<Cluster>> findDataClusters(int sectors) const;
  // The 200 bytes for sector 0.
  std::string bitmapBytes() const;

 private:
  explicit AllocationMap(const Geometry& g);
  int unitOf(int sector) const { return sector / perUnit_; }
  // Free runs of units, the data area first, then what lies before it.
  std::vector<std::pair<int, int>> freeRuns() const;

  int perUnit_;
  int totalSectors_;
  std::vector<bool> used_;  // per unit of the disk
};

}  // namespace disk
