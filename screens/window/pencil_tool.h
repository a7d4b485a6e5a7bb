// Pencil: every cell the mouse crosses gets the current character; a stroke
// (press to release) is one step to undo. Lines join the cells of a fast drag.
#pragma once

#include "screens/window/screentool.h"

class TPencilTool : public TScreenTool {
 public:
  using TScreenTool::TScreenTool;
  void press(screens::Cell cell) override {
    stroke_ = {cell};
    host_.showPreview(stroke_);
  }
  void drag(screens::Cell cell) override {
    if (stroke_.empty()) return;
    for (const screens::Cell& c : screens::lineCells(stroke_.back(), cell)) stroke_.push_back(c);
    host_.showPreview(stroke_);
  }
  void release(screens::Cell) override {
    const std::vector<screens::Cell> cells = std::move(stroke_);
    stroke_.clear();
    host_.showPreview({});
    const auto code = static_cast<uint8_t>(host_.currentCode());
    host_.edit("Pencil", [&](screens::Screen& s) { return screens::paintCells(s, cells, code); });
  }
  void leave() override {
    stroke_.clear();
    host_.showPreview({});
  }

 private:
  std::vector<screens::Cell> stroke_;
};
