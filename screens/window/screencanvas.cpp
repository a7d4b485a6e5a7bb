/*
 * Draws a screen as a zoomed image and turns mouse and key input into cell and text signals for
 * the tab. Painting renders the screen at 8 pixels a cell through the glyph cache, draws the
 * tool's preview into that image, scales it to the cell size, then adds the grid, the map's export
 * window frame, the selection and the caret. The setters only store state and request a repaint;
 * setScreen and setZoom also resize, because the widget's fixed size follows the cell size.
 * Presses start a drag only inside the screen, and moves and releases are clamped to its edge.
 */
#include "screens/window/screencanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

using screens::Cell;

TScreenCanvas::TScreenCanvas(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TScreenCanvas::setScreen(const screens::Screen* screen) {
  screen_ = screen;
  resizeToZoom();
  update();
}

void TScreenCanvas::setZoom(int zoom) {
  // Zoom 0 is the fit mode; values outside 0..4 are pulled to the nearest end.
  zoom_ = std::clamp(zoom, 0, 4);
  resizeToZoom();
  update();
}

void TScreenCanvas::setGrid(bool on) {
  grid_ = on;
  update();
}

void TScreenCanvas::setSelection(std::optional<std::pair<Cell, Cell>> selection) {
  selection_ = selection;
  update();
}

void TScreenCanvas::setPreview(std::vector<Cell> cells, int code) {
  preview_ = std::move(cells);
  previewCode_ = code;
  update();
}

void TScreenCanvas::setCaret(std::optional<Cell> caret) {
  caret_ = caret;
  update();
}

void TScreenCanvas::setWindowOrigin(Cell origin) {
  windowOrigin_ = origin;
  update();
}

double TScreenCanvas::cellSize() const {
  // A fixed zoom gives 8 pixels per step, so zoom 2 is 16; with no screen, zoom 0 falls back to 8.
  if (zoom_ > 0 || !screen_) return 8.0 * std::max(zoom_, 1);
  // Fit: the area the scroll area shows, less a small margin.
  const QWidget* area = parentWidget() && parentWidget()->parentWidget() ? parentWidget()->parentWidget() : nullptr;
  const QSize room = area ? area->size() - QSize(4, 4) : QSize(512, 384);
  // For example, 508 x 380 of room for a 32 x 24 screen gives min(15.875, 15.83), so about 15.83
  // pixels a cell; never below 2.
  const double fit = std::min(room.width() / double(screen_->width), room.height() / double(screen_->height));
  return std::max(2.0, fit);
}

QSize TScreenCanvas::sizeHint() const {
  if (!screen_) return {256, 192};
  const double cell = cellSize();
  // Adding 0.5 rounds to the nearest pixel, so a 15.83-pixel cell across 32 columns gives 507.
  return {int(cell * screen_->width + 0.5), int(cell * screen_->height + 0.5)};
}

void TScreenCanvas::resizeToZoom() { resize(sizeHint()); }

QImage TScreenCanvas::picture() { return screen_ ? glyphs_.render(*screen_) : QImage(); }

Cell TScreenCanvas::cellAt(QPointF point) const {
  const double cell = cellSize();
  // Truncation toward zero maps points just left of or above the widget, between -1 cell and 0, to
  // row or column 0.
  return {int(point.y() / cell), int(point.x() / cell)};
}

bool TScreenCanvas::event(QEvent* event) {
  // Undo, the clipboard keys and Delete belong to the screen while it has the
  // focus, not to the editor's menu entries of the same keys.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool control = key->modifiers() & Qt::ControlModifier;
    if ((control && (key->key() == Qt::Key_Z || key->key() == Qt::Key_Y || key->key() == Qt::Key_C ||
                     key->key() == Qt::Key_X || key->key() == Qt::Key_V)) ||
        key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
      event->accept();
      // Accepting the override stops the matching application shortcut, so the key reaches
      // keyPressEvent.
      return true;
    }
  }
  return QWidget::event(event);
}

void TScreenCanvas::paintEvent(QPaintEvent*) {
  if (!screen_) return;
  // In fit mode the size follows the scroll area's size, so a change there is picked up at the
  // next paint.
  if (size() != sizeHint()) resizeToZoom();
  QPainter painter(this);
  const double cell = cellSize();
  QImage image = glyphs_.render(*screen_);
  // The tool's preview is drawn into the picture, so it looks like the result.
  {
    // The preview is drawn at 8 pixels a cell before scaling, skipping cells outside the screen.
    QPainter over(&image);
    for (const Cell& c : preview_)
      if (screen_->contains(c.row, c.col))
        over.drawImage(8 * c.col, 8 * c.row,
                       glyphs_.glyph(previewCode_, screen_->colorsOf(previewCode_), screen_->screenColor));
  }
  painter.drawImage(QRectF(0, 0, cell * screen_->width, cell * screen_->height), image);
  if (grid_) {
    painter.setPen(QColor(128, 128, 128, 140));
    for (int c = 1; c < screen_->width; ++c) painter.drawLine(QPointF(c * cell, 0), QPointF(c * cell, height()));
    for (int r = 1; r < screen_->height; ++r) painter.drawLine(QPointF(0, r * cell), QPointF(width(), r * cell));
  }
  // Only a map larger than 32 x 24 shows the export window frame.
  if (screen_->width > screens::kTiCols || screen_->height > screens::kTiRows) {
    painter.setPen(QPen(QColor(255, 160, 0), 2));
    painter.drawRect(QRectF(windowOrigin_.col * cell, windowOrigin_.row * cell, screens::kTiCols * cell,
                            screens::kTiRows * cell));
  }
  if (selection_) {
    const auto [a, b] = *selection_;
    painter.setPen(QPen(Qt::red, 2, Qt::DashLine));
    // The corners may come in any order and are inclusive; corners (2,5) and (0,3) give a frame 3
    // cells wide and 3 high from column 3, row 0.
    painter.drawRect(QRectF(std::min(a.col, b.col) * cell, std::min(a.row, b.row) * cell,
                            (std::abs(a.col - b.col) + 1) * cell, (std::abs(a.row - b.row) + 1) * cell));
  }
  if (caret_) {
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(QPointF(caret_->col * cell, (caret_->row + 1) * cell - 1),
                     QPointF((caret_->col + 1) * cell, (caret_->row + 1) * cell - 1));
  }
}

void TScreenCanvas::mousePressEvent(QMouseEvent* event) {
  if (!screen_) return;
  const Cell cell = cellAt(event->position());
  // A press outside the screen neither emits nor starts a drag.
  if (!screen_->contains(cell.row, cell.col)) return;
  dragging_ = true;
  emit cellPressed(cell, event->button());
}

void TScreenCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!screen_) return;
  Cell cell = cellAt(event->position());
  cell.row = std::clamp(cell.row, 0, screen_->height - 1);
  cell.col = std::clamp(cell.col, 0, screen_->width - 1);
  emit cellHovered(cell);
  // Hover is reported on every move; drag only between an accepted press and its release.
  if (dragging_) emit cellDragged(cell);
}

void TScreenCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (!screen_ || !dragging_) return;
  dragging_ = false;
  Cell cell = cellAt(event->position());
  cell.row = std::clamp(cell.row, 0, screen_->height - 1);
  cell.col = std::clamp(cell.col, 0, screen_->width - 1);
  emit cellReleased(cell);
}

void TScreenCanvas::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  // Printable text typed without Control goes out as text, everything else as a key with its
  // modifiers.
  if (!control && !event->text().isEmpty() && event->text().at(0).isPrint()) {
    emit textTyped(event->text());
    return;
  }
  emit keyTyped(event->key(), event->modifiers());
}
