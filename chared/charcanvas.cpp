// Bitmap view with mouse reporting for the Char tab.
#include "chared/charcanvas.h"

#include <QMouseEvent>
#include <QPainter>

// With `WA_OpaquePaintEvent`, Qt does not clear the background first, because `paintEvent` covers
// its whole rectangle from the bitmap. The 1 x 1 size gives the widget a valid bitmap before its
// owner sets the real size.
TCharCanvas::TCharCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setBitmapSize(1, 1);
}

void TCharCanvas::setBitmapSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A new bitmap is made only when the size changes, so a call with the same size keeps what was
  // drawn; a new bitmap starts out white.
  if (bitmap_.width() != width || bitmap_.height() != height) {
    bitmap_ = QImage(width, height, QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
  }
  setFixedSize(width, height);
}

void TCharCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), bitmap_, event->rect());
}

void TCharCanvas::mousePressEvent(QMouseEvent* event) {
  // The widget is fixed to the bitmap's size, so widget pixels are bitmap pixels and can be used
  // directly as bitmap coordinates.
  const QPoint p = event->position().toPoint();
  emit mouseDown(p.x(), p.y(), event->button());
}

void TCharCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit mouseMove(p.x(), p.y());
}

void TCharCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit mouseUp(p.x(), p.y(), event->button());
}
