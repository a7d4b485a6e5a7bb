/*
 * Keeps one used flag per allocation unit and turns sector requests into unit operations through
 * unitOf, so using any sector of a unit marks the whole unit. A map is read from the sector-0
 * bitmap or starts blank, and both ways mark the units of sectors 0 and 1 used. freeSectors skips
 * those two sectors. Allocation searches freeRuns, which lists the data area before the area that
 * lies in front of it, and bitmapBytes writes the flags back with units beyond the disk set.
 */
#include "disk/allocation.h"

#include <algorithm>
#include <cstdint>

namespace disk {

AllocationMap::AllocationMap(const Geometry& g)
    : perUnit_(g.sectorsPerUnit()), totalSectors_(g.totalSectors()), used_(g.units(), false) {}

AllocationMap::AllocationMap(const Geometry& g, std::string_view volumeSector) : AllocationMap(g) {
  // Unit u is bit u % 8 of byte 56 + u / 8, lowest bit first, so volumeSector must reach the byte
  // of the last unit.
  for (size_t u = 0; u < used_.size(); ++u)
    used_[u] = static_cast<uint8_t>(volumeSector[kBitmapOffset + u / 8]) >> (u % 8) & 1;
  useSectors(0, 2);  // the volume sectors, whatever the bitmap says
}

AllocationMap AllocationMap::blank(const Geometry& g) {
  AllocationMap map(g);
  map.useSectors(0, 2);
  return map;
}

void AllocationMap::useSectors(int first, int count) {
  // The loop is clipped at the disk end, and every sector marks its whole unit.
  for (int s = first; s < first + count && s < totalSectors_; ++s) used_[unitOf(s)] = true;
}

void AllocationMap::freeSectors(int first, int count) {
  for (int s = first; s < first + count && s < totalSectors_; ++s)
    if (s >= 2) used_[unitOf(s)] = false;
}

int AllocationMap::freeSectorCount() const {
  int units = static_cast<int>(std::count(used_.begin(), used_.end(), false));
  // The last unit of a disk whose size is no multiple of the unit may be short.
  int sectors = units * perUnit_;
  const int lastUnit = static_cast<int>(used_.size()) - 1;
  // A free last unit may extend past the disk. With two sectors per unit and 5 sectors, unit 2
  // starts at sector 4, so 2*2 + 2 - 5 = 1 sector is taken off.
  if (!used_[lastUnit]) sectors -= lastUnit * perUnit_ + perUnit_ - totalSectors_;
  return sectors;
}

std::optional<int> AllocationMap::findDescriptorSector() const {
  for (int u = unitOf(kFirstDescriptorSector); u < static_cast<int>(used_.size()); ++u)
    if (!used_[u]) return u * perUnit_;
  return std::nullopt;
}

std::vector<std::pair<int, int>> AllocationMap::freeRuns() const {
  const int units = static_cast<int>(used_.size());
  // min keeps the split point inside a disk that has fewer units than the data start.
  const int dataStart = std::min(unitOf(kFirstDataSector), units);
  std::vector<std::pair<int, int>> runs;
  auto collect = [&](int from, int to) {
    for (int u = from; u < to;) {
      if (used_[u]) {
        ++u;
        continue;
      }
      int end = u;
      while (end < to && !used_[end]) ++end;
      runs.emplace_back(u, end - u);
      u = end;
    }
  };
  // A free run that crosses the data start is split there into two runs.
  collect(dataStart, units);
  collect(0, dataStart);
  return runs;
}

std::optional<std::vector<Cluster>> AllocationMap::findDataClusters(int sectors) const {
  std::vector<Cluster> clusters;
  if (sectors <= 0) return clusters;
  const int lastSector = totalSectors_;
  auto sectorsIn = [&](int unit, int count) {
    // These are the sectors in count units starting at unit, clipped so a short last unit counts
    // only its real sectors.
    return std::min((unit + count) * perUnit_, lastSector) - unit * perUnit_;
  };
  const auto runs = freeRuns();
  for (const auto& [unit, count] : runs) {
    // First fit, in freeRuns order: the data area before the space in front of it.
    if (sectorsIn(unit, count) >= sectors) return std::vector<Cluster>{{unit * perUnit_, sectors}};
  }
  // The largest runs first keep the pieces few (a descriptor holds 76);
  // the chain then lists them in disk order.
  auto bySize = runs;
  // A stable sort keeps the freeRuns order among runs of equal size.
  std::stable_sort(bySize.begin(), bySize.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  int missing = sectors;
  for (const auto& [unit, count] : bySize) {
    // Runs are taken greedily. For 6 sectors from runs of 3, 2 and 2, it takes 3, 2 and then 1.
    const int take = std::min(missing, sectorsIn(unit, count));
    clusters.push_back({unit * perUnit_, take});
    missing -= take;
    if (missing == 0) break;
  }
  if (missing > 0) return std::nullopt;
  std::sort(clusters.begin(), clusters.end(),
            [](const Cluster& a, const Cluster& b) { return a.firstSector < b.firstSector; });
  return clusters;
}

std::string AllocationMap::bitmapBytes() const {
  std::string bits(kBitmapBytes, '\0');
  for (size_t u = 0; u < kBitmapBytes * 8; ++u) {
    // Units past the end of the disk are written as used.
    const bool set = u >= used_.size() || used_[u];
    if (set) bits[u / 8] = static_cast<char>(static_cast<uint8_t>(bits[u / 8]) | 1u << (u % 8));
  }
  return bits;
}

}  // namespace disk
