// The Screen tab's drawing area: the screen (or map) drawn with the current
// character patterns and colours, zoomed to fit or 1x to 4x, with an
// optional cell grid, the selection, the tool's preview and the frame of the
// 32 x 24 window that an export draws. Mouse and keys go to the tab as cells
// and text.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "screens/painting.h"
#include "screens/window/screenglyphs.h"

class TScreenCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit TScreenCanvas(QWidget* parent = nullptr);

  void setScreen(const screens::Screen* screen);
  // 0 fits the screen into the visible area, 1..4 is 8..32 pixels a cell.
  void setZoom(int zoom);
  int zoom() const { return zoom_; }
  void setGrid(bool on);
  bool grid() const { return grid_; }
  void setSelection(std::optional<std::pair<screens::Cell, screens::Cell>> selection);
  void setPreview(std::vector<screens::Cell> cells, int code);
  void setCaret(std::optional<screens::Cell> caret);
  // Top left cell of the export window (from 0); shown on maps only.
  void setWindowOrigin(screens::Cell origin);
  // Screen pixels a cell takes now.
  double cellSize() const;
  // The screen as drawn, 8 pixels a cell (tests compare its pixels).
  QImage picture();

  QSize sizeHint() const override;

 signals:
  void cellPressed(screens::Cell cell, Qt::MouseButton button);
  void cellDragged(screens::Cell cell);
  void cellReleased(screens::Cell cell);
  void cellHovered(screens::Cell cell);
  void textTyped(const QString& text);
  void keyTyped(int key, Qt::KeyboardModifiers modifiers);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  screens::Cell cellAt(QPointF point) const;
  void resizeToZoom();

  const screens::Screen* screen_ = nullptr;
  TScreenGlyphs glyphs_;
  int zoom_ = 2;
  bool grid_ = false;
  bool dragging_ = false;
  std::optional<std::pair<screens::Cell, screens::Cell>> selection_;
  std::vector<screens::Cell> preview_;
  int previewCode_ = screens::kBlank;
  std::optional<screens::Cell> caret_;
  screens::Cell windowOrigin_;
};
