// The manual's pictures of the main window, taken from the real window
// offscreen, so that a picture is remade whenever the window changes:
// scripts/make-pictures.sh runs this with VELMORA_SCREENSHOT_DIR=docs; in the
// suite the pictures go to a scratch folder and only the window's state is
// checked.
#include <Qsci/qsciscintilla.h>

#include <QGroupBox>
#include <QImage>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "shell/window/uintpanel.h"
#include "shell/window/ulogview.h"
#include "shell/window/uprojecttab.h"

#include "shell/window/window_testing.h"

using namespace windowtesting;

class ManualPicturesTest : public QObject {
  Q_OBJECT

  CaseScope scope_;

  QString pictureFolder() const {
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    return shots.isEmpty() ? scope_.path() : shots;
  }
  // Saves the whole window as `name` and checks the file holds it.
  void take(const QString& name) {
    QTest::qWait(50);
    const QString file = pictureFolder() + "/" + name;
    QVERIFY2(Form1->grab().save(file), qPrintable(file));
    QCOMPARE(QImage(file).size(), Form1->size() * Form1->devicePixelRatio());
  }

 private slots:
  void init() { scope_.begin(); }
  void cleanup() { scope_.end(); }

  // The demo project on the SXB tab, every menu of the menu bar in view.
  void windowWithTheDemoSource() {
    const QString demo = copyDemo(scope_.path());
    startWindow(scope_.path() + "/velmora.ini", {demo});
    Form1->resize(1000, 700);
    QStringList menus;
    for (QAction* a : Form1->menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"File", "Edit", "View", "Util", "Export"}));
    Form1->PageControl1->setCurrentIndex(0);
    Form1->SynEdit1->setCursorPosition(22, 4);
    QVERIFY(Form1->SynEdit1->text().startsWith(readText(demo).left(20)));
    take("window-sxb.png");
  }

  // The Log tab after a build, with an emulator named in Preferences: the
  // integration buttons Load, Run and Compile stand below the log.
  void windowAfterABuildWithAnEmulatorNamed() {
    writeText(scope_.path() + "/velmora.ini", "[Integration]\nTarget=1\n");
    const QString demo = copyDemo(scope_.path());
    startWindow(scope_.path() + "/velmora.ini", {demo});
    Form1->resize(1000, 700);
    QVERIFY(!Form1->ProjectTab->GroupBoxIntegration->isHidden());
    Form1->MenuBuild->trigger();
    QCOMPARE(Form1->PageControl1->currentIndex(), 2);
    QVERIFY(Form1->Log->toPlainText().contains("Errors:   0"));
    QVERIFY(Form1->PanelInt->isVisible());
    // The end of the log: the counts of the build.
    Form1->Log->verticalScrollBar()->setValue(Form1->Log->verticalScrollBar()->maximum());
    take("window-log.png");
  }
};

QTEST_MAIN(ManualPicturesTest)
#include "manualpictures_test.moc"
