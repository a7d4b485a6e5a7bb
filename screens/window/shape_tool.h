// Line and rectangle (outline or filled): the cells of a shape between the
// cell pressed and the cell released, previewed while dragging.
#pragma once

#include <functional>

#include "screens/window/screentool.h"

class TShapeTool : public TScreenTool {
 public:
  // The cells of the shape from one corner (or end) to the other.
  using Shape = std::function<std::vector<screens::Cell>(screens::Cell from, screens::Cell to)>;

  // `what` names the step to undo.
  TShapeTool(TScreenToolHost& host, QString what, Shape shape)
      : TScreenTool(host), what_(std::move(what)), shape_(std::move(shape)) {}
  void press(screens::Cell cell) override {
    start_ = cell;
    host_.showPreview({cell});
  }
  void drag(screens::Cell cell) override {
    if (start_) host_.showPreview(shape_(*start_, cell));
  }
  void release(screens::Cell cell) override {
    if (!start_) return;
    const std::vector<screens::Cell> cells = shape_(*start_, cell);
    leave();
    const auto code = static_cast<uint8_t>(host_.currentCode());
    host_.edit(what_, [&](screens::Screen& s) { return screens::paintCells(s, cells, code); });
  }
  void leave() override {
    start_.reset();
    host_.showPreview({});
  }

 private:
  QString what_;
  Shape shape_;
  std::optional<screens::Cell> start_;
};
