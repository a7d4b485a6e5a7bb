/*
 * Checks the animation rules for groupings given as character columns and rows: which sizes can be
 * played, how many frames one play-through visits before it comes back to 0, which preview area a
 * frame maps to, and that a frame beyond a shrunken block falls back to 0.
 */
#include "chared/ucharanim.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ucharanim;

namespace {

// Frames played from frame 0 until the rule comes back to 0.
std::vector<int> playedFrames(int btx, int bty) {
  std::vector<int> frames{0};
  // Stops at the first return to 0; the cap of 64 ends the loop should the rule never wrap.
  for (int f = nextFrame(0, btx, bty); f != 0 && frames.size() < 64; f = nextFrame(f, btx, bty))
    frames.push_back(f);
  return frames;
}

TEST(Animation, VisibilityAndFramesByGroupSize) {
  struct Case {
    int cols, rows;
    bool shown;
    int frames;
  };
  for (const Case& c : {Case{4, 1, true, 4}, Case{4, 2, true, 2}, Case{2, 2, true, 1}, Case{3, 2, false, 0},
                        Case{1, 1, false, 0}, Case{2, 1, true, 2}, Case{16, 1, true, 16}, Case{1, 2, false, 0},
                        Case{4, 3, false, 0}}) {
    // Counts of 8-pixel characters become last pixel indices: 4 columns by 1 row gives btx 31 and
    // bty 7.
    const int btx = 8 * c.cols - 1;
    const int bty = 8 * c.rows - 1;
    EXPECT_EQ(animationShown(btx, bty), c.shown) << c.cols << "x" << c.rows;
    if (c.shown) {
      EXPECT_EQ(playedFrames(btx, bty).size(), static_cast<size_t>(c.frames)) << c.cols << "x" << c.rows;
      EXPECT_EQ(frameCount(btx, bty), c.frames);
    }
  }
}

TEST(Animation, FrameAreasOfThePreview) {
  // 8 x 8 frames are 16 preview pixels wide inside the one-pixel frame.
  const TFrameRect second = frameSource(1, 7);
  EXPECT_EQ(second.left, 17);
  EXPECT_EQ(second.top, 1);
  EXPECT_EQ(second.right, 33);
  EXPECT_EQ(second.bottom, 17);
  const TFrameRect sprite = frameSource(1, 15);
  EXPECT_EQ(sprite.left, 33);
  EXPECT_EQ(sprite.right, 65);
  EXPECT_EQ(sprite.bottom, 33);
}

TEST(Animation, FrameOfALargerBlockFallsBackToZero) {
  EXPECT_EQ(validFrame(3, 31, 7), 3);
  EXPECT_EQ(validFrame(3, 15, 7), 0);
  EXPECT_EQ(validFrame(-1, 31, 7), 0);
}

}  // namespace
