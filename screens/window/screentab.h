// The Screen tab: the project's screens and maps drawn with its current
// character patterns and colours, the drawing tools, undo and redo, the
// clipboard, the screens file beside the project, export of a screen to the
// SXB code that draws it and import of such code.
//
// The main window places one TScreenTab into its tab sheet, loads and saves
// the screens with the project (loadScreens / saveScreens / resetScreens),
// counts isModified() among the unsaved edits and routes dialogs through the
// hooks below, so tests can answer them.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "screens/screenstore.h"
#include "screens/window/screenscommand.h"
#include "screens/window/screentool.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QUndoStack;
class TScreenCanvas;
class TScreenExportDialog;
class TScreenPalette;

class TScreenTab : public QWidget, private TScreenToolHost {
  Q_OBJECT
 public:
  enum Tool { Pencil, Line, Rectangle, FilledRectangle, Fill, Text, Select, ToolCount };

  explicit TScreenTab(QWidget* parent = nullptr);
  ~TScreenTab() override;

  // A line of text from the user (a name, a size); false when cancelled.
  std::function<bool(const QString& title, const QString& label, QString& text)> askText;
  std::function<void(const QString& title, const QString& text)> showMessage;
  // A file to read (save false) or to add to (save true); empty when cancelled.
  std::function<QString(const QString& title, const QString& filter, bool save)> chooseFile;
  // Puts the text into the source at the caret.
  std::function<void(const QString& text)> insertAtCaret;
  // The source text selected in the editor.
  std::function<QString()> selectedSourceText;
  // Writes the Char tab's pending edits into the model before the screen is drawn.
  std::function<void()> flushCharEdits;
  // Shows the export dialog; the default runs it modally.
  std::function<int(TScreenExportDialog& dialog)> runExportDialog;

  // The project's screens file: the text to log when it could not be read.
  std::string loadScreens(const std::string& path);
  // Throws std::runtime_error as ScreenStore::save does.
  void saveScreens(const std::string& path);
  void resetScreens();
  bool isModified() const;

  const std::vector<screens::Screen>& screenList() const { return store_.screens; }
  int currentIndex() const { return current_; }
  TScreenCanvas* canvas() const { return canvas_; }
  TScreenPalette* palette() const { return palette_; }
  QUndoStack* undoStack() const { return undo_; }
  QString cellInfo() const;
  QSize minimumSizeHint() const override { return {160, 120}; }
  // The region Copy, Cut, Clear and Paste work on (none: the whole screen for Clear).
  void setSelectionArea(std::optional<std::pair<screens::Cell, screens::Cell>> area) { select(area); }

 public slots:
  void setTool(int tool);
  void setCurrentCode(int code);
  void showScreen(int index);
  void newScreen();
  void renameScreen();
  void resizeScreen();
  void deleteScreen();
  void copySelection();
  void cutSelection();
  void pasteClipboard();
  void clearSelection();
  void exportScreen();
  void importFromSelection();
  void importFromProgramFile();

 signals:
  void modifiedChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // TScreenToolHost
  const screens::Screen& screen() const override;
  int currentCode() const override { return code_; }
  void edit(const QString& what, const std::function<bool(screens::Screen&)>& change) override;
  void showPreview(std::vector<screens::Cell> cells) override;
  void select(std::optional<std::pair<screens::Cell, screens::Cell>> area) override;
  void placeCaret(std::optional<screens::Cell> caret) override;

  TScreensState state() const;
  void change(const QString& what, TScreensState after);
  void apply(const TScreensState& state);
  void refreshChoices();
  void addImported(const screens::Screen& screen, const std::vector<std::string>& notes);
  std::string unusedName(const std::string& stem) const;
  void pressed(screens::Cell cell, Qt::MouseButton button);
  void hovered(screens::Cell cell);
  void keyTyped(int key, Qt::KeyboardModifiers modifiers);
  void colorsChosen();
  void message(const QString& title, const QString& text);

  screens::ScreenStore store_;
  int current_ = -1;
  int code_ = 42;
  std::optional<std::pair<screens::Cell, screens::Cell>> selection_;
  std::optional<screens::Cell> hover_;
  screens::Cell windowOrigin_;
  screens::Block clipboard_;
  bool refreshing_ = false;

  QUndoStack* undo_;
  std::vector<std::unique_ptr<TScreenTool>> tools_;
  TScreenTool* tool_ = nullptr;
  QComboBox* cbScreens_;
  QComboBox* cbZoom_;
  QCheckBox* cbGrid_;
  QComboBox* cbScreenColor_;
  QComboBox* cbSetFg_;
  QComboBox* cbSetBg_;
  QLabel* setLabel_;
  QLabel* codeLabel_;
  QLabel* cellLabel_;
  QLabel* notesLabel_;  // what XB cannot show as drawn (codes 144-159)
  QScrollArea* scroll_;
  TScreenCanvas* canvas_;
  TScreenPalette* palette_;
};
