// A widget that shows one bitmap at its natural size and reports the mouse
// in bitmap coordinates. The Char tab uses it for the drawing canvas
// (`CharEd`), the small preview (`ImPreview`) and the animation image
// (`ImageAni`); the tab draws into the bitmaps, this widget only shows them.
#pragma once

#include <QImage>
#include <QWidget>

class TCharCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit TCharCanvas(QWidget* parent = nullptr);

  QImage& bitmap() { return bitmap_; }
  const QImage& bitmap() const { return bitmap_; }
  // A new bitmap of this size (contents undefined until drawn); the widget
  // takes the same size.
  void setBitmapSize(int width, int height);

 signals:
  void mouseDown(int x, int y, Qt::MouseButton button);
  void mouseMove(int x, int y);
  void mouseUp(int x, int y, Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage bitmap_;
};
