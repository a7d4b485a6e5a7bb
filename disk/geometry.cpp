/*
 * Builds and checks TI disk geometries. makeGeometry shapes a new disk from sides, density and
 * tracks. geometryOfImage reads the geometry that sector 0 states and accepts it only when its
 * fields agree with each other and with the image size. Both return nullopt and pass a reason to
 * fail() when something does not fit.
 */
#include "disk/geometry.h"

#include "disk/bytes.h"

namespace disk {

namespace {

// Besides the formats this program creates, 35-track disks and the 16
// sectors per track of some double-density controllers are read.
bool knownTracks(int tracks) {
  // Reading also accepts 35 tracks, though makeGeometry creates only 40 or 80.
  return tracks == 35 || tracks == 40 || tracks == 80;
}
bool knownSectorsPerTrack(int spt) {
  // 9 is single density and 18 double density; 16 is read but never created.
  return spt == 9 || spt == 16 || spt == 18;
}

}  // namespace

std::string Geometry::describe() const {
  // Density comes from sectorsPerTrack, so a 16-sector image is described as double density.
  return std::string(sides == 1 ? "single" : "double") + " sided, " +
         (density() == Density::Single ? "single" : "double") + " density, " + std::to_string(tracks) +
         " tracks";
}

std::optional<Geometry> makeGeometry(int sides, Density density, int tracks, std::string* why) {
  if (sides != 1 && sides != 2) {
    fail(why, "a disk has 1 or 2 sides, not " + std::to_string(sides));
    return std::nullopt;
  }
  if (tracks != 40 && tracks != 80) {
    fail(why, "a disk has 40 or 80 tracks, not " + std::to_string(tracks));
    return std::nullopt;
  }
  // Single density gives 9 sectors per track and double gives 18; for example, 2 sides of 80
  // double-density tracks make 2880 sectors.
  return Geometry{sides, tracks, density == Density::Single ? 9 : 18};
}

std::optional<Geometry> geometryOfImage(std::string_view image, std::string* why) {
  // At least two whole sectors are required, which also guarantees that bytes 13 to 15 exist for
  // the mark check; 92161 bytes fail on the remainder.
  if (image.size() < 2 * kSectorSize || image.size() % kSectorSize != 0) {
    fail(why, "bad geometry: " + std::to_string(image.size()) +
                  " bytes are no whole number of 256-byte sectors of a TI disk");
    return std::nullopt;
  }
  if (image.substr(13, 3) != "DSK") {
    fail(why, "sector 0 holds no volume information (the mark \"DSK\" is missing)");
    return std::nullopt;
  }
  // Bytes 10 and 11 hold the total sector count high byte first; for example, 0x01 and 0x68 give
  // 360.
  const int stated = byteAt(image, 10) << 8 | byteAt(image, 11);
  // The fields are given in the order sides, tracks, sectors per track, taken from bytes 18, 17
  // and 12.
  Geometry g{byteAt(image, 18), byteAt(image, 17), byteAt(image, 12)};
  const int actual = static_cast<int>(image.size() / kSectorSize);
  std::string problem;
  // The checks run in this order and only the first problem found is reported.
  if (g.sides != 1 && g.sides != 2) {
    problem = "sector 0 gives " + std::to_string(g.sides) + " sides";
  } else if (!knownTracks(g.tracks)) {
    problem = "sector 0 gives " + std::to_string(g.tracks) + " tracks";
  } else if (!knownSectorsPerTrack(g.sectorsPerTrack)) {
    problem = "sector 0 gives " + std::to_string(g.sectorsPerTrack) + " sectors per track";
  } else if (g.totalSectors() != stated) {
    problem = "sector 0 gives " + std::to_string(stated) + " sectors, but " + std::to_string(g.sides) +
              " sides of " + std::to_string(g.tracks) + " tracks of " + std::to_string(g.sectorsPerTrack) +
              " sectors make " + std::to_string(g.totalSectors());
  } else if (stated != actual) {
    // This is reached only when sector 0 is consistent in itself, so the mismatch lies in the size
    // of the image.
    problem = "sector 0 gives " + std::to_string(stated) + " sectors, but the image holds " +
              std::to_string(actual);
  }
  if (!problem.empty()) {
    fail(why, "bad geometry: " + problem);
    return std::nullopt;
  }
  return g;
}

}  // namespace disk
