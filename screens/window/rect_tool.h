// Rectangle, outline or filled: corners at the cells pressed and released.
#pragma once

#include "screens/window/screentool.h"

class TRectTool : public TScreenTool {
 public:
  // filled chooses between outline and whole area for rectCells, and which undo caption the edit
  // gets.
  TRectTool(TScreenToolHost& host, bool filled) : TScreenTool(host), filled_(filled) {}
  void press(screens::Cell cell) override {
    start_ = cell;
    host_.showPreview({cell});
  }
  void drag(screens::Cell cell) override {
    if (start_) host_.showPreview(screens::rectCells(*start_, cell, filled_));
  }
  void release(screens::Cell cell) override {
    if (!start_) return;
    // Computed before leave() resets start_, which these cells depend on.
    const std::vector<screens::Cell> cells = screens::rectCells(*start_, cell, filled_);
    leave();
    const auto code = static_cast<uint8_t>(host_.currentCode());
    // The undo caption tells the two kinds of rectangle apart.
    host_.edit(filled_ ? "Filled rectangle" : "Rectangle",
               [&](screens::Screen& s) { return screens::paintCells(s, cells, code); });
  }
  void leave() override {
    start_.reset();
    host_.showPreview({});
  }

 private:
  bool filled_;
  std::optional<screens::Cell> start_;
};
