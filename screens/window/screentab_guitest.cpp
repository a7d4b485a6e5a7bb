// The Screen tab offscreen: drawing with the tools, undo and redo, the
// modified state, the clipboard, the redraw after a Char tab edit, and the
// export dialog's sizes and insertion.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <memory>

#include "chared/chartab.h"
#include "chared/uchargrid.h"
#include "chared/uticharset.h"
#include "screens/scrfile.h"
#include "screens/window/screencanvas.h"
#include "screens/window/screenexportdialog.h"
#include "screens/window/screenpalette.h"
#include "screens/window/screentab.h"

using screens::Cell;

// Every test builds a fresh Char tab and Screen tab as pages of one QTabWidget. This lets the
// Screen tab see Char tab edits and being shown again. The hooks set in init collect messages and
// insertions in place of dialogs and the editor.
class ScreenTabTest : public QObject {
  Q_OBJECT

 private:
  // Owns the tab widget; addTab makes both tabs its children, so reset() in cleanup also destroys
  // chars and tab.
  std::unique_ptr<QTabWidget> pages;
  TCharTab* chars = nullptr;
  TScreenTab* tab = nullptr;
  // Each message the Screen tab shows, as "title|text".
  QStringList messages;
  // Everything the Screen tab would have put at the editor's caret, in order.
  QString inserted;

  // Pixel centre of a cell in canvas coordinates: with a cell size of 24, cell {row 2, col 3}
  // gives (84, 60).
  QPoint cellCentre(Cell c) {
    const double size = tab->canvas()->cellSize();
    return QPoint(int((c.col + 0.5) * size), int((c.row + 0.5) * size));
  }
  // The move event is built by hand so that it carries the held left button, as a real drag does
  // between press and release.
  void drag(Cell from, Cell to) {
    QTest::mousePress(tab->canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(from));
    QMouseEvent move(QEvent::MouseMove, cellCentre(to), tab->canvas()->mapToGlobal(cellCentre(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tab->canvas(), &move);
    QTest::mouseRelease(tab->canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(to));
  }
  // Reads the screen the tab currently shows, so it only works once at least one screen exists.
  int at(int row, int col) { return tab->screenList().at(static_cast<size_t>(tab->currentIndex())).at(row, col); }
  // The colour of the picture's pixel (x, y) inside cell (row, col).
  QColor pixel(Cell c, int x, int y) { return tab->canvas()->picture().pixelColor(8 * c.col + x, 8 * c.row + y); }

 private slots:
  // The character set is reset before each test so a pattern edited in one test cannot show in
  // another.
  void init() {
    uTICharset::INITCSET();
    messages.clear();
    inserted.clear();
    pages = std::make_unique<QTabWidget>();
    chars = new TCharTab();
    chars->askYesNo = [](const QString&, const QString&) { return true; };
    chars->showMessage = [](const QString&, const QString&) {};
    chars->choosePicture = [] { return QString(); };
    tab = new TScreenTab();
    tab->showMessage = [this](const QString& title, const QString& text) { messages << title + "|" + text; };
    tab->insertAtCaret = [this](const QString& text) { inserted += text; };
    // Lets the Screen tab pull in Char tab edits that are not yet applied before it redraws.
    tab->flushCharEdits = [this] { chars->flushPendingEdits(); };
    pages->addTab(chars, "Char");
    pages->addTab(tab, "Screen");
    pages->setCurrentWidget(tab);
    pages->resize(1100, 760);
    pages->show();
    // Simulated mouse and key events need a shown, exposed window to land on.
    QVERIFY(QTest::qWaitForWindowExposed(pages.get()));
  }
  void cleanup() { pages.reset(); }

  void drawingUndoRedoAndTheModifiedState() {
    QSignalSpy modified(tab, &TScreenTab::modifiedChanged);
    tab->setCurrentCode(65);
    // Drawing with no screens creates the first one, so the list goes from zero to one and
    // modifiedChanged fires once.
    drag({2, 3}, {2, 6});  // the pencil makes the first screen
    QCOMPARE(tab->screenList().size(), size_t(1));
    for (int c = 3; c <= 6; ++c) QCOMPARE(at(2, c), 65);
    QVERIFY(tab->isModified());
    QCOMPARE(modified.count(), 1);
    QCOMPARE(tab->undoStack()->count(), 1);  // one stroke, one step

    tab->setTool(TScreenTab::FilledRectangle);
    tab->setCurrentCode(128);
    // The filled rectangle covers rows 5-7, columns 5-8. The fill from (6,6) turns the whole block
    // to 42, corners included, but not the blank (4,4) outside it.
    drag({5, 5}, {7, 8});
    QCOMPARE(at(6, 6), 128);
    tab->setTool(TScreenTab::Fill);
    tab->setCurrentCode(42);
    QTest::mouseClick(tab->canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre({6, 6}));
    QCOMPARE(at(5, 5), 42);
    QCOMPARE(at(7, 8), 42);
    QCOMPARE(at(4, 4), screens::kBlank);

    // Undo takes back the fill, then the rectangle, then the stroke that made the first screen.
    // That last undo empties the list and clears the modified state. The two redos bring back the
    // stroke and the rectangle but not the fill, so (6,6) reads 128.
    tab->undoStack()->undo();
    QCOMPARE(at(6, 6), 128);
    tab->undoStack()->undo();
    QCOMPARE(at(6, 6), screens::kBlank);
    QCOMPARE(at(2, 3), 65);
    tab->undoStack()->undo();
    QVERIFY(tab->screenList().empty());
    QVERIFY(!tab->isModified());
    tab->undoStack()->redo();
    tab->undoStack()->redo();
    QCOMPARE(at(6, 6), 128);

    // Text typed onto the screen, and the right button picks a character.
    tab->setTool(TScreenTab::Text);
    // The click puts the caret at row 10, column 1, and "HI!" fills columns 1 to 3.
    QTest::mouseClick(tab->canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre({10, 1}));
    QTest::keyClicks(tab->canvas(), "HI!");
    QCOMPARE(at(10, 1), int('H'));
    QCOMPARE(at(10, 3), int('!'));
    QTest::mouseClick(tab->canvas(), Qt::RightButton, Qt::NoModifier, cellCentre({6, 6}));
    QCOMPARE(tab->palette()->current(), 128);
    // A move with no button held only updates the cell info. The text counts from one, so cell
    // (10,2) reads "Row 11, Column 3", and 73 is the "I" typed there.
    QMouseEvent hover(QEvent::MouseMove, cellCentre({10, 2}), tab->canvas()->mapToGlobal(cellCentre({10, 2})),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tab->canvas(), &hover);
    QCOMPARE(tab->cellInfo(), QString("Row 11, Column 3, Code 73"));
    // A code XB cannot colour is named below the screen.
    auto* notes = tab->findChild<QLabel*>("LabelScreenNotes");
    QVERIFY(notes->text().isEmpty());
    tab->setTool(TScreenTab::Pencil);
    // Code 150 falls in the range the notes label names.
    tab->setCurrentCode(150);
    drag({15, 15}, {15, 15});
    QVERIFY2(notes->text().contains("144-159"), qPrintable(notes->text()));
  }

  // Line and outline rectangle: the cells from press to release, one named
  // step each; a drag that ends where it started still draws its one cell.
  void lineAndRectangleTools() {
    // The line from (1,1) to (1,5) covers exactly columns 1-5 and stops before column 6.
    tab->setCurrentCode(65);
    tab->setTool(TScreenTab::Line);
    drag({1, 1}, {1, 5});
    for (int c = 1; c <= 5; ++c) QCOMPARE(at(1, c), 65);
    QCOMPARE(at(1, 6), screens::kBlank);
    QCOMPARE(tab->undoStack()->text(tab->undoStack()->count() - 1), QString("Line"));
    tab->setTool(TScreenTab::Rectangle);
    tab->setCurrentCode(66);
    drag({4, 4}, {8, 10});
    QCOMPARE(at(4, 4), 66);
    QCOMPARE(at(8, 10), 66);
    QCOMPARE(at(6, 4), 66);
    QCOMPARE(at(6, 7), screens::kBlank);  // an outline leaves the inside alone
    QCOMPARE(tab->undoStack()->text(tab->undoStack()->count() - 1), QString("Rectangle"));
    tab->setTool(TScreenTab::Line);
    // The one-cell line still uses code 66, making three steps: Line, Rectangle, Line. The two
    // undos remove the one-cell line and the rectangle, but not the first line.
    drag({12, 12}, {12, 12});
    QCOMPARE(at(12, 12), 66);
    QCOMPARE(tab->undoStack()->count(), 3);
    tab->undoStack()->undo();
    tab->undoStack()->undo();
    QCOMPARE(at(4, 4), screens::kBlank);
    QCOMPARE(at(1, 1), 65);
  }

  void selectionCopyPasteAndClear() {
    tab->setCurrentCode(65);
    drag({0, 0}, {0, 2});
    tab->setTool(TScreenTab::Select);
    // Selects the three cells just drawn. The one-cell selection at (4,10) then sets where the
    // paste's top-left goes, so the copy lands in columns 10-12.
    drag({0, 0}, {0, 2});
    tab->copySelection();
    drag({4, 10}, {4, 10});
    tab->pasteClipboard();
    QCOMPARE(at(4, 10), 65);
    QCOMPARE(at(4, 12), 65);
    // Cutting (0,0)-(0,1) blanks those two cells and leaves (0,2).
    drag({0, 0}, {0, 1});
    tab->cutSelection();
    QCOMPARE(at(0, 1), screens::kBlank);
    QCOMPARE(at(0, 2), 65);
    tab->setSelectionArea(std::nullopt);
    tab->clearSelection();  // without a selection the whole screen
    QCOMPARE(at(4, 12), screens::kBlank);
    tab->undoStack()->undo();
    QCOMPARE(at(4, 12), 65);
    // The keys work on the screen while it has the focus.
    tab->canvas()->setFocus();
    // The selection is still cleared, so Delete blanks (4,12) just as Clear did; Ctrl+Z and Ctrl+Y
    // undo and redo that step.
    QTest::keyClick(tab->canvas(), Qt::Key_Delete);
    QCOMPARE(at(4, 12), screens::kBlank);
    QTest::keyClick(tab->canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(at(4, 12), 65);
    QTest::keyClick(tab->canvas(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(at(4, 12), screens::kBlank);
  }

  // A pattern changed on the Char tab shows on the screen as soon as the
  // Screen tab is shown again.
  void charTabEditRedrawsTheScreen() {
    tab->setCurrentCode(65);
    drag({1, 1}, {1, 1});
    const QColor screenColour = TScreenGlyphs::tiColor(1, screens::kStartupScreenColor);
    // Before the edit, the top-left pixel of the drawn "A" shows the screen colour.
    QCOMPARE(pixel({1, 1}, 0, 0), screenColour);  // "A" has no dot in its corner

    pages->setCurrentWidget(chars);
    chars->selectSetTab(0);
    // Selects the grid row for code 65 in set 0. A click half a pixel size into the editor hits
    // its top-left dot.
    chars->findChild<QTableWidget*>("ctab")->setCurrentCell(uchargrid::gridRowForCode(0, 65), 2);
    const int ps = chars->pixelSize();
    QTest::mouseClick(chars->findChild<QWidget*>("CharEd"), Qt::LeftButton, Qt::NoModifier, QPoint(ps / 2, ps / 2));
    pages->setCurrentWidget(tab);
    // After the tab is shown again, only the changed dot differs: it is black, while its
    // right-hand neighbour keeps the screen colour.
    QCOMPARE(pixel({1, 1}, 0, 0), QColor(0, 0, 0));
    QCOMPARE(pixel({1, 1}, 1, 0), screenColour);
    // Colours of the character's set redraw it too.
    tab->findChild<QComboBox*>("CbSetForeground")->setCurrentIndex(6 - 1);
    QCOMPARE(pixel({1, 1}, 0, 0), TScreenGlyphs::tiColor(6, screens::kStartupScreenColor));
    QCOMPARE(tab->screenList()[0].colors[4], (screens::ColorPair{6, 1}));  // codes 64-71
  }

  void screensFileLoadSaveAndExport() {
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/game.scr").toStdString();
    screens::Screen title = screens::Screen::blank("TITLE");
    title.set(0, 0, 65);
    std::string error;
    QVERIFY(screens::saveScrFile(file, {title}, error));
    // An empty string means the load succeeded, and a freshly loaded file leaves the tab
    // unmodified.
    QCOMPARE(tab->loadScreens(file), std::string());
    QVERIFY(!tab->isModified());
    QCOMPARE(at(0, 0), 65);

    // Stands in for the modal dialog. It rejects if any of the three forms reports no size.
    // Otherwise it picks the data form as a SUB, presses Insert at caret and returns the dialog's
    // result.
    tab->runExportDialog = [this](TScreenExportDialog& dialog) {
      // Each form's choice shows its size; the data form is inserted as a SUB.
      for (screens::ExportForm f : {screens::ExportForm::HChar, screens::ExportForm::Data, screens::ExportForm::Display})
        if (dialog.formSize(f) <= 0) return int(QDialog::Rejected);
      dialog.findChild<QAbstractButton*>("rbForm_data")->click();
      dialog.findChild<QAbstractButton*>("rbSub")->click();
      dialog.findChild<QAbstractButton*>("BnInsertAtCaret")->click();
      return dialog.result();
    };
    tab->exportScreen();
    QVERIFY2(inserted.startsWith("// TITLE: draws screen TITLE (data form"), qPrintable(inserted));
    QVERIFY(inserted.contains("SUB TITLE\n"));

    tab->setCurrentCode(66);
    drag({0, 1}, {0, 1});
    // Saving writes the new 66 to the file and clears the modified state.
    tab->saveScreens(file);
    QVERIFY(!tab->isModified());
    QCOMPARE(screens::loadScrFile(file).screens.at(0).at(0, 1), 66);

    // The selected statements become a second screen, which is made current. HCHAR's row 3 and
    // column 4 count from one, so its five 42s fill row 2, columns 3-7, and column 8 stays blank.
    tab->selectedSourceText = [] { return QString("CALL CLEAR :: CALL HCHAR(3,4,42,5)"); };
    tab->importFromSelection();
    QCOMPARE(tab->screenList().size(), size_t(2));
    QCOMPARE(tab->currentIndex(), 1);
    QCOMPARE(at(2, 3), 42);
    QCOMPARE(at(2, 7), 42);
    QCOMPARE(at(2, 8), screens::kBlank);
  }
};

QTEST_MAIN(ScreenTabTest)
#include "screentab_guitest.moc"
