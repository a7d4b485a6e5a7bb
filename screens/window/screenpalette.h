// The characters to draw with: all 256 codes of the current set in sixteen
// rows, drawn with their patterns and colours; a click picks one.
#pragma once

#include <QWidget>

#include "screens/window/screenglyphs.h"

class TScreenPalette : public QWidget {
  Q_OBJECT
 public:
  explicit TScreenPalette(QWidget* parent = nullptr);
  void setScreen(const screens::Screen* screen);
  void setCurrent(int code);
  int current() const { return current_; }
  QSize sizeHint() const override { return {16 * kCell + 1, 16 * kCell + 1}; }

 signals:
  void codePicked(int code);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  static constexpr int kCell = 18;
  const screens::Screen* screen_ = nullptr;
  TScreenGlyphs glyphs_;
  int current_ = 42;
};
