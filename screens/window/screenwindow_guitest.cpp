// The Screen tab in the real main window offscreen: its screens go with the
// project (loaded, saved beside it, part of the modified mark and of the
// question before unsaved edits are dropped), and a pattern changed on the
// Char tab shows on the screen at once.
#include <QTableWidget>
#include <QtTest>

#include "chared/chartab.h"
#include "chared/uchargrid.h"
#include "screens/scrfile.h"
#include "screens/window/screencanvas.h"
#include "screens/window/screentab.h"
#include "shell/window/uforms.h"
#include "shell/window/usourcefiles.h"
#include "shell/window/window_testing.h"

using namespace windowtesting;
using screens::Cell;

class ScreenWindowTest : public QObject {
  Q_OBJECT
  CaseScope scope_;

  TScreenTab* tab() { return Form1->ScreenTab; }
  QPoint centre(Cell c) {
    const double size = tab()->canvas()->cellSize();
    return QPoint(int((c.col + 0.5) * size), int((c.row + 0.5) * size));
  }
  void click(Cell c) { QTest::mouseClick(tab()->canvas(), Qt::LeftButton, Qt::NoModifier, centre(c)); }

 private slots:
  void init() { scope_.begin(); }
  void cleanup() { scope_.end(); }

  void screensGoWithTheProject() {
    const QString source = copyDemo(scope_.path());
    screens::Screen title = screens::Screen::blank("TITLE");
    title.set(0, 0, 65);
    std::string error;
    QVERIFY(screens::saveScrFile((scope_.path() + "/demo/demo.scr").toStdString(), {title}, error));
    startWindow(scope_.path() + "/velmora.ini", {source});
    QCOMPARE(tab()->screenList().size(), size_t(1));
    QVERIFY(!Form1->windowTitle().endsWith("*"));

    Form1->PageControl1->setCurrentWidget(tab());
    tab()->setCurrentCode(66);
    click({0, 1});
    QVERIFY(tab()->isModified());
    QVERIFY(Form1->windowTitle().endsWith("*"));
    QVERIFY(Form1->Files->hasUnsavedEdits());

    Form1->Files->SAVEFILE();
    QVERIFY(!Form1->windowTitle().endsWith("*"));
    const screens::ScrLoad saved = screens::loadScrFile((scope_.path() + "/demo/demo.scr").toStdString());
    QVERIFY(saved.ok());
    QCOMPARE(int(saved.screens.at(0).at(0, 1)), 66);

    // A new text leaves no screens behind.
    Form1->Files->startNewText();
    QVERIFY(tab()->screenList().empty());
  }

  // Screens drawn for a new text that holds nothing else are saved when the
  // user answers Save: a name is asked for and the screens go beside it.
  void screensOfABlankNewTextAreSaved() {
    startWindow(scope_.path() + "/velmora.ini");
    Form1->PageControl1->setCurrentWidget(tab());
    tab()->setCurrentCode(66);
    click({2, 2});
    QVERIFY(Form1->Files->hasUnsavedEdits());
    udialogs::queueButton(QMessageBox::Save);
    udialogs::queueFileName(scope_.path() + "/art.sxb");
    QVERIFY(Form1->Files->prepareToReplace());
    const screens::ScrLoad saved = screens::loadScrFile((scope_.path() + "/art.scr").toStdString());
    QVERIFY2(saved.ok() && !saved.missing, saved.error.c_str());
    QCOMPARE(int(saved.screens.at(0).at(2, 2)), 66);
    QVERIFY(!tab()->isModified());
  }

  void charTabEditShowsOnTheScreen() {
    startWindow(scope_.path() + "/velmora.ini");
    Form1->PageControl1->setCurrentWidget(tab());
    tab()->setCurrentCode(72);  // "H": its top row is blank
    click({3, 3});
    const QColor background = TScreenGlyphs::tiColor(1, screens::kStartupScreenColor);
    QCOMPARE(tab()->canvas()->picture().pixelColor(8 * 3, 8 * 3), background);

    Form1->PageControl1->setCurrentWidget(Form1->TabSheet5);
    Form1->CharTab->selectSetTab(0);
    Form1->CharTab->findChild<QTableWidget*>("ctab")->setCurrentCell(uchargrid::gridRowForCode(0, 72), 2);
    const int ps = Form1->CharTab->pixelSize();
    QTest::mouseClick(Form1->CharTab->findChild<QWidget*>("CharEd"), Qt::LeftButton, Qt::NoModifier,
                      QPoint(ps / 2, ps / 2));
    Form1->PageControl1->setCurrentWidget(tab());
    QCOMPARE(tab()->canvas()->picture().pixelColor(8 * 3, 8 * 3), QColor(0, 0, 0));
  }
};

QTEST_MAIN(ScreenWindowTest)
#include "screenwindow_guitest.moc"
