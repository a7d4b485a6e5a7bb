// Flood fill: the cells joined to the one pressed that hold its character.
#pragma once

#include "screens/window/screentool.h"

class TFillTool : public TScreenTool {
 public:
  using TScreenTool::TScreenTool;
  void press(screens::Cell cell) override {
    const std::vector<screens::Cell> cells = screens::floodCells(host_.screen(), cell);
    const auto code = static_cast<uint8_t>(host_.currentCode());
    host_.edit("Fill", [&](screens::Screen& s) { return screens::paintCells(s, cells, code); });
  }
};
