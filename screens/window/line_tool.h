// Line: from the cell pressed to the cell released, previewed while dragging.
#pragma once

#include "screens/window/screentool.h"

// start_ holds the line's first cell only between press and release; a drag or release without a
// press, as after leave(), does nothing.
class TLineTool : public TScreenTool {
 public:
  using TScreenTool::TScreenTool;
  void press(screens::Cell cell) override {
    start_ = cell;
    host_.showPreview({cell});
  }
  void drag(screens::Cell cell) override {
    if (start_) host_.showPreview(screens::lineCells(*start_, cell));
  }
  void release(screens::Cell cell) override {
    if (!start_) return;
    const std::vector<screens::Cell> cells = screens::lineCells(*start_, cell);
    // The cells are taken before leave() resets start_, and the preview is cleared before the edit
    // paints the real line.
    leave();
    const auto code = static_cast<uint8_t>(host_.currentCode());
    host_.edit("Line", [&](screens::Screen& s) { return screens::paintCells(s, cells, code); });
  }
  void leave() override {
    start_.reset();
    host_.showPreview({});
  }

 private:
  std::optional<screens::Cell> start_;
};
