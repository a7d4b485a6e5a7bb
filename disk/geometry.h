// The shape of a TI floppy as a sector dump: sides, tracks and sectors per
// track, from 90 KB (one side, single density, 40 tracks) to 720 KB (two
// sides, double density, 80 tracks). Sector 0 of every image states its
// geometry; an image is trusted only when that statement and its size agree.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace disk {

constexpr size_t kSectorSize = 256;
// The allocation bitmap in sector 0 has room for this many allocation units;
// a larger disk counts two sectors per unit.
constexpr int kBitmapUnits = 1600;

enum class Density { Single, Double };

struct Geometry {
  int sides = 2;
  int tracks = 40;
  int sectorsPerTrack = 9;

  int totalSectors() const { return sides * tracks * sectorsPerTrack; }
  size_t imageBytes() const { return static_cast<size_t>(totalSectors()) * kSectorSize; }
  int sectorsPerUnit() const { return (totalSectors() + kBitmapUnits - 1) / kBitmapUnits; }
  int units() const { return (totalSectors() + sectorsPerUnit() - 1) / sectorsPerUnit(); }
  Density density() const { return sectorsPerTrack > 9 ? Density::Double : Density::Single; }
  // "double sided, single density, 40 tracks"
  std::string describe() const;
};

// The geometry of a new disk; nullopt with a reason for anything but 1 or 2
// sides and 40 or 80 tracks.
std::optional<Geometry> makeGeometry(int sides, Density density, int tracks, std::string* why);

// The geometry sector 0 states, checked against the image size. `why` names
// what does not fit ("bad geometry: ...").
std::optional<Geometry> geometryOfImage(std::string_view image, std::string* why);

}  // namespace disk
