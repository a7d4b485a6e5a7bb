// Select: the rectangle dragged over becomes the region that Copy, Cut,
// Clear and Paste work on.
#pragma once

#include "screens/window/screentool.h"

class TSelectTool : public TScreenTool {
 public:
  using TScreenTool::TScreenTool;
  void press(screens::Cell cell) override {
    start_ = cell;
    host_.select(std::make_pair(cell, cell));
  }
  void drag(screens::Cell cell) override {
    if (start_) host_.select(std::make_pair(*start_, cell));
  }
  void release(screens::Cell cell) override {
    if (start_) host_.select(std::make_pair(*start_, cell));
    start_.reset();
  }

 private:
  std::optional<screens::Cell> start_;
};
