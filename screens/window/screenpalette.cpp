/*
 * Shows all 256 codes in a 16 x 16 grid, each drawn by the glyph cache in the colours the screen
 * gives it, and frames the current code in red. setScreen only keeps the pointer, so the screen
 * must outlive its use. A click makes the cell under the mouse current and emits codePicked.
 */
#include "screens/window/screenpalette.h"

#include <QMouseEvent>
#include <QPainter>

TScreenPalette::TScreenPalette(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setToolTip("Click a character to draw with it (the right mouse button on the screen picks one from there)");
}

void TScreenPalette::setScreen(const screens::Screen* screen) {
  screen_ = screen;
  update();
}

void TScreenPalette::setCurrent(int code) {
  current_ = code & 255;
  update();
}

void TScreenPalette::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
  const screens::Screen fallback;
  const screens::Screen& s = screen_ ? *screen_ : fallback;
  for (int code = 0; code < 256; ++code) {
    // Code 65 sits in column 1, row 4, at x 19, y 73; the 17-pixel cell leaves a grey line, and
    // the 16-pixel target below draws the 8 x 8 glyph twice its size.
    const QRect cell((code % 16) * kCell + 1, (code / 16) * kCell + 1, kCell - 1, kCell - 1);
    painter.drawImage(cell.adjusted(0, 0, -1, -1), glyphs_.glyph(code, s.colorsOf(code), s.screenColor));
  }
  painter.setPen(QPen(Qt::red, 2));
  painter.drawRect((current_ % 16) * kCell + 1, (current_ / 16) * kCell + 1, kCell - 1, kCell - 1);
}

void TScreenPalette::mousePressEvent(QMouseEvent* event) {
  const int col = int(event->position().x()) / kCell, row = int(event->position().y()) / kCell;
  if (col < 0 || col > 15 || row < 0 || row > 15) return;
  setCurrent(row * 16 + col);
  emit codePicked(current_);
}
