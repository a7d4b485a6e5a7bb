/*
 * Tests putting build files onto images, reading and writing single files, and the failures of
 * loading and saving, each in a scratch folder. A blank one-sided image of 40 tracks with 9
 * sectors each has 360 sectors. Its two volume sectors leave 358 free, and the free counts in the
 * expected messages start from that.
 */
#include "disk/diskfile.h"

#include <gtest/gtest.h>

#include "common/fileutil.h"
#include "disk/test_images.h"
#include "tests/scratch.h"

namespace {

using namespace disk;

class DiskFile : public ScratchTest {
 protected:
  // Builds a program file whose header name is empty, so its TI name comes from the host file
  // name; its data is `sectors` sectors filled with `fill`.
  std::string program(const std::string& hostName, int sectors, char fill) {
    return write(hostName, testimages::tifiles("", 0x01, 0, 0x10, 0, 0, std::string(sectors * 256u, fill)));
  }
};

TEST_F(DiskFile, BuildFilesGoOntoANewImageUnderTheirTiNames) {
  const std::string prg = program("game", 3, 'p');
  // Flags 0x80 give DIS/VAR with record length 163, over two data sectors.
  const std::string merge =
      write("game-M", testimages::tifiles("", 0x80, 1, 0x20, 163, 2, std::string(512, 'm')));
  // build.dsk does not exist yet, so the default options create it.
  PutReport r = putFilesOnImage(path("build.dsk"), {prg, merge});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.created);
  EXPECT_EQ(r.written,
            (std::vector<PutFile>{{"GAME", "PROGRAM", 3, false}, {"GAME-M", "DIS/VAR 163", 2, false}}));
  EXPECT_EQ(r.written[1].describe(), "GAME-M (DIS/VAR 163, 2 sectors)");

  std::string why;
  auto image = loadImage(path("build.dsk"), &why);
  ASSERT_TRUE(image) << why;
  // The volume name comes from the image's file name.
  EXPECT_EQ(image->volumeName(), "BUILD");
  EXPECT_EQ(image->geometry().describe(), "double sided, single density, 40 tracks");
  // The extracted files carry the name; everything else is the file as built.
  std::string expected = fileutil::readFile(prg).value();
  // Bytes 16 to 19 are the only place where the extracted header differs from the built one.
  expected.replace(16, 4, "GAME");
  EXPECT_TRUE(image->extract("GAME", &why).value_or(why) == expected);

  // Writes the same host path again, now with 5 sectors; replace is on by default, so the second
  // put replaces GAME.
  program("game", 5, 'q');
  r = putFilesOnImage(path("build.dsk"), {prg});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.created);
  EXPECT_EQ(r.written, (std::vector<PutFile>{{"GAME", "PROGRAM", 5, true}}));
  image = loadImage(path("build.dsk"), &why);
  // GAME-M stays, so the disk still holds two files.
  EXPECT_EQ(image->files().size(), 2u);
  EXPECT_EQ(image->find("GAME")->fd.sectors, 5);
}

TEST_F(DiskFile, NothingChangesWhenOneFileCannotGoOn) {
  const std::string image = path("work.dsk");
  // A single side gives 360 sectors, 358 of them free.
  ASSERT_TRUE(saveImage(image, DiskImage::blank(Geometry{1, 40, 9}, "WORK"), nullptr));
  const std::string before = fileutil::readFile(image).value();
  struct Case {
    std::vector<std::string> files;
    PutFault fault;
    std::string error;
  };
  // Both long host names shorten to the same TI name, AVERYLONGN.
  const std::string small = program("averylongname1", 1, 'a');
  const std::string clash = program("averylongname2", 1, 'b');
  // 400 data sectors plus a descriptor make 401. After small's two sectors, 356 of the 358 are
  // free.
  const std::string big = program("big", 400, 'c');
  const std::string text =
      write("notes.txt", "just text, no header at all, and long enough to be one: " + std::string(100, '.'));
  const Case cases[] = {
      {{small, clash}, PutFault::Input, small + " and " + clash + " would both be AVERYLONGN on the disk"},
      {{small, big}, PutFault::Disk, "Disk full: BIG needs 401 sectors, 356 are free"},
      {{small, text}, PutFault::Input, text + " has no TIFILES or V9T9 header"},
      {{small, path("missing")}, PutFault::Input, path("missing") + ": cannot be opened"},
  };
  // In each case the first file goes on in memory and the last one fails. The image file must
  // still equal `before`, and the report must list nothing.
  for (const Case& c : cases) {
    PutReport r = putFilesOnImage(image, c.files);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.fault, c.fault) << c.error;
    // The failing file is the last one in each list.
    EXPECT_EQ(r.file, c.files.back()) << c.error;
    EXPECT_TRUE(r.written.empty()) << c.error;
    EXPECT_TRUE(fileutil::readFile(image).value() == before) << c.error;
  }
  // A missing image is not created when the put fails, and created stays false.
  PutReport r = putFilesOnImage(path("new.dsk"), {small, text});
  EXPECT_EQ(r.error, text + " has no TIFILES or V9T9 header");
  EXPECT_FALSE(r.created);
  EXPECT_TRUE(r.written.empty());
  EXPECT_FALSE(fileutil::fileExists(path("new.dsk")));
}

TEST_F(DiskFile, WithoutReplaceOrCreateTheImageMustBeThereAndTheNamesFree) {
  // replace and createMissing are both off.
  const PutOptions strict{false, false};
  const std::string game = program("game", 1, 'g');
  PutReport r = putFilesOnImage(path("none.dsk"), {game}, strict);
  EXPECT_EQ(r.fault, PutFault::Image);
  // The Image error carries no path, because the caller knows the image.
  EXPECT_EQ(r.error, "cannot be opened");
  EXPECT_FALSE(fileutil::fileExists(path("none.dsk")));

  const std::string image = path("work.dsk");
  ASSERT_TRUE(saveImage(image, DiskImage::blank(Geometry{1, 40, 9}, "WORK"), nullptr));
  r = putFilesOnImage(image, {game}, strict);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.written, (std::vector<PutFile>{{"GAME", "PROGRAM", 1, false}}));
  const std::string before = fileutil::readFile(image).value();
  // OTHER goes on in memory before GAME is found present, yet the image file must stay as it was.
  r = putFilesOnImage(image, {program("other", 1, 'o'), game}, strict);
  EXPECT_EQ(r.fault, PutFault::Present);
  EXPECT_EQ(r.error, "GAME is already on the disk");
  EXPECT_TRUE(r.written.empty());
  EXPECT_TRUE(fileutil::readFile(image).value() == before);
}

TEST_F(DiskFile, OneFileReadAndWrittenBackAsAnEditorDoes) {
  const std::string image = path("data.dsk");
  ASSERT_TRUE(saveImage(image, DiskImage::blank(Geometry{1, 40, 9}, "DATA"), nullptr));
  const std::string v1 = testimages::tifiles("SCORES", 0x80, 3, 0x10, 80, 1, std::string(256, 'a'));
  const std::string v2 = testimages::tifiles("SCORES", 0x80, 3, 0x20, 80, 2, std::string(512, 'b'));
  std::string why;
  // v1 and then v2 under the same name: the second call replaces the first.
  ASSERT_TRUE(writeFileToImage(image, "SCORES", v1, &why)) << why;
  ASSERT_TRUE(writeFileToImage(image, "SCORES", v2, &why)) << why;
  // v2 already names SCORES in its header, so it comes back byte for byte.
  EXPECT_TRUE(readFileFromImage(image, "SCORES", &why).value_or(why) == v2);
  EXPECT_FALSE(readFileFromImage(image, "OTHER", &why));
  EXPECT_EQ(why, image + ": no file OTHER on the disk");
  const std::string before = fileutil::readFile(image).value();
  EXPECT_FALSE(writeFileToImage(
      image, "HUGE", testimages::tifiles("", 0x01, 0, 0, 0, 0, std::string(400 * 256u, 'h')), &why));
  // 355 are free: 358 less SCORES' descriptor and its two data sectors.
  EXPECT_EQ(why, image + ": Disk full: HUGE needs 401 sectors, 355 are free");
  EXPECT_TRUE(fileutil::readFile(image).value() == before);
}

TEST_F(DiskFile, ImagesThatCannotBeReadOrWritten) {
  std::string why;
  EXPECT_FALSE(loadImage(path("none.dsk"), &why));
  EXPECT_EQ(why, path("none.dsk") + ": cannot be opened");
  // 1000 is not a multiple of 256.
  write("short.dsk", std::string(1000, '\0'));
  EXPECT_FALSE(loadImage(path("short.dsk"), &why));
  EXPECT_EQ(why, path("short.dsk") +
                     ": bad geometry: 1000 bytes are no whole number of 256-byte sectors of a TI disk");
  EXPECT_FALSE(saveImage(path("no/such/folder.dsk"), DiskImage::blank(Geometry{1, 40, 9}, "X"), &why));
  // The reason carries the system's error text.
  EXPECT_EQ(why, path("no/such/folder.dsk") + ": cannot be created (No such file or directory)");
  EXPECT_EQ(volumeNameFor("/a/b/my disk.dsk"), "DISK");
  EXPECT_EQ(volumeNameFor("/a/b/games.dsk"), "GAMES");
}

}  // namespace
