// A drawing tool of the Screen tab and what it may do to the tab: read the
// screen and the current character, change the screen as one undoable step,
// and show a preview, a selection or a typing caret. The right mouse button
// picks a character from the screen with every tool; the tab handles that.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "screens/painting.h"

class TScreenToolHost {
 public:
  virtual ~TScreenToolHost() = default;
  virtual const screens::Screen& screen() const = 0;
  virtual int currentCode() const = 0;
  // One undoable step named `what`; nothing is recorded when `change` returns false.
  virtual void edit(const QString& what, const std::function<bool(screens::Screen&)>& change) = 0;
  virtual void showPreview(std::vector<screens::Cell> cells) = 0;
  virtual void select(std::optional<std::pair<screens::Cell, screens::Cell>> area) = 0;
  virtual void placeCaret(std::optional<screens::Cell> caret) = 0;
};

class TScreenTool {
 public:
  explicit TScreenTool(TScreenToolHost& host) : host_(host) {}
  virtual ~TScreenTool() = default;
  virtual void press(screens::Cell) {}
  virtual void drag(screens::Cell) {}
  virtual void release(screens::Cell) {}
  virtual void type(const QString&) {}
  virtual void key(int) {}
  // The tool is put down: whatever it showed goes.
  virtual void leave() {}

 protected:
  TScreenToolHost& host_;
};
