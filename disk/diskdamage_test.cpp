// Damaged images: every damage is named, a damaged file cannot be taken
// off the disk, a damaged disk is not changed, and nothing crashes.
#include <gtest/gtest.h>

#include <random>

#include "disk/diskimage.h"
#include "disk/test_images.h"

namespace {

using namespace disk;
using testimages::Descriptor;
using testimages::putDescriptor;

// A sound image with one file GOOD (sectors 34-35) and its descriptor in
// sector 2; each case below breaks it in one way.
std::string soundImage() {
  // One side, 40 tracks and 9 sectors per track give the 360 sectors that the expected messages
  // name.
  std::string image = testimages::formatted(1, 40, 9);
  putDescriptor(image, 2, {"GOOD", 0x01, 0, 0, 0, 0, {{34, 2}}});
  testimages::setIndex(image, {2});
  return image;
}

TEST(DamagedImage, EachDamageIsNamed) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    std::string problem;
  };
  const Case cases[] = {
      {"index entry outside the disk",
       [](std::string& i) {
         // 400 lies at or past 360, the first sector number outside the disk.
         testimages::setIndex(i, {2, 400});
       },
       "entry 2 of the file descriptor index points to sector 400, outside the disk's 360 sectors"},
      {"index entry pointing at the index",
       [](std::string& i) {
         // Sector 1 lies below 2, the first sector a file may use.
         testimages::setIndex(i, {1, 2});
       },
       "entry 1 of the file descriptor index points to sector 1, one of the volume sectors "
       "(0 holds the volume information, 1 the file descriptor index)"},
      {"index entry pointing at an empty sector",
       [](std::string& i) {
         // Sector 50 does not start with a usable name, so it is not read as a descriptor.
         testimages::setIndex(i, {2, 50});
       },
       "entry 2 of the file descriptor index points to sector 50, which holds no file descriptor"},
      {"cluster beyond the last sector",
       [](std::string& i) {
         // The second cluster covers 358 to 361, and 358 + 4 passes 360. FAR comes first in the
         // index, yet GOOD still scans clean.
         putDescriptor(i, 3, {"FAR", 0x80, 3, 0, 80, 0, {{40, 1}, {358, 4}}});
         testimages::setIndex(i, {3, 2});
       },
       "FAR: cluster 2 (sectors 358 to 361) lies outside the disk's 360 sectors"},
      {"cluster in the volume sectors",
       [](std::string& i) {
         putDescriptor(i, 3, {"LOW", 0x80, 3, 0, 80, 0, {{1, 2}}});
         testimages::setIndex(i, {2, 3});
       },
       "LOW: cluster 1 (sectors 1 to 2) reaches into the volume sectors "
       "(0 holds the volume information, 1 the file descriptor index)"},
      {"chain coming back to its own sectors",
       [](std::string& i) {
         // Sectors 40-42 and 41-42 overlap. The end offsets 2 and 4 still rise, so decoding
         // passes, and claiming finds sector 41 already held by LOOP.
         putDescriptor(i, 3, {"LOOP", 0x80, 3, 0, 80, 0, {{40, 3}, {41, 2}}});
         testimages::setIndex(i, {2, 3});
       },
       "LOOP: its cluster chain runs in a loop: sector 41 comes twice"},
      {"chain through its own descriptor",
       [](std::string& i) {
         // The only data cluster is the descriptor sector itself, which the file has already
         // claimed.
         putDescriptor(i, 3, {"SELF", 0x80, 3, 0, 80, 0, {{3, 1}}});
         testimages::setIndex(i, {2, 3});
       },
       "SELF: its cluster chain runs in a loop: sector 3 comes twice"},
      {"sector of another file",
       [](std::string& i) {
         // Sector 35 is GOOD's second data sector; GOOD claims it first because its entry comes
         // first.
         putDescriptor(i, 3, {"THIEF", 0x80, 3, 0, 80, 0, {{35, 1}}});
         testimages::setIndex(i, {2, 3});
       },
       "THIEF: its sector 35 also belongs to GOOD"},
      {"descriptor listed twice",
       [](std::string& i) {
         // The second entry repeats the sector that the first entry already holds as a descriptor.
         testimages::setIndex(i, {2, 2});
       },
       "entry 2 of the file descriptor index points to sector 2 a second time"},
      {"descriptor in the data of another file",
       [](std::string& i) {
         // A name written into GOOD's data sector 35 makes it pass the index checks. It fails only
         // when it claims its own descriptor sector.
         i.replace(35 * 256, 10, "INSIDE    ");
         testimages::setIndex(i, {2, 35});
       },
       "INSIDE: its descriptor sector 35 also belongs to GOOD"},
      {"empty index entry before used ones",  // the files after it are hidden
       [](std::string& i) {
         putDescriptor(i, 3, {"HIDDEN", 0x80, 3, 0, 80, 0, {{40, 1}}});
         // Scanning stops at the zero first entry and names only the first non-zero entry after
         // it, entry 3.
         testimages::setIndex(i, {0, 0, 3, 2});
       },
       "entry 1 of the file descriptor index is empty, but entry 3 after it is not"},
      {"sector count that the chain does not hold", [](std::string& i) { i[2 * 256 + 15] = 5; },
       "GOOD: its descriptor gives 5 sectors, but its clusters hold 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = soundImage();
    c.damage(image);
    std::string why;
    // fromBytes loads each damaged image; the damage shows up in problems() and does not refuse
    // the load.
    auto d = DiskImage::fromBytes(image, &why);
    ASSERT_TRUE(d) << why;
    // Each case breaks exactly one thing, so exactly one problem is expected.
    ASSERT_EQ(d->problems().size(), 1u);
    EXPECT_EQ(d->problems()[0], c.problem);
    // The image stays as it is, whatever is asked.
    EXPECT_FALSE(
        d->add(testimages::tifiles("NEW", 1, 0, 0, 0, 0, std::string(256, 'x')), "NEW", false, &why));
    // add refuses before it checks the name or the content, so the reason repeats the first
    // problem.
    EXPECT_EQ(why, "the image is damaged (" + c.problem + "); it is not changed");
    // remove and rename refuse the same way, even with evenIfProtected set.
    EXPECT_FALSE(d->remove("GOOD", true, &why));
    EXPECT_FALSE(d->rename("GOOD", "BETTER", &why));
    // Byte equality shows that none of the refused calls touched the image.
    EXPECT_TRUE(d->bytes() == image);
  }
}

TEST(DamagedImage, SoundFilesOfADamagedDiskCanStillBeExtracted) {
  std::string image = soundImage();
  // LOOP is damaged, but GOOD is claimed first because its entry comes first in the index.
  putDescriptor(image, 3, {"LOOP", 0x80, 3, 0, 80, 0, {{40, 3}, {41, 2}}});
  testimages::setIndex(image, {2, 3});
  std::string why;
  auto d = DiskImage::fromBytes(image, &why);
  ASSERT_TRUE(d) << why;
  EXPECT_TRUE(d->extract("GOOD", &why)) << why;
  // extract refuses a damaged file and names its damage after the file name.
  EXPECT_FALSE(d->extract("LOOP", &why));
  EXPECT_EQ(why, "LOOP is damaged: its cluster chain runs in a loop: sector 41 comes twice");
}

// Random bytes in the index and the descriptors: every outcome is either a
// catalog or a named problem.
TEST(DamagedImage, GarbageInTheDirectorySectorsNeverCrashes) {
  // The fixed seed makes every run try the same 300 images.
  std::mt19937 random(21);
  for (int round = 0; round < 300; ++round) {
    std::string image = soundImage();
    // Garbles one to eight sectors from sector 1 on; sector 0 is never touched.
    const int sectors = 1 + static_cast<int>(random() % 8);
    for (int s = 1; s <= sectors; ++s)
      for (int b = 0; b < 256; ++b)
        if (random() % 3 == 0) image[s * 256 + b] = static_cast<char>(random());
    if (round % 2) {  // names that pass, so the chains get read
      for (int s = 2; s <= sectors; ++s) image.replace(s * 256, 4, "FILE");
    }
    std::string why;
    auto d = DiskImage::fromBytes(image, &why);
    // Garbage in the directory sectors must end up as problems, never as a failed load.
    ASSERT_TRUE(d) << why;
    for (const FileEntry& f : d->files()) {
      // Damaged files refuse extraction, while sound ones must come out whole.
      auto extracted = d->extract(f.fd.name, &why);
      if (extracted) {
        // Scanning checks that a sound file's clusters hold exactly fd.sectors sectors, so the
        // size is a 128-byte header plus that many sectors.
        EXPECT_EQ(extracted->size(), 128u + f.fd.sectors * 256u);
      }
    }
  }
}

}  // namespace
