// Drives the Char tab offscreen: drawing on the canvas, the write-back into
// the character sets, the hex field, the grid, the groupings and the
// animation box.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "chared/charcanvas.h"
#include "chared/chartab.h"
#include "chared/uchargrid.h"
#include "chared/uticharset.h"

using uTICharset::CSET;

class CharTabTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TCharTab> tab;
  QStringList messages;
  bool answerYes = true;

  template <typename T>
  T* child(const char* name) {
    T* w = tab->findChild<T*>(name);
    if (!w) qFatal("widget %s not found", name);
    return w;
  }
  TCharCanvas* canvas() { return child<TCharCanvas>("CharEd"); }
  QTableWidget* grid() { return child<QTableWidget>("ctab"); }
  // Centre of matrix pixel (x, y) on the canvas.
  QPoint pixelCentre(int x, int y) {
    const int ps = tab->pixelSize();
    return {x * ps + ps / 2, y * ps + ps / 2};
  }
  void clickPixel(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(canvas(), button, Qt::NoModifier, pixelCentre(x, y));
  }
  void selectCode(int set, int code) {
    tab->selectSetTab(set);
    grid()->setCurrentCell(uchargrid::gridRowForCode(set, code), 2);
  }
  void chooseItem(int item) {
    child<QAbstractButton>(QString("rgCharSize%1").arg(item).toLatin1().constData())->click();
  }

 private slots:
  void init() {
    uTICharset::INITCSET();
    messages.clear();
    answerYes = true;
    tab = std::make_unique<TCharTab>();
    tab->askYesNo = [this](const QString& title, const QString& text) {
      messages << title + "|" + text;
      return answerYes;
    };
    tab->showMessage = [this](const QString& title, const QString& text) { messages << title + "|" + text; };
    tab->choosePicture = [] { return QString(); };
    tab->resize(1000, 720);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
  }
  void cleanup() { tab.reset(); }

  void startsOnTheFirstAuxiliaryCharacter() {
    QCOMPARE(child<QTabBar>("TabControl1")->currentIndex(), 2);
    QCOMPARE(grid()->rowCount(), 256);
    QCOMPARE(tab->editor().CPAGE, 2);
    QCOMPARE(tab->editor().CBASE, 0);
    QCOMPARE(child<QLineEdit>("hexstr")->text(), QString("0000000000000000"));
    QVERIFY(child<QGroupBox>("GroupBox3")->isVisible());
    QVERIFY(!child<QGroupBox>("gbAnimation")->isVisible());
    QVERIFY(!child<QComboBox>("cbCol")->isEnabled());
    QCOMPARE(child<QLabel>("lbAniSpeed")->text(), QString("500 ms"));
    // The palette: the background box alone starts on transparent.
    auto* fg = child<QComboBox>("ColorBoxFG");
    auto* bg = child<QComboBox>("ColorBoxBG");
    QCOMPARE(fg->count(), 15);
    QCOMPARE(bg->count(), 16);
    QCOMPARE(fg->currentText(), QString("  2 Black"));
    QCOMPARE(bg->currentText(), QString("  1 Transparent"));
    QCOMPARE(bg->itemText(15), QString("16 White"));
    QCOMPARE(tab->CLFG(), QColor(0, 0, 0));
    QCOMPARE(tab->CLBG(), QColor(255, 255, 255));
    // 8 x 8 at 25 screen pixels each, inside the width left of the grid.
    QCOMPARE(tab->pixelSize(), 25);
    QCOMPARE(canvas()->width(), 200);
  }

  void drawnPixelsReachTheSetAtTheTick() {
    clickPixel(0, 0);
    clickPixel(7, 7);
    QVERIFY(tab->editor().BT[0][0]);
    QCOMPARE(canvas()->bitmap().pixelColor(pixelCentre(0, 0)), QColor(0, 0, 0));
    QCOMPARE(QString::fromStdString(CSET[2][0].Pattern), QString());  // not yet written back
    tab->TimerHexTimer();
    QCOMPARE(QString::fromStdString(CSET[2][0].Pattern), QString("8000000000000001"));
    QCOMPARE(child<QLineEdit>("hexstr")->text(), QString("8000000000000001"));
    QCOMPARE(grid()->item(0, 2)->text(), QString("8000000000000001"));

    // A stroke with the right button clears; its first click toggles.
    QTest::mousePress(canvas(), Qt::RightButton, Qt::NoModifier, pixelCentre(7, 6));
    QMouseEvent move(QEvent::MouseMove, QPointF(pixelCentre(7, 7)), QPointF(canvas()->mapToGlobal(pixelCentre(7, 7))),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::RightButton, Qt::NoModifier, pixelCentre(7, 7));
    tab->TimerHexTimer();
    QCOMPARE(QString::fromStdString(CSET[2][0].Pattern), QString("8000000000000100"));

    // Clearing everything keeps the character defined, as a blank pattern.
    tab->BtnEraseClick();
    QCOMPARE(messages.last(), QString("Erase|Erase current pattern?"));
    tab->TimerHexTimer();
    QCOMPARE(QString::fromStdString(CSET[2][0].Pattern), QString("0000000000000000"));
  }

  void eraseAnsweredNoKeepsThePattern() {
    clickPixel(3, 3);
    answerYes = false;
    tab->BtnEraseClick();
    QVERIFY(tab->editor().BT[3][3]);
  }

  void typingACallCharStatementIntoTheHexField() {
    selectCode(0, 65);
    QCOMPARE(tab->editor().CBASE, 65);
    auto* hex = child<QLineEdit>("hexstr");
    tab->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    hex->setFocus();
    QVERIFY(tab->editor().HEXMANMODE);
    QCOMPARE(hex->palette().color(QPalette::Base), QColor(255, 255, 0));
    hex->selectAll();
    QTest::keyClicks(hex, "call char(65,\"ff\")");
    tab->TimerHexTimer();
    QCOMPARE(hex->text(), QString("FF00000000000000"));
    QCOMPARE(QString::fromStdString(CSET[0][65].Pattern), QString("FF00000000000000"));
    QVERIFY(tab->editor().BT[0][0] && tab->editor().BT[7][0] && !tab->editor().BT[0][1]);

    // A DATA line for a sprite: 64 digits, left half first.
    chooseItem(1);
    hex->setFocus();
    QVERIFY(tab->editor().HEXMANMODE);
    hex->selectAll();
    QTest::keyClicks(hex, "DATA 80,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,01");
    // Drawing on the canvas first applies the typed text and leaves the field.
    clickPixel(15, 15);
    QVERIFY(!tab->editor().HEXMANMODE);
    QCOMPARE(hex->palette().color(QPalette::Base), QApplication::palette(hex).color(QPalette::Base));
    QVERIFY(tab->editor().BT[0][0]);
    QVERIFY(tab->editor().BT[15][15]);  // set by the click
    QVERIFY(tab->editor().BT[7][0] == false);
    QVERIFY(tab->editor().BT[15][0]);  // digit 33 of the text: the right half's top row
    tab->TimerHexTimer();
    QCOMPARE(hex->text().size(), 64);
    QCOMPARE(QString::fromStdString(CSET[0][65].Pattern), QString("8000000000000000"));
    QCOMPARE(QString::fromStdString(CSET[0][67].Pattern), QString("0100000000000000"));
    QCOMPARE(QString::fromStdString(CSET[0][68].Pattern), QString("0000000000000001"));
  }

  // Under a dark colour scheme the hex field is dark with light text when
  // it is not being typed in, and yellow with black text while it is.
  void theHexFieldFollowsADarkScheme() {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    QApplication::setPalette(dark);
    tab = std::make_unique<TCharTab>();
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    auto* hex = child<QLineEdit>("hexstr");
    QCOMPARE(hex->palette().color(QPalette::Base), QColor(0x20, 0x20, 0x20));
    QCOMPARE(hex->palette().color(QPalette::Text), QColor(0xE0, 0xE0, 0xE0));
    tab->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    hex->setFocus();
    QCOMPARE(hex->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(hex->palette().color(QPalette::Text), QColor(Qt::black));
    grid()->setFocus();
    QCOMPARE(hex->palette().color(QPalette::Base), QColor(0x20, 0x20, 0x20));
    QCOMPARE(hex->palette().color(QPalette::Text), QColor(0xE0, 0xE0, 0xE0));
    QApplication::setPalette(before);
  }

  void selectingRowsInEachSet() {
    tab->selectSetTab(0);
    QCOMPARE(grid()->rowCount(), 128);
    QCOMPARE(grid()->item(65, 0)->text(), QString("97: a"));
    QCOMPARE(grid()->item(33, 2)->text(), QString("003844447C444444"));
    grid()->setCurrentCell(33, 0);  // code 65, "A"
    QCOMPARE(tab->editor().CBASE, 65);
    QCOMPARE(child<QLineEdit>("hexstr")->text(), QString("003844447C444444"));
    QVERIFY(tab->editor().BT[2][1] && !tab->editor().BT[1][1]);
    QCOMPARE(CSET[0][65].GroupKind, 0);
    tab->selectSetTab(1);
    QCOMPARE(grid()->rowCount(), 256);
    QCOMPARE(tab->editor().CBASE, 65);  // kept across set tabs
  }

  void clickingASpriteMemberSelectsTheSprite() {
    selectCode(0, 64);
    chooseItem(1);
    QCOMPARE(CSET[0][67].GroupBase, 64);
    QCOMPARE(canvas()->width(), 16 * tab->pixelSize());
    chooseItem(0);  // back to characters: the sprite dissolves
    QCOMPARE(CSET[0][66].GroupBase, 66);
    chooseItem(1);
    selectCode(0, 100);
    chooseItem(0);
    grid()->setCurrentCell(uchargrid::gridRowForCode(0, 66), 0);
    QCOMPARE(tab->editor().CBASE, 64);
    QCOMPARE(tab->editor().item, 1);
    QVERIFY(child<QAbstractButton>("rgCharSize1")->isChecked());
    QCOMPARE(tab->editor().BTX, 15);
  }

  void typingAPatternIntoTheGrid() {
    tab->selectSetTab(2);
    const int row = uchargrid::gridRowForCode(2, 200);
    grid()->setCurrentCell(row, 2);
    grid()->editItem(grid()->item(row, 2));
    auto* editor = grid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QVERIFY(!child<QTimer>("TimerHex")->isActive());  // stopped while typing
    editor->setText("ff");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid commits the edit from its event queue
    QCOMPARE(grid()->item(row, 2)->text(), QString("FF00000000000000"));
    QCOMPARE(QString::fromStdString(CSET[2][200].Pattern), QString("FF00000000000000"));
    QVERIFY(tab->editor().BT[0][0]);  // the current character, reloaded
    QVERIFY(child<QTimer>("TimerHex")->isActive());

    // An empty text in the XB set restores the standard pattern.
    tab->selectSetTab(0);
    const int rowA = uchargrid::gridRowForCode(0, 65);
    grid()->setCurrentCell(rowA, 2);
    grid()->editItem(grid()->item(rowA, 2));
    editor = grid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid commits the edit from its event queue
    QCOMPARE(grid()->item(rowA, 2)->text(), QString("003844447C444444"));
  }

  // Closing the tab with an editor open in the grid: the editor's text is
  // committed while the widgets close, and must not reach the character set
  // through the tab that is already gone.
  void closingWithAnOpenGridEditor() {
    tab->selectSetTab(2);
    const int row = uchargrid::gridRowForCode(2, 200);
    grid()->setCurrentCell(row, 2);
    grid()->editItem(grid()->item(row, 2));
    auto* editor = grid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText("ff");
    tab.reset();
    QCOMPARE(QString::fromStdString(CSET[2][200].Pattern), QString());
  }

  void drawingThenSelectingAnotherRowKeepsTheDrawing() {
    selectCode(2, 10);
    clickPixel(4, 4);
    grid()->setCurrentCell(uchargrid::gridRowForCode(2, 11), 0);
    QCOMPARE(QString::fromStdString(CSET[2][10].Pattern), QString("0000000008000000"));
    QCOMPARE(QString::fromStdString(CSET[2][11].Pattern), QString());
  }

  void animationBoxFollowsTheUserGrouping() {
    selectCode(2, 20);
    auto* cols = child<QComboBox>("cbCol");
    auto* rows = child<QComboBox>("cbRow");
    auto* ani = child<QGroupBox>("gbAnimation");
    chooseItem(2);
    QVERIFY(cols->isEnabled());
    QVERIFY(!child<QGroupBox>("GroupBox3")->isVisible());
    QVERIFY(!ani->isVisible());  // one character: nothing to play
    cols->setCurrentIndex(3);    // 4 columns, 1 row
    QVERIFY(ani->isVisible());
    QCOMPARE(CSET[2][23].GroupBase, 20);
    rows->setCurrentIndex(1);  // 4 x 2
    QVERIFY(ani->isVisible());
    cols->setCurrentIndex(2);  // 3 x 2
    QVERIFY(!ani->isVisible());
    cols->setCurrentIndex(1);  // 2 x 2: one frame
    QVERIFY(ani->isVisible());
    QVERIFY(canvas()->width() <= tab->width() - 300);

    // Frames: 4 x 1 plays the four characters in turn.
    rows->setCurrentIndex(0);
    cols->setCurrentIndex(3);
    clickPixel(8, 0);  // top-left pixel of the second character
    auto* play = child<QToolButton>("sbPlay");
    play->click();
    QVERIFY(child<QTimer>("TimerAnimation")->isActive());
    QCOMPARE(play->property("imageIndex").toInt(), 1);
    QList<int> frames;
    for (int i = 0; i < 5; ++i) {
      frames << tab->animationFrame();
      tab->TimerAnimationTimer();
    }
    QCOMPARE(frames, (QList<int>{0, 1, 2, 3, 0}));
    // The second frame showed the drawn pixel in its top-left corner.
    tab->TimerAnimationTimer();
    QCOMPARE(child<TCharCanvas>("ImageAni")->bitmap().pixelColor(2, 2), QColor(0, 0, 0));

    auto* slider = child<QSlider>("TrackBarAni");
    slider->setValue(150);
    QCOMPARE(child<QLabel>("lbAniSpeed")->text(), QString("150 ms"));
    QCOMPARE(child<QTimer>("TimerAnimation")->interval(), 150);
    QVERIFY(child<QTimer>("TimerAnimation")->isActive());

    chooseItem(0);  // any grouping choice stops it
    QVERIFY(!child<QTimer>("TimerAnimation")->isActive());
    QCOMPARE(play->property("imageIndex").toInt(), 0);
    QVERIFY(!ani->isVisible());
  }

  void narrowWindowGivesSmallerPixels() {
    tab->resize(520, 600);
    QApplication::processEvents();
    QCOMPARE(tab->pixelSize(), 25);  // 200 still fits into 220
    chooseItem(1);
    QCOMPARE(tab->pixelSize(), 13);
    QVERIFY(canvas()->width() <= tab->width() - 300);
  }

  void backgroundPictureShowsThroughClearPixels() {
    QTemporaryDir dir;
    const QString file = dir.filePath("trace.png");
    QImage picture(80, 80, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    QVERIFY(picture.save(file));
    tab->choosePicture = [file] { return file; };
    clickPixel(0, 0);
    tab->bbBgImageClick();
    QVERIFY(tab->hasBackgroundPicture());
    const QImage& bitmap = canvas()->bitmap();
    QCOMPARE(bitmap.pixelColor(pixelCentre(3, 3)), QColor(0, 200, 0));
    QCOMPARE(bitmap.pixelColor(pixelCentre(0, 0)), QColor(0, 0, 0));  // set pixels cover it
    // Only while the background box is on "Transparent".
    child<QComboBox>("ColorBoxBG")->setCurrentIndex(15);
    QCOMPARE(canvas()->bitmap().pixelColor(pixelCentre(3, 3)), QColor(255, 255, 255));
    child<QComboBox>("ColorBoxBG")->setCurrentIndex(4);  // "  5 Blue"
    QCOMPARE(canvas()->bitmap().pixelColor(pixelCentre(3, 3)), QColor(0x54, 0x55, 0xED));
    child<QComboBox>("ColorBoxBG")->setCurrentIndex(0);
    tab->bbBgImageClick();  // a second click removes the picture
    QVERIFY(!tab->hasBackgroundPicture());
    QCOMPARE(canvas()->bitmap().pixelColor(pixelCentre(3, 3)), QColor(255, 255, 255));

    tab->choosePicture = [&dir] { return dir.filePath("missing.png"); };
    tab->bbBgImageClick();
    QVERIFY(!tab->hasBackgroundPicture());
    QVERIFY(messages.last().startsWith("Error|"));
  }

  void backgroundPictureDialogCancelled() {
    tab->bbBgImageClick();
    QCOMPARE(messages.last(), QString("Image|Image loading aborted"));
    QVERIFY(!tab->hasBackgroundPicture());
  }

  void replacedModelIsReloadedNotOverwritten() {
    selectCode(2, 0);
    clickPixel(1, 1);
    tab->TimerHexTimer();
    QCOMPARE(QString::fromStdString(CSET[2][0].Pattern), QString("0040000000000000"));
    clickPixel(2, 2);  // drawn, then the model is replaced before the tick
    uTICharset::INITCSET();
    tab->TimerHexTimer();
    QCOMPARE(QString::fromStdString(CSET[2][0].Pattern), QString());
    QVERIFY(!tab->editor().BT[1][1]);
    QCOMPARE(grid()->item(0, 2)->text(), QString());
  }

  // A hidden tab fills its grid when it is next shown, with the set chosen
  // and the patterns the model holds by then.
  void hiddenTabFillsItsGridWhenShown() {
    tab->hide();
    tab->selectSetTab(0);
    CSET[0][40].Pattern = "FF00FF00FF00FF00";
    tab->reloadFromCharset();
    QCOMPARE(tab->editor().CPAGE, 0);
    QCOMPARE(grid()->rowCount(), 256);  // still the rows of set 2, not shown
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    QCOMPARE(grid()->rowCount(), 128);
    const int row = uchargrid::gridRowForCode(0, 40);
    QCOMPARE(grid()->item(row, 2)->text(), QString("FF00FF00FF00FF00"));
    QCOMPARE(grid()->currentRow(), uchargrid::gridRowForCode(0, tab->editor().CBASE));
  }

  void codeWithoutARowInTheXBGrid() {
    selectCode(2, 5);
    clickPixel(0, 0);
    tab->selectSetTab(0);  // code 5 keeps being edited, now in set 0
    QCOMPARE(QString::fromStdString(CSET[2][5].Pattern), QString("8000000000000000"));
    QCOMPARE(tab->editor().CBASE, 5);
    clickPixel(7, 0);
    tab->TimerHexTimer();
    QCOMPARE(QString::fromStdString(CSET[0][5].Pattern), QString("0100000000000000"));
    QCOMPARE(grid()->rowCount(), 128);
  }

  void shiftAndTransformButtons() {
    selectCode(2, 30);
    clickPixel(0, 7);
    child<QToolButton>("sbDown")->click();
    QVERIFY(!tab->editor().BT[0][7]);
    child<QToolButton>("sbUp")->click();
    QVERIFY(tab->editor().BT[0][7]);
    child<QToolButton>("sbMirrorH")->click();
    QVERIFY(tab->editor().BT[7][7]);
    child<QToolButton>("sbRotRight")->click();
    QVERIFY(tab->editor().BT[0][7]);
    child<QToolButton>("sbInvert")->click();
    tab->TimerHexTimer();
    QCOMPARE(QString::fromStdString(CSET[2][30].Pattern), QString("FFFFFFFFFFFFFF7F"));
  }
};

QTEST_MAIN(CharTabTest)
#include "chartab_guitest.moc"
