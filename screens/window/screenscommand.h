// One undoable change of the Screen tab: the screens and the shown screen
// before and after. Painting, typing, pasting, colours, new, renamed,
// resized, deleted and imported screens all go through it.
#pragma once

#include <QUndoCommand>
#include <functional>
#include <vector>

#include "screens/screen.h"

struct TScreensState {
  std::vector<screens::Screen> screens;
  int current = -1;
};

class TScreensCommand : public QUndoCommand {
 public:
  using Apply = std::function<void(const TScreensState&)>;
  TScreensCommand(const QString& text, TScreensState before, TScreensState after, Apply apply)
      : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), apply_(std::move(apply)) {}
  void redo() override { apply_(after_); }
  void undo() override { apply_(before_); }

 private:
  TScreensState before_;
  TScreensState after_;
  Apply apply_;
};
