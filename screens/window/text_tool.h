// Text: a click places the caret, typed characters go onto the screen from
// there to the right; Backspace steps back and blanks, Return goes to the
// start column of the next row.
#pragma once

#include <Qt>

#include "screens/window/screentool.h"

class TTextTool : public TScreenTool {
 public:
  using TScreenTool::TScreenTool;
  void press(screens::Cell cell) override {
    caret_ = cell;
    lineStart_ = cell.col;
    host_.placeCaret(caret_);
  }
  void type(const QString& text) override {
    if (!caret_) return;
    const std::string latin = text.toLatin1().toStdString();
    screens::Cell at = *caret_;
    host_.edit("Typing", [&](screens::Screen& s) {
      at = screens::typeText(s, at, latin);
      return true;
    });
    caret_ = screens::Cell{at.row, std::min(at.col, host_.screen().width - 1)};
    host_.placeCaret(caret_);
  }
  void key(int key) override {
    if (!caret_) return;
    if (key == Qt::Key_Backspace && caret_->col > 0) {
      caret_->col -= 1;
      const screens::Cell at = *caret_;
      host_.edit("Typing", [&](screens::Screen& s) { return screens::paintCells(s, {at}, screens::kBlank); });
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      caret_ = screens::Cell{std::min(caret_->row + 1, host_.screen().height - 1), lineStart_};
    }
    host_.placeCaret(caret_);
  }
  void leave() override {
    caret_.reset();
    host_.placeCaret(std::nullopt);
  }

 private:
  std::optional<screens::Cell> caret_;
  int lineStart_ = 0;
};
