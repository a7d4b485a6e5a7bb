// Frame selection of the animation preview.
#include "chared/ucharanim.h"

namespace ucharanim {

// True for one 8-row band wider than 8 pixels, or a 16-row band whose width is a multiple of 16:
// btx 31 plays, btx 23 does not.
bool animationShown(int btx, int bty) {
  return (bty == 7 && btx > 7) || (bty == 15 && (btx + 1) % 16 == 0);
}

// Frames are 2 * (BTY + 1) preview pixels wide, shifted by the one-pixel border.
TFrameRect frameSource(int frame, int bty) {
  const int w = 2 * (bty + 1);
  return {frame * w + 1, 1, (frame + 1) * w + 1, 2 * bty + 3};
}

int frameCount(int btx, int bty) {
  if (bty < 0) return 1;
  const int n = (btx + 1) / (bty + 1);
  return n < 1 ? 1 : n;
}

// Wraps once the next frame would start at or past the block's width.
int nextFrame(int frame, int btx, int bty) {
  return (frame + 1) * (bty + 1) >= btx + 1 ? 0 : frame + 1;
}

int validFrame(int frame, int btx, int bty) {
  return frame >= 0 && frame < frameCount(btx, bty) ? frame : 0;
}

}  // namespace ucharanim
