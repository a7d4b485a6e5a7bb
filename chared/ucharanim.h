// The animation preview's rules: which groupings can be played, which part
// of the small preview each frame shows, and which frame follows.
//
// A frame is a square of (BTY + 1) pattern pixels: one-row groups play their
// 8 x 8 characters, two-row groups their 16 x 16 blocks.
#pragma once

namespace ucharanim {

constexpr int kDefaultInterval = 500;  // ms
constexpr int kMinInterval = 100;
constexpr int kMaxInterval = 1000;
constexpr int kIntervalStep = 50;

// True when a user grouping of this size holds animation frames: one
// character row with more than one column, or two rows with an even number
// of columns.
bool animationShown(int btx, int bty);

// Area of the small preview (two screen pixels per pattern pixel inside a
// one-pixel frame) that frame f shows; right and bottom exclusive.
struct TFrameRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
TFrameRect frameSource(int frame, int bty);

// Number of frames in a block BTX + 1 pixels wide.
int frameCount(int btx, int bty);
// The frame after `frame`, back to 0 after the last one.
int nextFrame(int frame, int btx, int bty);
// `frame` itself while the block still has it, else 0 (the block may have
// shrunk while the animation ran).
int validFrame(int frame, int btx, int bty);

}  // namespace ucharanim
