/*
 * Builds the Screen tab: three rows of controls, the canvas in a scroll area with the character
 * palette beside it, and seven drawing tools that reach the screens through the TScreenToolHost
 * methods. Every change is a whole TScreensState pushed on the undo stack. edit copies the state,
 * lets a callback change the shown screen and pushes only when the callback reports a change. Redo
 * and undo hand a state to apply, which copies it into the store and refreshes the canvas,
 * palette, notes and combo boxes. Dialogs, file choice and source access go through the
 * std::function hooks.
 */
#include "screens/window/screentab.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QFileDialog>
#include <QScrollArea>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <vector>

#include "chared/uchargrid.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "screens/import.h"
#include "screens/window/fill_tool.h"
#include "screens/window/pencil_tool.h"
#include "screens/window/screencanvas.h"
#include "screens/window/screenexportdialog.h"
#include "screens/window/screenpalette.h"
#include "screens/window/select_tool.h"
#include "screens/window/shape_tool.h"
#include "screens/window/text_tool.h"

using screens::Cell;
using screens::Screen;

namespace {

// The object name is how setTool finds a tool button again; autoRaise off keeps each button's
// frame drawn.
QToolButton* button(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(tip);
  b->setAutoRaise(false);
  return b;
}

// Items follow uchargrid::kPalette in order, so item i stands for TI colour i + 1; refreshChoices
// and colorsChosen convert with that offset.
QComboBox* colourBox(QWidget* parent, const QString& name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const uchargrid::TPaletteEntry& e : uchargrid::kPalette) {
    QPixmap swatch(12, 12);
    swatch.fill(QColor::fromRgb(e.rgb));
    box->addItem(QIcon(swatch), QString(e.text).trimmed());
  }
  return box;
}

}  // namespace

TScreenTab::TScreenTab(QWidget* parent) : QWidget(parent), undo_(new QUndoStack(this)) {
  // Each command holds two full copies of every screen, so the stack is capped. isModified is the
  // stack's clean flag, hence cleanChanged drives modifiedChanged.
  undo_->setUndoLimit(200);
  connect(undo_, &QUndoStack::cleanChanged, this, [this] { emit modifiedChanged(); });

  auto* layout = new QVBoxLayout(this);
  // The tab's rows of buttons must not make the main window wider than the
  // other tabs need: a narrow window cuts them off at the right instead.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  // Three rows, so that nothing is cut off in a window of 800 pixels: the
  // screens and their files, the drawing tools with the region commands, and
  // the view and colours.
  auto* files = new QHBoxLayout();
  auto* toolsRow = new QHBoxLayout();
  auto* viewRow = new QHBoxLayout();
  cbScreens_ = new QComboBox(this);
  cbScreens_->setObjectName("CbScreens");
  cbScreens_->setMinimumWidth(140);
  cbScreens_->setToolTip("The screen or map shown");
  files->addWidget(new QLabel("Screen", this));
  files->addWidget(cbScreens_);
  // Entries marked region go to the tools row after the tool buttons; the others go to the files
  // row, in table order.
  const struct {
    const char* name;
    const char* text;
    const char* tip;
    void (TScreenTab::*slot)();
    bool region;  // a command on the selection: it stands beside the tools
  } commands[] = {
      {"BnScreenNew", "New", "A new 32 x 24 screen", &TScreenTab::newScreen, false},
      {"BnScreenRename", "Rename...", "Renames the shown screen", &TScreenTab::renameScreen, false},
      {"BnScreenSize", "Size...", "Width and height of the screen or map (up to 256 x 256)", &TScreenTab::resizeScreen, false},
      {"BnScreenDelete", "Delete", "Deletes the shown screen", &TScreenTab::deleteScreen, false},
      {"BnScreenCopy", "Copy", "Copies the selection (Ctrl+C)", &TScreenTab::copySelection, true},
      {"BnScreenCut", "Cut", "Copies the selection and clears it (Ctrl+X)", &TScreenTab::cutSelection, true},
      {"BnScreenPaste", "Paste", "Pastes at the selection's corner (Ctrl+V)", &TScreenTab::pasteClipboard, true},
      {"BnScreenClear", "Clear", "Clears the selection, or the whole screen without one (Delete)",
       &TScreenTab::clearSelection, true},
      {"BnScreenExport", "Export...", "Writes the SXB code that draws the screen", &TScreenTab::exportScreen, false},
  };
  std::vector<QToolButton*> regionButtons;
  for (const auto& c : commands) {
    QToolButton* b = button(this, c.name, c.text, c.tip);
    connect(b, &QToolButton::clicked, this, c.slot);
    if (c.region)
      regionButtons.push_back(b);
    else
      files->addWidget(b);
  }
  // With InstantPopup the button only opens its menu; it has no click action of its own.
  QToolButton* import = button(this, "BnScreenImport", "Import", "A screen from code that draws one");
  auto* importMenu = new QMenu(import);
  importMenu->addAction("From Selected Source Text", this, &TScreenTab::importFromSelection)
      ->setObjectName("MenuImportSelection");
  importMenu->addAction("From Program File...", this, &TScreenTab::importFromProgramFile)
      ->setObjectName("MenuImportProgram");
  import->setMenu(importMenu);
  import->setPopupMode(QToolButton::InstantPopup);
  files->addWidget(import);
  QToolButton* undo = button(this, "BnScreenUndo", "Undo", "Undoes the last change (Ctrl+Z)");
  QToolButton* redo = button(this, "BnScreenRedo", "Redo", "Redoes the change undone last (Ctrl+Y)");
  connect(undo, &QToolButton::clicked, undo_, &QUndoStack::undo);
  connect(redo, &QToolButton::clicked, undo_, &QUndoStack::redo);
  connect(undo_, &QUndoStack::canUndoChanged, undo, &QWidget::setEnabled);
  connect(undo_, &QUndoStack::canRedoChanged, redo, &QWidget::setEnabled);
  // The stack starts empty and its signals only report changes, so both buttons begin disabled.
  undo->setEnabled(false);
  redo->setEnabled(false);
  files->addWidget(undo);
  files->addWidget(redo);
  files->addStretch();
  layout->addLayout(files);

  auto* toolGroup = new QButtonGroup(this);
  // The order must match the Tool enum, tools_ below and the name list in setTool: a button's id
  // in the group is its tool index, which idClicked passes to setTool.
  const char* toolNames[] = {"Pencil", "Line", "Rectangle", "Filled", "Fill", "Text", "Select"};
  const char* toolTips[] = {"Draws the current character",  "A line of the current character",
                            "A rectangle outline",          "A filled rectangle",
                            "Fills the joined cells of one character", "Types text onto the screen",
                            "Selects a region for Copy, Cut, Paste and Clear"};
  for (int t = 0; t < ToolCount; ++t) {
    QToolButton* b = button(this, QString("sbTool") + toolNames[t], toolNames[t], toolTips[t]);
    b->setCheckable(true);
    toolGroup->addButton(b, t);
    toolsRow->addWidget(b);
  }
  toolGroup->button(Pencil)->setChecked(true);
  connect(toolGroup, &QButtonGroup::idClicked, this, &TScreenTab::setTool);
  toolsRow->addSpacing(12);
  for (QToolButton* b : regionButtons) toolsRow->addWidget(b);
  toolsRow->addStretch();
  layout->addLayout(toolsRow);
  cbZoom_ = new QComboBox(this);
  cbZoom_->setObjectName("CbScreenZoom");
  cbZoom_->addItems({"Fit", "1x", "2x", "3x", "4x"});
  // Index 2 is 2x. It is set before the connection to setZoom further down, so the canvas is not
  // told of it here.
  cbZoom_->setCurrentIndex(2);
  viewRow->addWidget(new QLabel("Zoom", this));
  viewRow->addWidget(cbZoom_);
  cbGrid_ = new QCheckBox("Grid", this);
  cbGrid_->setObjectName("cbScreenGrid");
  viewRow->addWidget(cbGrid_);
  viewRow->addSpacing(12);
  viewRow->addWidget(new QLabel("Screen colour", this));
  cbScreenColor_ = colourBox(this, "CbScreenColor");
  viewRow->addWidget(cbScreenColor_);
  setLabel_ = new QLabel(this);
  setLabel_->setObjectName("LabelColorSet");
  // The label's text changes with the character; it keeps its whole width.
  setLabel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  viewRow->addWidget(setLabel_);
  cbSetFg_ = colourBox(this, "CbSetForeground");
  cbSetBg_ = colourBox(this, "CbSetBackground");
  viewRow->addWidget(cbSetFg_);
  viewRow->addWidget(cbSetBg_);
  viewRow->addStretch();
  layout->addLayout(viewRow);

  auto* body = new QHBoxLayout();
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("ScrollScreen");
  scroll_->setBackgroundRole(QPalette::Dark);
  // The canvas gets no parent; setWidget makes the scroll area its owner.
  canvas_ = new TScreenCanvas();
  canvas_->setObjectName("ScreenCanvas");
  scroll_->setWidget(canvas_);
  body->addWidget(scroll_, 1);
  auto* side = new QVBoxLayout();
  palette_ = new TScreenPalette(this);
  palette_->setObjectName("ScreenPalette");
  side->addWidget(palette_);
  codeLabel_ = new QLabel(this);
  codeLabel_->setObjectName("LabelCurrentCode");
  side->addWidget(codeLabel_);
  side->addStretch();
  body->addLayout(side);
  layout->addLayout(body, 1);
  auto* bottom = new QHBoxLayout();
  cellLabel_ = new QLabel(this);
  cellLabel_->setObjectName("LabelScreenCell");
  cellLabel_->setMinimumWidth(220);
  bottom->addWidget(cellLabel_);
  notesLabel_ = new QLabel(this);
  notesLabel_->setObjectName("LabelScreenNotes");
  bottom->addWidget(notesLabel_, 1);
  layout->addLayout(bottom);

  // tools_ is indexed by Tool, so the tools are pushed in the enum's order; each is built with
  // this tab as its host.
  TScreenToolHost& host = *this;
  tools_.push_back(std::make_unique<TPencilTool>(host));
  tools_.push_back(std::make_unique<TShapeTool>(host, "Line", screens::lineCells));
  tools_.push_back(std::make_unique<TShapeTool>(
      host, "Rectangle", [](Cell a, Cell b) { return screens::rectCells(a, b, false); }));
  tools_.push_back(std::make_unique<TShapeTool>(
      host, "Filled rectangle", [](Cell a, Cell b) { return screens::rectCells(a, b, true); }));
  tools_.push_back(std::make_unique<TFillTool>(host));
  tools_.push_back(std::make_unique<TTextTool>(host));
  tools_.push_back(std::make_unique<TSelectTool>(host));
  tool_ = tools_[Pencil].get();

  // refreshChoices clears and refills this box, which emits currentIndexChanged; refreshing_ keeps
  // that from calling showScreen.
  connect(cbScreens_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!refreshing_) showScreen(i);
  });
  connect(cbZoom_, &QComboBox::currentIndexChanged, canvas_, &TScreenCanvas::setZoom);
  connect(cbGrid_, &QCheckBox::toggled, canvas_, &TScreenCanvas::setGrid);
  // The same guard applies here. Any user change in one of the three boxes makes colorsChosen read
  // all three.
  for (QComboBox* box : {cbScreenColor_, cbSetFg_, cbSetBg_})
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      if (!refreshing_) colorsChosen();
    });
  connect(palette_, &TScreenPalette::codePicked, this, &TScreenTab::setCurrentCode);
  connect(canvas_, &TScreenCanvas::cellPressed, this, &TScreenTab::pressed);
  // Drags, releases and typed text go straight to the current tool; presses and keys pass through
  // pressed and keyTyped first.
  connect(canvas_, &TScreenCanvas::cellDragged, this, [this](Cell c) { tool_->drag(c); });
  connect(canvas_, &TScreenCanvas::cellReleased, this, [this](Cell c) { tool_->release(c); });
  connect(canvas_, &TScreenCanvas::cellHovered, this, &TScreenTab::hovered);
  connect(canvas_, &TScreenCanvas::textTyped, this, [this](const QString& t) { tool_->type(t); });
  connect(canvas_, &TScreenCanvas::keyTyped, this, &TScreenTab::keyTyped);

  // Defaults for the hooks; code that holds the tab may replace them.
  runExportDialog = [](TScreenExportDialog& dialog) { return dialog.exec(); };
  askText = [this](const QString& title, const QString& label, QString& text) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, title, label, QLineEdit::Normal, text, &ok);
    if (ok) text = answer;
    return ok;
  };
  showMessage = [this](const QString& title, const QString& text) { QMessageBox::information(this, title, text); };
  // Saving adds a routine to a library that may already exist, so no overwrite question is asked.
  chooseFile = [this](const QString& title, const QString& filter, bool save) {
    return save ? QFileDialog::getSaveFileName(this, title, QString(), filter, nullptr,
                                               QFileDialog::DontConfirmOverwrite)
                : QFileDialog::getOpenFileName(this, title, QString(), filter);
  };
  // current_ is still -1, so apply shows the blank screen and fills the combo boxes;
  // setCurrentCode first sets the code label and palette mark.
  setCurrentCode(code_);
  apply(state());
}

TScreenTab::~TScreenTab() {
  // A stack that is not clean says so while it is destroyed; the window
  // around the tab may already be gone by then.
  undo_->blockSignals(true);
}

// ---------------------------------------------------------------------------
// The screens file

std::string TScreenTab::loadScreens(const std::string& path) {
  // The screens are shown even when the load reports a problem. clear also marks the stack clean,
  // so a freshly loaded file counts as unmodified.
  const std::string problem = store_.load(path);
  undo_->clear();
  apply({store_.screens, store_.screens.empty() ? -1 : 0});
  return problem;
}

void TScreenTab::saveScreens(const std::string& path) {
  // isModified is read before setClean, so the store still learns whether there were edits.
  store_.save(path, isModified());
  undo_->setClean();
}

void TScreenTab::resetScreens() {
  store_.reset();
  undo_->clear();
  apply({{}, -1});
}

bool TScreenTab::isModified() const { return !undo_->isClean(); }

// ---------------------------------------------------------------------------
// State and undo

TScreensState TScreenTab::state() const { return {store_.screens, current_}; }

void TScreenTab::change(const QString& what, TScreensState after) {
  // QUndoStack::push calls redo at once, so the new state takes effect through apply before push
  // returns; the command's before is the state at this moment.
  undo_->push(new TScreensCommand(what, state(), std::move(after), [this](const TScreensState& s) { apply(s); }));
}

void TScreenTab::apply(const TScreensState& s) {
  store_.screens = s.screens;
  // The index is clamped into range: current 5 with three screens shows screen 2.
  current_ = store_.screens.empty() ? -1 : std::clamp(s.current, 0, static_cast<int>(store_.screens.size()) - 1);
  // Without screens an empty one is shown: drawing on it makes the first.
  const Screen* shown = &screen();
  // The export window's origin is kept inside the screen. A screen no larger than the TI window
  // gets origin 0, 0, because the upper bound is then 0.
  windowOrigin_.row = std::clamp(windowOrigin_.row, 0, std::max(0, shown->height - screens::kTiRows));
  windowOrigin_.col = std::clamp(windowOrigin_.col, 0, std::max(0, shown->width - screens::kTiCols));
  // apply hands out a new pointer each time, as copying into store_.screens may move the screens
  // an old pointer showed.
  canvas_->setScreen(shown);
  canvas_->setWindowOrigin(windowOrigin_);
  palette_->setScreen(shown);
  QStringList notes;
  for (const std::string& n : screens::screenNotes(*shown)) notes << QString::fromStdString(n);
  notesLabel_->setText(notes.join(" "));
  refreshChoices();
}

const Screen& TScreenTab::screen() const {
  // The static blank is returned when current_ is -1; being static, the pointer apply passes to
  // canvas and palette stays valid.
  static const Screen none = Screen::blank("SCREEN1");
  return current_ >= 0 ? store_.screens[static_cast<size_t>(current_)] : none;
}

void TScreenTab::edit(const QString& what, const std::function<bool(Screen&)>& changeScreen) {
  TScreensState after = state();
  if (after.current < 0) {
    // Drawing on an empty project makes its first screen.
    after.screens.push_back(Screen::blank(unusedName("SCREEN")));
    after.current = 0;
  }
  // A callback that returns false leaves no undo step; on an empty project the new screen is then
  // dropped too, since after is discarded.
  if (!changeScreen(after.screens[static_cast<size_t>(after.current)])) return;
  change(what, std::move(after));
}

void TScreenTab::refreshChoices() {
  // While refreshing_ is set, the combo-box signals cause no edit and no screen switch.
  refreshing_ = true;
  cbScreens_->clear();
  for (const Screen& s : store_.screens)
    cbScreens_->addItem(QString("%1 (%2 x %3)").arg(QString::fromStdString(s.name)).arg(s.width).arg(s.height));
  // With no screens current_ is -1, which leaves the box with no current item.
  cbScreens_->setCurrentIndex(current_);
  const Screen& s = screen();
  // Box indexes are colour minus 1.
  cbScreenColor_->setCurrentIndex(s.screenColor - 1);
  const int pair = screens::pairOfCode(code_);
  cbSetFg_->setEnabled(pair >= 0);
  cbSetBg_->setEnabled(pair >= 0);
  if (pair >= 0) {
    // Pair 2, for example, is labelled Codes 48-55.
    setLabel_->setText(QString("Codes %1-%2").arg(32 + 8 * pair).arg(39 + 8 * pair));
    cbSetFg_->setCurrentIndex(s.colors[static_cast<size_t>(pair)].fg - 1);
    cbSetBg_->setCurrentIndex(s.colors[static_cast<size_t>(pair)].bg - 1);
  } else {
    setLabel_->setText(QString("Code %1 has no colour set").arg(code_));
  }
  refreshing_ = false;
}

void TScreenTab::colorsChosen() {
  // All three boxes are read together, the + 1 undoing the index offset. One user change gives one
  // Colours step, and none when nothing differs.
  const int screenColor = cbScreenColor_->currentIndex() + 1;
  const int pair = screens::pairOfCode(code_);
  const screens::ColorPair chosen{cbSetFg_->currentIndex() + 1, cbSetBg_->currentIndex() + 1};
  edit("Colours", [&](Screen& s) {
    bool changed = s.screenColor != screenColor;
    s.screenColor = screenColor;
    // A code without a colour set changes only the screen colour.
    if (pair >= 0 && s.colors[static_cast<size_t>(pair)] != chosen) {
      s.colors[static_cast<size_t>(pair)] = chosen;
      changed = true;
    }
    return changed;
  });
}

// ---------------------------------------------------------------------------
// Tools and the mouse

void TScreenTab::setTool(int tool) {
  if (tool < 0 || tool >= ToolCount) return;
  // The old tool's leave runs before the switch. The new tool's button is checked so a call from
  // code keeps the group in step; the names repeat toolNames from the constructor.
  tool_->leave();
  tool_ = tools_[static_cast<size_t>(tool)].get();
  if (auto* b = findChild<QToolButton*>(QString("sbTool") +
                                        std::array{"Pencil", "Line", "Rectangle", "Filled", "Fill", "Text",
                                                   "Select"}[static_cast<size_t>(tool)]))
    b->setChecked(true);
}

void TScreenTab::setCurrentCode(int code) {
  // Codes wrap to 0..255: 300 becomes 44. The quoted character is shown only for 33..126.
  code_ = code & 255;
  palette_->setCurrent(code_);
  QString shown = code_ >= 33 && code_ <= 126 ? QString(" \"%1\"").arg(QChar(code_)) : QString();
  codeLabel_->setText(QString("Character %1%2").arg(code_).arg(shown));
  refreshChoices();
}

void TScreenTab::pressed(Cell cell, Qt::MouseButton button) {
  // Focus goes to the canvas so the keys typed next reach keyTyped and the tools.
  canvas_->setFocus();
  // The right button makes the code under the mouse the current one and is not passed to the tool;
  // buttons other than left and right do nothing.
  if (button == Qt::RightButton) {
    setCurrentCode(screen().at(cell.row, cell.col));
    return;
  }
  if (button == Qt::LeftButton) tool_->press(cell);
}

void TScreenTab::hovered(Cell cell) {
  hover_ = cell;
  cellLabel_->setText(cellInfo());
}

QString TScreenTab::cellInfo() const {
  // Empty until the mouse has hovered over a cell.
  if (!hover_) return QString();
  // Row and column as CALL HCHAR takes them, from 1.
  return QString("Row %1, Column %2, Code %3")
      .arg(hover_->row + 1)
      .arg(hover_->col + 1)
      .arg(screen().at(hover_->row, hover_->col));
}

void TScreenTab::keyTyped(int key, Qt::KeyboardModifiers modifiers) {
  // Control combinations other than these five are swallowed, not passed to the tool.
  if (modifiers & Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_Z: undo_->undo(); return;
      case Qt::Key_Y: undo_->redo(); return;
      case Qt::Key_C: copySelection(); return;
      case Qt::Key_X: cutSelection(); return;
      case Qt::Key_V: pasteClipboard(); return;
    }
    return;
  }
  // Delete clears the selection with every tool but Text, which receives the key instead.
  if (key == Qt::Key_Delete && tool_ != tools_[Text].get()) {
    clearSelection();
    return;
  }
  tool_->key(key);
}

void TScreenTab::showPreview(std::vector<Cell> cells) { canvas_->setPreview(std::move(cells), code_); }

// Tools set the selection through here; copy, cut, paste and clear read selection_.
void TScreenTab::select(std::optional<std::pair<Cell, Cell>> area) {
  selection_ = area;
  canvas_->setSelection(area);
}

void TScreenTab::placeCaret(std::optional<Cell> caret) { canvas_->setCaret(caret); }

void TScreenTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Patterns edited on the Char tab show here at once.
  if (flushCharEdits) flushCharEdits();
  canvas_->update();
  palette_->update();
}

// ---------------------------------------------------------------------------
// Screens

std::string TScreenTab::unusedName(const std::string& stem) const {
  // Names are compared ignoring case: with SCREEN1 and screen2 taken, stem SCREEN gives SCREEN3.
  for (int n = 1;; ++n) {
    const std::string name = stem + std::to_string(n);
    bool taken = false;
    for (const Screen& s : store_.screens) taken = taken || strutil::equalsNoCase(s.name, name);
    if (!taken) return name;
  }
}

void TScreenTab::showScreen(int index) {
  // Choosing the screen already shown does nothing, so the tool and selection stay as they are.
  if (index < 0 || index >= static_cast<int>(store_.screens.size()) || index == current_) return;
  // Which screen is shown is no change to the file: not a step to undo.
  tool_->leave();
  // The selection is dropped, as its cells belong to the screen being left.
  select(std::nullopt);
  current_ = index;
  apply(state());
}

void TScreenTab::newScreen() {
  TScreensState after = state();
  // The new blank screen is appended and shown in one undo step.
  after.screens.push_back(Screen::blank(unusedName("SCREEN")));
  after.current = static_cast<int>(after.screens.size()) - 1;
  change("New screen", std::move(after));
}

void TScreenTab::message(const QString& title, const QString& text) {
  if (showMessage) showMessage(title, text);
}

void TScreenTab::renameScreen() {
  if (current_ < 0) return;
  QString name = QString::fromStdString(screen().name);
  // A missing askText hook acts as a cancel.
  if (!askText || !askText("Rename Screen", "Name (no blanks, at most 32 characters):", name)) return;
  const std::string wanted = name.trimmed().toStdString();
  if (!screens::validName(wanted)) {
    message("Error", "A screen name has 1 to 32 characters and no blanks.");
    return;
  }
  // The current screen is skipped, so changing only the case of its name passes; as == compares
  // case, edit then counts it as a change.
  for (size_t i = 0; i < store_.screens.size(); ++i)
    if (static_cast<int>(i) != current_ && strutil::equalsNoCase(store_.screens[i].name, wanted)) {
      message("Error", "There is a screen named " + QString::fromStdString(wanted) + " already.");
      return;
    }
  edit("Rename screen", [&](Screen& s) {
    if (s.name == wanted) return false;
    s.name = wanted;
    return true;
  });
}

void TScreenTab::resizeScreen() {
  if (current_ < 0) return;
  QString size = QString("%1 x %2").arg(screen().width).arg(screen().height);
  if (!askText || !askText("Screen Size", "Width x height (1 to 256 each; 32 x 24 is one TI screen):", size)) return;
  // "64 x 24" and "64X24" both split into two numbers; input without exactly one x leaves the ok
  // flags false.
  const QStringList parts = size.toLower().split('x');
  bool okW = false, okH = false;
  const int w = parts.size() == 2 ? parts[0].trimmed().toInt(&okW) : 0;
  const int h = parts.size() == 2 ? parts[1].trimmed().toInt(&okH) : 0;
  if (!okW || !okH || w < 1 || h < 1 || w > screens::kMaxSide || h > screens::kMaxSide) {
    message("Error", "The size is two numbers from 1 to 256, such as 64 x 24.");
    return;
  }
  edit("Screen size", [&](Screen& s) {
    if (s.width == w && s.height == h) return false;
    s.resize(w, h);
    return true;
  });
}

void TScreenTab::deleteScreen() {
  if (current_ < 0) return;
  TScreensState after = state();
  // Deleting screen 2 of three shows screen 1 next. Deleting the only screen leaves -1, and apply
  // then shows the blank screen.
  after.screens.erase(after.screens.begin() + current_);
  after.current = std::min(current_, static_cast<int>(after.screens.size()) - 1);
  change("Delete screen", std::move(after));
}

// ---------------------------------------------------------------------------
// Clipboard

void TScreenTab::copySelection() {
  if (current_ < 0 || !selection_) return;
  // clipboard_ belongs to the tab, not the system clipboard, and copying adds no undo step.
  clipboard_ = screens::copyBlock(screen(), selection_->first, selection_->second);
}

void TScreenTab::cutSelection() {
  if (current_ < 0 || !selection_) return;
  // Copy first, then clear the same area as one Cut step.
  copySelection();
  const auto area = *selection_;
  edit("Cut", [&](Screen& s) { return screens::clearBlock(s, area.first, area.second); });
}

void TScreenTab::pasteClipboard() {
  // current_ is not checked here: pasting into an empty project makes its first screen through
  // edit.
  if (clipboard_.empty()) return;
  Cell at{0, 0};
  // The paste goes to the selection's upper left corner, whichever corner it was dragged from;
  // without a selection it goes to 0, 0.
  if (selection_)
    at = {std::min(selection_->first.row, selection_->second.row), std::min(selection_->first.col, selection_->second.col)};
  const screens::Block block = clipboard_;
  edit("Paste", [&](Screen& s) { return screens::pasteBlock(s, block, at); });
}

void TScreenTab::clearSelection() {
  if (current_ < 0) return;
  // Without a selection the whole screen is cleared: a 32 x 24 screen gives 0,0 to 23,31.
  const auto area = selection_.value_or(std::make_pair(Cell{0, 0}, Cell{screen().height - 1, screen().width - 1}));
  edit("Clear", [&](Screen& s) { return screens::clearBlock(s, area.first, area.second); });
}

// ---------------------------------------------------------------------------
// Export and import

void TScreenTab::exportScreen() {
  if (current_ < 0) {
    message("Export Screen", "There is no screen to export; draw one first.");
    return;
  }
  TScreenExportDialog dialog(screen(), windowOrigin_, this);
  // A routine that is not ok leaves the screen and origin unchanged.
  if (runExportDialog(dialog) != QDialog::Accepted || !dialog.routine().ok()) return;
  const screens::ExportOptions options = dialog.options();
  // The dialog's row and column count from 1, the origin from 0.
  windowOrigin_ = {options.row - 1, options.col - 1};
  canvas_->setWindowOrigin(windowOrigin_);
  // fromLatin1 keeps each byte of the routine as one character.
  const QString routine = QString::fromLatin1(dialog.routine().sxb.c_str());
  if (dialog.target() == TScreenExportDialog::Target::Caret) {
    if (insertAtCaret) insertAtCaret(routine);
    return;
  }
  // Only the Library target goes on; without chooseFile nothing is written.
  if (dialog.target() != TScreenExportDialog::Target::Library || !chooseFile) return;
  const QString file = chooseFile("Add to Library File", "Library files (*.xblib);;All files (*)", true);
  if (file.isEmpty()) return;
  // The routine goes at the end; the rest of the library stays byte for byte.
  std::string bytes;
  // A file that does not exist yet is created with the routine alone.
  if (fileutil::fileExists(file.toStdString())) {
    std::string why;
    auto read = fileutil::readFile(file.toStdString(), &why);
    if (!read) {
      message("Error", file + " " + QString::fromStdString(why));
      return;
    }
    bytes = *read;
    // Ending the old text with a newline makes the routine start on a line of its own.
    if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  }
  bytes += dialog.routine().sxb;
  std::string why;
  if (!fileutil::writeFile(file.toStdString(), bytes, &why))
    message("Error", "Cannot write " + file + ": " + QString::fromStdString(why));
}

void TScreenTab::addImported(const Screen& imported, const std::vector<std::string>& notes) {
  // The notes are shown after the push, so the imported screen is already on view behind the
  // message.
  QStringList lines;
  for (const std::string& n : notes) lines << QString::fromStdString(n);
  TScreensState after = state();
  after.screens.push_back(imported);
  after.current = static_cast<int>(after.screens.size()) - 1;
  change("Import screen", std::move(after));
  if (!lines.isEmpty()) message("Import Screen", lines.join("\n"));
}

void TScreenTab::importFromSelection() {
  const QString text = selectedSourceText ? selectedSourceText() : QString();
  if (text.trimmed().isEmpty()) {
    message("Import Screen", "Select the lines that draw the screen in the source first.");
    return;
  }
  // The text goes in as Latin-1; the new screen is named IMPORT with the first free number.
  const screens::ScreenImport imported = screens::importScreenText(text.toLatin1().toStdString(), unusedName("IMPORT"));
  if (!imported.found()) {
    // A failed import shows its last note, or an empty message when there is none.
    message("Import Screen", QString::fromStdString(imported.notes.empty() ? "" : imported.notes.back()));
    return;
  }
  addImported(imported.screen, imported.notes);
}

void TScreenTab::importFromProgramFile() {
  const QString file = chooseFile ? chooseFile("Import Screen from Program File", "All files (*)", false) : QString();
  if (file.isEmpty()) return;
  // Unlike the selection import, a failure here shows every note.
  const screens::ScreenImport imported = screens::importProgramFile(file.toStdString(), unusedName("IMPORT"));
  if (!imported.found()) {
    QStringList lines;
    for (const std::string& n : imported.notes) lines << QString::fromStdString(n);
    message("Import Screen", lines.join("\n"));
    return;
  }
  addImported(imported.screen, imported.notes);
}
