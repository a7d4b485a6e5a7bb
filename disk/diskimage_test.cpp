/*
 * Checks that DiskImage reads a hand-made image, gives back added TIFILES and V9T9 files byte for
 * byte on eight geometries, keeps the index sorted and the bitmap exact after adds, removes,
 * renames and replacements, and refuses bad changes with exact reasons while leaving the bytes as
 * they were. The helpers build data sectors from pattern tags. They also work out the used sectors
 * from the raw index and cluster chains alone, so the bitmap is checked against the image itself
 * rather than against DiskImage's own view.
 */
#include "disk/diskimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "disk/test_images.h"

namespace {

using namespace disk;
using testimages::pattern;
using testimages::tifiles;

// One pattern sector per tag, in the given order, so an extracted file shows whether its sectors
// came back in chain order.
std::string sectorsOf(std::initializer_list<int> tags) {
  std::string data;
  for (int t : tags) data += pattern(t);
  return data;
}

// Data tags start at 1000. Flags 0x01 are the ones the hand-made image lists as PROGRAM.
std::string programFile(const std::string& name, int sectors) {
  std::string data;
  for (int i = 0; i < sectors; ++i) data += pattern(1000 + i);
  return tifiles(name, 0x01, 0, 0x37, 0, 0, data);
}

// The default is 1 side, 40 tracks and 9 sectors: 360 sectors, of which 358 are free once sectors
// 0 and 1 are taken.
DiskImage blankDisk(int sides = 1, int tracks = 40, int sectorsPerTrack = 9) {
  return DiskImage::blank(Geometry{sides, tracks, sectorsPerTrack}, "WORK");
}

std::vector<std::string> names(const DiskImage& d) {
  std::vector<std::string> n;
  for (const FileEntry& f : d.files()) n.push_back(f.fd.name);
  return n;
}

// What the bitmap must say, worked out from the index and the chains alone.
std::set<int> sectorsInUse(const std::string& image) {
  // Bytes are read unsigned so the shifts below do not sign-extend.
  auto at = [&](size_t i) { return static_cast<uint8_t>(image[i]); };
  std::set<int> used = {0, 1};
  // Sector 1 holds up to 127 big-endian descriptor pointers, and a zero pointer ends the list.
  for (size_t i = 0; i < 127; ++i) {
    const int fdr = at(256 + 2 * i) << 8 | at(257 + 2 * i);
    if (fdr == 0) break;
    used.insert(fdr);
    int last = -1;
    // Cluster records start at offset 28 of a descriptor sector, three bytes each.
    for (size_t p = fdr * 256u + 28; p < fdr * 256u + 256; p += 3) {
      // Each record packs two 12-bit numbers. The first sector is byte p plus the low nibble of
      // p+1. The end offset is byte p+2 shifted up plus the high nibble of p+1.
      const int first = (at(p + 1) & 0x0F) << 8 | at(p);
      const int end = at(p + 2) << 4 | at(p + 1) >> 4;
      if (first == 0) break;
      // The end offset is the file-relative number of the cluster's last sector, so a cluster
      // covers end - last sectors, and last starts at -1. Example: a record (60, end 0) then one
      // (40, end 2) gives 60..60, then 40..41.
      for (int s = first; s <= first + end - last - 1; ++s) used.insert(s);
      last = end;
    }
  }
  return used;
}

void expectExactBitmap(const DiskImage& d) {
  const std::string& image = d.bytes();
  const int perUnit = d.geometry().sectorsPerUnit();
  const std::set<int> used = sectorsInUse(image);
  // 1600 bits from offset 56, lowest bit first in each byte. Units past the end of the disk must
  // read as used.
  for (int unit = 0; unit < 1600; ++unit) {
    bool expected = unit * perUnit >= d.totalSectors();
    for (int s = unit * perUnit; s < (unit + 1) * perUnit; ++s) expected |= used.count(s) > 0;
    const bool bit = static_cast<uint8_t>(image[56 + unit / 8]) >> (unit % 8) & 1;
    ASSERT_EQ(bit, expected) << "allocation unit " << unit;
  }
}

// files() follows the index, so sorted names mean a sorted index.
void expectSortedIndex(const DiskImage& d) {
  std::vector<std::string> n = names(d);
  EXPECT_TRUE(std::is_sorted(n.begin(), n.end())) << ::testing::PrintToString(n);
}

TEST(DiskImage, ReadsAHandMadeImageWithAFragmentedFile) {
  std::string image = testimages::formatted(1, 40, 9, "MYDISK");
  // DATA lies in sectors 60, then 40 and 41: out of disk order.
  testimages::putDescriptor(image, 3, {"DATA", 0x88, 3, 0x1C, 80, 3, {{60, 1}, {40, 2}}});
  testimages::putDescriptor(image, 2, {"LOAD", 0x01, 0, 0x20, 0, 0, {{34, 2}}});
  // The index lists sector 3 (DATA) before sector 2 (LOAD), in name order, and files() keeps that
  // order.
  testimages::setIndex(image, {3, 2});
  // Variable records are a length byte and its bytes, and 0xFF ends a sector's records: ABC, Z and
  // HI give the 3 records checked below.
  std::string var1 = std::string("\x03") + "ABC" + std::string("\x01") + "Z" + "\xFF";
  std::string var2 = std::string("\x02") + "HI" + "\xFF";
  var1.resize(256, '\0');
  var2.resize(256, '\0');
  testimages::fill(image, 60, var1);
  testimages::fill(image, 40, var2);
  testimages::fill(image, 41, std::string(1, '\xFF') + std::string(255, '\0'));
  testimages::fill(image, 34, pattern(34));
  testimages::fill(image, 35, pattern(35));

  std::string why;
  auto d = DiskImage::fromBytes(image, &why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(d->volumeName(), "MYDISK");
  EXPECT_TRUE(d->problems().empty()) << d->problems().front();
  ASSERT_EQ(names(*d), (std::vector<std::string>{"DATA", "LOAD"}));
  const FileEntry& data = d->files()[0];
  EXPECT_EQ(data.type, "DIS/VAR 80");
  EXPECT_EQ(data.fd.sectors, 3);
  EXPECT_EQ(data.records, 3);
  EXPECT_TRUE(data.isProtected);
  EXPECT_EQ(d->files()[1].type, "PROGRAM");
  // 360 sectors minus sectors 0 and 1, minus descriptors 2 and 3, minus 3 + 2 data sectors: 351.
  EXPECT_EQ(d->freeSectors(), 360 - 2 - 2 - 5);

  // The lower-case name is found without regard to case. The data comes back in chain order: 60,
  // then 40, then 41.
  EXPECT_EQ(
      d->extract("data", &why).value_or(why),
      tifiles("DATA", 0x88, 3, 0x1C, 80, 3, var1 + var2 + std::string(1, '\xFF') + std::string(255, '\0')));
  EXPECT_EQ(d->extract("LOAD", &why).value_or(why),
            tifiles("LOAD", 0x01, 0, 0x20, 0, 0, sectorsOf({34, 35})));
  EXPECT_FALSE(d->extract("NONE", &why));
  EXPECT_EQ(why, "no file NONE on the disk");
}

TEST(DiskImage, AddListExtractGivesTheSameBytesOnEveryGeometry) {
  const Geometry geometries[] = {{1, 40, 9}, {2, 40, 9}, {1, 40, 18}, {2, 40, 18},
                                 {1, 80, 9}, {2, 80, 9}, {1, 80, 18}, {2, 80, 18}};
  const std::vector<std::string> files = {
      programFile("HELLO", 9),
      tifiles("NOTES", 0x80, 3, 0x2A, 80, 2, sectorsOf({1, 2})),
      tifiles("TABLE", 0x02, 2, 0, 128, 7, sectorsOf({3, 4, 5, 6})),
      tifiles("LONG", 0x82, 1, 0x10, 254, 3, sectorsOf({7, 8, 9})),
      tifiles("EMPTY", 0x00, 3, 0, 80, 0, ""),
  };
  for (const Geometry& g : geometries) {
    SCOPED_TRACE(g.describe());
    DiskImage d = DiskImage::blank(g, "ROUND");
    std::string why;
    // Bytes 16 to 25 of each built header hold the name; c_str() cuts it at the first NUL.
    for (const std::string& f : files) ASSERT_TRUE(d.add(f, f.substr(16, 10).c_str(), false, &why)) << why;
    auto reread = DiskImage::fromBytes(d.bytes(), &why);
    ASSERT_TRUE(reread) << why;
    EXPECT_TRUE(reread->problems().empty());
    // The names come back sorted whatever the order of adding.
    EXPECT_EQ(names(*reread), (std::vector<std::string>{"EMPTY", "HELLO", "LONG", "NOTES", "TABLE"}));
    for (const std::string& f : files)
      EXPECT_EQ(reread->extract(f.substr(16, 10).c_str(), &why).value_or(why), f);
    const int perUnit = g.sectorsPerUnit();
    // Sectors 0 and 1, one unit for each of the 5 descriptors, and the data of HELLO, NOTES, TABLE
    // and LONG, each rounded up to whole units; EMPTY has no data. With 2 sectors a unit:
    // 1+5+5+1+2+2 = 16 units, 32 sectors.
    const int units = (2 + perUnit - 1) / perUnit + 5 + (9 + perUnit - 1) / perUnit +
                      (2 + perUnit - 1) / perUnit + (4 + perUnit - 1) / perUnit + (3 + perUnit - 1) / perUnit;
    EXPECT_EQ(reread->freeSectors(), g.totalSectors() - units * perUnit);
    expectExactBitmap(*reread);
  }
}

TEST(DiskImage, V9T9FilesKeepTheirDescriptorFields) {
  // The header fields sit at descriptor offsets: flags at 12, records per sector at 13, the sector
  // count's low byte at 15, the record length at 17 and the level-3 count at 18.
  std::string v9t9(128, '\0');
  v9t9.replace(0, 10, "SCORES    ");
  v9t9[12] = 0x00;  // DIS/FIX
  v9t9[13] = 3;
  v9t9[15] = 2;
  v9t9[17] = 80;
  v9t9[18] = 5;  // five records, low byte first
  DiskImage d = blankDisk();
  std::string why;
  ASSERT_TRUE(d.add(v9t9 + sectorsOf({1, 2}), "SCORES", false, &why)) << why;
  EXPECT_EQ(d.files()[0].records, 5);
  EXPECT_EQ(d.extract("SCORES", &why).value_or(why), tifiles("SCORES", 0x00, 3, 0, 80, 5, sectorsOf({1, 2})));
  // Host tools write the name padded with NULs; the descriptor has blanks.
  v9t9.replace(0, 10, std::string("HI\0\0\0\0\0\0\0\0", 10));
  // readFiadFile is called directly so the NUL-padded name can be seen decoded as "HI".
  auto content = readFiadFile(v9t9 + sectorsOf({1, 2}), "hi", &why);
  ASSERT_TRUE(content) << why;
  EXPECT_EQ(content->fields.name, "HI");
  EXPECT_EQ(content->fields.level3Records, 5);
}

TEST(DiskImage, ChangesKeepTheIndexSortedAndTheBitmapExact) {
  DiskImage d = blankDisk();
  std::string why;
  for (const char* n : {"ZETA", "ALPHA", "MID", "BETA"})
    ASSERT_TRUE(d.add(programFile(n, 3), n, false, &why)) << why;
  expectSortedIndex(d);
  expectExactBitmap(d);
  ASSERT_TRUE(d.remove("MID", false, &why)) << why;
  ASSERT_TRUE(d.rename("ZETA", "AAA", &why)) << why;
  EXPECT_EQ(names(d), (std::vector<std::string>{"AAA", "ALPHA", "BETA"}));
  expectExactBitmap(d);
  // 358 minus three files of one descriptor and 3 data sectors each: 346.
  EXPECT_EQ(d.freeSectors(), 358 - 3 * 4);

  // Each refusal below is compared byte for byte with this snapshot.
  const std::string before = d.bytes();
  struct Refusal {
    std::function<bool(std::string*)> change;
    std::string reason;
  };
  const Refusal refusals[] = {
      {[&](std::string* w) { return d.add(programFile("X", 1), "ALPHA", false, w); },
       "ALPHA is already on the disk"},
      {[&](std::string* w) { return d.rename("AAA", "BETA", w); }, "BETA is already on the disk"},
      {[&](std::string* w) { return d.rename("AAA", "TOO.LONG.NAME", w); },
       "\"TOO.LONG.NAME\" is longer than 10 characters"},
      {[&](std::string* w) { return d.remove("GONE", false, w); }, "no file GONE on the disk"},
      {[&](std::string* w) { return d.add("short", "SHORT", false, w); },
       "SHORT is shorter than a TIFILES or V9T9 header (128 bytes)"},
      {[&](std::string* w) { return d.add(std::string(200, 'x'), "JUNK", false, w); },
       "JUNK has no TIFILES or V9T9 header"},
      {[&](std::string* w) { return d.add(programFile("CUT", 3).substr(0, 128 + 512), "CUT", false, w); },
       "CUT holds 512 bytes after its header, but the header announces 3 sectors (768 bytes)"},
  };
  for (const Refusal& r : refusals) {
    std::string reason;
    EXPECT_FALSE(r.change(&reason)) << r.reason;
    EXPECT_EQ(reason, r.reason);
    EXPECT_TRUE(d.bytes() == before) << "a refused change leaves the image as it was: " << r.reason;
  }

  // The lower-case name is stored as ALPHA, and the entry is replaced, so the count stays 3.
  ASSERT_TRUE(d.add(programFile("ALPHA", 10), "alpha", true, &why)) << why;
  EXPECT_EQ(d.find("ALPHA")->fd.sectors, 10);
  EXPECT_EQ(d.files().size(), 3u);
  expectExactBitmap(d);
}

TEST(DiskImage, ProtectedFilesStayUnlessForced) {
  DiskImage d = blankDisk();
  std::string why;
  // Flags 0x09 share bit 0x08 with the protected DATA file's 0x88.
  ASSERT_TRUE(d.add(tifiles("KEEP", 0x09, 0, 0, 0, 0, pattern(1)), "KEEP", false, &why));
  EXPECT_FALSE(d.remove("KEEP", false, &why));
  EXPECT_EQ(why, "KEEP is protected");
  EXPECT_TRUE(d.remove("KEEP", true, &why)) << why;
  EXPECT_TRUE(d.files().empty());
}

TEST(DiskImage, FileSpreadOverTheHolesOfAFullDiskReadsBackWhole) {
  DiskImage d = blankDisk();
  std::string why;
  // 358 free sectors: 34 files of 1 + 9 data sectors leave 18 free.
  for (int i = 0; i < 34; ++i)
    ASSERT_TRUE(d.add(programFile("F" + std::to_string(i), 9), "F" + std::to_string(i), false, &why)) << why;
  EXPECT_EQ(d.freeSectors(), 18);
  // Removes F0, F4, …, F32: nine files of 10 sectors each.
  for (int i = 0; i < 34; i += 4) ASSERT_TRUE(d.remove("F" + std::to_string(i), false, &why)) << why;
  // 9 holes of 10 sectors plus 18: a file of 60 sectors must be spread.
  const std::string big = programFile("BIG", 60);
  ASSERT_TRUE(d.add(big, "BIG", false, &why)) << why;
  // More than four clusters shows the file was spread over the holes rather than kept in one run.
  EXPECT_GT(d.find("BIG")->fd.clusters.size(), 4u);
  auto reread = DiskImage::fromBytes(d.bytes(), &why);
  ASSERT_TRUE(reread) << why;
  EXPECT_TRUE(reread->problems().empty());
  EXPECT_EQ(reread->extract("BIG", &why).value_or(why), big);
  expectExactBitmap(*reread);
  expectSortedIndex(*reread);
}

TEST(DiskImage, FileNeedingMoreThan76PiecesIsRefused) {
  std::string image = testimages::formatted(1, 40, 9);
  // Every even sector from 34 is marked used, leaving the odd sectors 35..359 as 163 single free
  // sectors.
  for (int s = 34; s < 360; s += 2) testimages::markUsed(image, s);  // 163 single free sectors
  std::string why;
  auto d = DiskImage::fromBytes(image, &why);
  ASSERT_TRUE(d) << why;
  // The descriptor takes sector 2; the run 3..33 and 75 singles hold 106.
  EXPECT_TRUE(d->add(programFile("FITS", 106), "FITS", false, &why)) << why;
  // One run plus 75 singles: 76 clusters, the most a descriptor can hold.
  EXPECT_EQ(d->find("FITS")->fd.clusters.size(), 76u);
  auto reread = DiskImage::fromBytes(d->bytes(), &why);
  EXPECT_TRUE(reread->extract("FITS", &why).value_or(why) == programFile("FITS", 106));

  // A fresh image, since the first add used up the room.
  d = DiskImage::fromBytes(image, &why);
  const std::string before = d->bytes();
  // 107 data sectors would need the run plus 76 singles: 77 pieces.
  EXPECT_FALSE(d->add(programFile("SPREAD", 107), "SPREAD", false, &why));
  EXPECT_EQ(why, "the free space is too scattered: SPREAD would need 77 pieces, a file can have 76");
  EXPECT_TRUE(d->bytes() == before);
}

TEST(DiskImage, FullDiskSaysSoBeforeAnythingChanges) {
  DiskImage d = blankDisk();
  std::string why;
  // FILL takes 351 sectors, leaving 7; OLD then takes 6, leaving 1.
  ASSERT_TRUE(d.add(programFile("FILL", 350), "FILL", false, &why)) << why;
  ASSERT_TRUE(d.add(programFile("OLD", 5), "OLD", false, &why)) << why;
  EXPECT_EQ(d.freeSectors(), 1);
  const std::string before = d.bytes();
  // One data sector plus a descriptor is 2 sectors.
  EXPECT_FALSE(d.add(programFile("NEW", 1), "NEW", false, &why));
  EXPECT_EQ(why, "Disk full: NEW needs 2 sectors, 1 are free");
  // OLD's 6 sectors count as free when replacing: 1 + 6 = 7, but 1 + 7 are needed.
  EXPECT_FALSE(d.add(programFile("OLD", 7), "OLD", true, &why));
  EXPECT_EQ(why, "Disk full: OLD needs 8 sectors, 7 are free") << "the old version's room counts";
  EXPECT_TRUE(d.bytes() == before);
  // The room of the old version is what the new one may use.
  EXPECT_TRUE(d.add(programFile("OLD", 6), "OLD", true, &why)) << why;
  EXPECT_EQ(d.freeSectors(), 0);
}

TEST(DiskImage, HoldsExactly127Files) {
  DiskImage d = blankDisk();
  std::string why;
  // Adding in descending order puts each new name ahead of earlier ones, so the index is re-sorted
  // each time. 127 files of 2 sectors use 254 of the 358 sectors.
  for (int i = 126; i >= 0; --i) {
    const std::string n = "FILE" + std::to_string(i);
    ASSERT_TRUE(d.add(tifiles(n, 0x80, 3, 1, 80, 1, pattern(i)), n, false, &why)) << n << ": " << why;
  }
  auto reread = DiskImage::fromBytes(d.bytes(), &why);
  ASSERT_TRUE(reread) << why;
  ASSERT_EQ(reread->files().size(), 127u);
  expectSortedIndex(*reread);
  expectExactBitmap(*reread);
  EXPECT_EQ(reread->extract("FILE77", &why).value_or(why), tifiles("FILE77", 0x80, 3, 1, 80, 1, pattern(77)));
  const std::string before = d.bytes();
  EXPECT_FALSE(d.add(programFile("ONEMORE", 1), "ONEMORE", false, &why));
  EXPECT_EQ(why, "Directory full: a disk holds at most 127 files");
  EXPECT_TRUE(d.bytes() == before);
  // FILE3 grows from 1 to 2 data sectors, which the 104 free sectors hold, and replacing it needs
  // no new index slot.
  EXPECT_TRUE(d.add(programFile("FILE3", 2), "FILE3", true, &why)) << "replacing needs no new entry: " << why;
}

}  // namespace
