/*
 * Turns character codes into 8 x 8 pixel images from the shared character patterns and the TI
 * colours, and draws whole screens from them. Each glyph is cached under its code and colours; the
 * whole cache is dropped once the pattern generation counter moves on, so edited patterns show at
 * the next lookup.
 */
#include "screens/window/screenglyphs.h"

#include <QPainter>

#include "chared/uchargrid.h"
#include "chared/uticharset.h"

QColor TScreenGlyphs::tiColor(int color, int screenColor) {
  // Colour 1 is transparent and takes the screen colour; when the screen is transparent too, black
  // (2). Anything outside 1..16 is drawn as 2.
  if (color == 1) color = screenColor == 1 ? 2 : screenColor;  // a transparent screen shows black
  if (color < 1 || color > 16) color = 2;
  return QColor::fromRgb(uchargrid::kPalette[static_cast<size_t>(color - 1)].rgb);
}

void TScreenGlyphs::dropWhenPatternsChanged() {
  const quint32 now = uTICharset::patternGeneration();
  if (now == seenGeneration_) return;
  cache_.clear();
  seenGeneration_ = now;
}

const QImage& TScreenGlyphs::glyph(int code, screens::ColorPair colors, int screenColor) {
  dropWhenPatternsChanged();
  // Packs code into 8 bits and foreground, background and screen colour into 5 bits each from bits
  // 8, 13 and 18, so one number tells every colour combination apart.
  const quint32 key = static_cast<quint32>(code & 255) | static_cast<quint32>(colors.fg & 31) << 8 |
                      static_cast<quint32>(colors.bg & 31) << 13 | static_cast<quint32>(screenColor & 31) << 18;
  auto found = cache_.find(key);
  if (found != cache_.end()) return *found;
  QImage image(8, 8, QImage::Format_RGB32);
  const QRgb fg = tiColor(colors.fg, screenColor).rgb();
  const QRgb bg = tiColor(colors.bg, screenColor).rgb();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      image.setPixel(x, y,
                     uTICharset::CSPREV.at(8 * kSet + x, 8 * (code & 255) + y) == uTICharset::PreviewBitmap::kBlack
                         ? fg
                         : bg);
  return *cache_.insert(key, image);
}

QImage TScreenGlyphs::render(const screens::Screen& screen) {
  QImage image(8 * screen.width, 8 * screen.height, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int r = 0; r < screen.height; ++r)
    for (int c = 0; c < screen.width; ++c) {
      const int code = screen.at(r, c);
      painter.drawImage(8 * c, 8 * r, glyph(code, screen.colorsOf(code), screen.screenColor));
    }
  return image;
}
