// Character pictures for the Screen tab: each code drawn 8 x 8 from the
// current patterns of the character-set model in the colours of its colour
// set, transparent showing the screen colour, as the TI shows it. The
// pictures are made again whenever a pattern of the model changed.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>

#include "screens/screen.h"

class TScreenGlyphs {
 public:
  // The set of the character-set model the screen is drawn with ("XB").
  static constexpr int kSet = 0;

  // The RGB colour of TI colour 1..16; transparent (1) is the screen colour.
  static QColor tiColor(int color, int screenColor);
  // The 8 x 8 picture of a code in the given colours.
  const QImage& glyph(int code, screens::ColorPair colors, int screenColor);
  // The whole screen, 8 pixels a cell.
  QImage render(const screens::Screen& screen);

 private:
  void dropWhenPatternsChanged();
  QHash<quint32, QImage> cache_;
  quint32 seenGeneration_ = ~0u;
};
