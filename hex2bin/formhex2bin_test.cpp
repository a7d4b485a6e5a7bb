// The Hex to BIN$ window driven offscreen: the tools with their undo, the
// column selection, Create BIN$ and Copy & Close.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "hex2bin/formhex2bin.h"

// Each test slot builds its own TFormHex2Bin. Once script() has replaced the form's
// setClipboardText and messageBox hooks, clipboard_ and boxes_ collect every call to them, so the
// tests can check those calls without a real clipboard or a modal box.
class FormHex2BinTest : public QObject {
  Q_OBJECT

  QStringList clipboard_;
  // One entry per message box, recorded as "title: text".
  QStringList boxes_;

  // Must run before any click that copies or reports an error. The fake box always answers Ok, so
  // no dialog waits for a user.
  void script(TFormHex2Bin& form) {
    form.setClipboardText = [this](const QString& text) { clipboard_ << text; };
    form.messageBox = [this](QWidget*, QMessageBox::Icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons) {
      boxes_ << title + ": " + text;
      return QMessageBox::Ok;
    };
  }

  // Positions count characters through the whole document, each line end counting as one. In
  // "0000: 3C 42\n0008: A5 81" the second line starts at 12, so 14..16 lies inside it.
  static void select(QPlainTextEdit* memo, int from, int to) {
    QTextCursor c(memo->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
  }

 private slots:
  // Qt Test runs init before every test slot, so recorded calls never carry over from one test
  // into the next.
  void init() {
    clipboard_.clear();
    boxes_.clear();
  }

  void theWindowHasItsTextsAndDefaults() {
    TFormHex2Bin form;
    QCOMPARE(form.windowTitle(), QString("Hex to BIN$"));
    QVERIFY(form.StaticText1->text().startsWith("This utility allows you to extract HEX-Code out of a text."));
    QVERIFY(form.StaticText1->text().endsWith("See Mouse-Over hints for details, and double-click this text to hide it."));
    QCOMPARE(form.findChild<QPushButton*>("BbClose")->text(), QString("Copy && Close"));
    QCOMPARE(form.findChild<QPushButton*>("BbExec")->text(), QString("Create BIN$"));
    QVERIFY(form.findChild<QCheckBox*>("cbSibling")->isChecked());
    QVERIFY(form.findChild<QCheckBox*>("CBData")->isChecked());
    QVERIFY(form.findChild<QCheckBox*>("cbUppercase")->isChecked());
    QVERIFY(!form.findChild<QCheckBox*>("cbIgnCRLF")->isChecked());
    QVERIFY(!form.findChild<QCheckBox*>("cbIgnTab")->isChecked());
    // The maximum shown matches the BinOptions default of 96 bytes per line.
    QCOMPARE(form.findChild<QLineEdit*>("MEmax")->text(), QString("96"));
    QCOMPARE(form.findChild<QTimer*>("TimerSel")->interval(), 500);
    QCOMPARE(form.MemoInput->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(form.MemoOutput->lineWrapMode(), QPlainTextEdit::NoWrap);
  }

  // An assembler byte list pasted in, cleaned with the tools, and the DATA
  // lines on the clipboard.
  void assemblerByteListBecomesDataLinesOnTheClipboard() {
    TFormHex2Bin form;
    script(form);
    // exec() blocks in its own event loop, so the whole scenario is posted with a zero-delay timer
    // and runs inside that loop.
    QTimer::singleShot(0, &form, [&] {
      // A failed check leaves the lambda early; the dialog must still close.
      auto closer = qScopeGuard([&] {
        // The dialog is rejected only when Copy & Close has not already hidden it; rejecting makes
        // exec() return Rejected, which the check after exec reports.
        if (form.isVisible()) form.reject();
      });
      form.MemoInput->setPlainText(
          "SPRITE byte >01,>03,>07,>0F\n"
          "       byte >0F,>07,>03,>01\n"
          "SHAPE  BYTE >3C,>42,>A5,>81\n");
      // The tool strips "byte", eight blanks, ">0" and "," case-sensitively. In the second line,
      // removing "byte" leaves eight blanks, which go too, giving "F731", while "BYTE" in the
      // third line survives.
      QTest::mouseClick(form.SB1MCshape, Qt::LeftButton);
      QCOMPARE(form.MemoInput->toPlainText(), QString("SPRITE  137F\nF731\nSHAPE  BYTE >3C>42>A5>81\n"));
      // With sibling on, letters such as the E of SPRITE or the A of SHAPE stand next to non-hex
      // characters and become blanks, as does each ">". The columns stay in place and only paired
      // digits remain.
      QTest::mouseClick(form.BnClean, Qt::LeftButton);
      QCOMPARE(form.MemoInput->toPlainText(), QString("        137F\nF731\n             3C 42 A5 81\n"));
      // Each line end of the input ends a piece and blanks are skipped, so three DATA lines
      // appear; the final empty line adds none.
      QTest::mouseClick(form.BbExec, Qt::LeftButton);
      QCOMPARE(form.MemoOutput->toPlainText(), QString("DATA \"137F\"\nDATA \"F731\"\nDATA \"3C42A581\""));
      QTest::mouseClick(form.BbClose, Qt::LeftButton);
    });
    // Copy & Close accepts the dialog, which is what ends the exec() started here.
    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    QCOMPARE(clipboard_, QStringList({"DATA \"137F\"\nDATA \"F731\"\nDATA \"3C42A581\""}));
    QCOMPARE(form.clipboardResult(), clipboard_.first());
  }

  void undoRestoresTheTextBeforeTheLastStepOnly() {
    TFormHex2Bin form;
    script(form);
    form.show();
    form.MemoInput->setPlainText("x 12  34\n\n  56");
    // Nothing to undo right after opening.
    QTest::mouseClick(form.BbUndo, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("x 12  34\n\n  56"));
    // Condense first removes each pair of blanks ("x 12  34" becomes "x 1234", "  56" becomes
    // "56"), then trims the lines and drops the empty one.
    QTest::mouseClick(form.BnCondense, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("x 1234\n56"));
    form.EdReplFrom->setText("x ");
    form.EdReplTo->setText("");
    // This step remembers "x 1234\n56", the text before it, as the one undo level.
    QTest::mouseClick(form.BnGoReplace, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("1234\n56"));
    QTest::mouseClick(form.BbUndo, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("x 1234\n56"));
    // One level: a second undo gives the same text again.
    QTest::mouseClick(form.BbUndo, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("x 1234\n56"));
    // Showing the window again forgets the step.
    form.hide();
    // Showing the window again starts with nothing to undo, so Undo leaves newly typed text alone.
    form.show();
    form.MemoInput->setPlainText("new");
    QTest::mouseClick(form.BbUndo, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("new"));
    form.hide();
  }

  void columnSelectionInTheFirstLineRemovesColumnsEverywhere() {
    TFormHex2Bin form;
    script(form);
    form.show();
    // The selection timer runs only while the window is shown.
    QVERIFY(form.TimerSel->isActive());
    form.MemoInput->setPlainText("0000: 3C 42\n0008: A5 81\n0010: FF");
    // Called directly instead of waiting for the 500 ms interval.
    form.TimerSelTimer();
    // No range yet: the caption says how to choose one.
    QCOMPARE(form.stRemCol->text(), QString("Remove Cols: select them in the first line"));
    // Without a selection the button does nothing, and leaves nothing to undo.
    QTest::mouseClick(form.BnRemCol, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("0000: 3C 42\n0008: A5 81\n0010: FF"));
    // Offsets 0 to 6 in the first line cover "0000: ", so RC1 is 0 and RC2 is 6.
    select(form.MemoInput, 0, 6);
    form.TimerSelTimer();
    QCOMPARE(form.stRemCol->text(), QString("Remove Cols: 0 to 6"));
    // A caret in another line leaves the range as it was.
    select(form.MemoInput, 14, 16);
    form.TimerSelTimer();
    QCOMPARE(form.stRemCol->text(), QString("Remove Cols: 0 to 6"));
    // Columns 1 to 6, counted from 1, are cut from every line, which removes each address with its
    // colon and blank.
    QTest::mouseClick(form.BnRemCol, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("3C 42\nA5 81\nFF"));
    QTest::mouseClick(form.BbUndo, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("0000: 3C 42\n0008: A5 81\n0010: FF"));
    form.hide();
    QVERIFY(!form.TimerSel->isActive());
  }

  // In "A=1F2\tB C" the lone A, B and C have no hex neighbour, so with sibling on they become
  // blanks. Without it every hex digit stays and only "=" and the blank are turned into blanks.
  void siblingDecidesWhichLoneDigitsStay() {
    TFormHex2Bin form;
    script(form);
    form.MemoInput->setPlainText("A=1F2\tB C");
    QTest::mouseClick(form.BnClean, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("  1F2\t   "));
    form.MemoInput->setPlainText("A=1F2\tB C");
    form.cbSibling->setChecked(false);
    QTest::mouseClick(form.BnClean, Qt::LeftButton);
    QCOMPARE(form.MemoInput->toPlainText(), QString("A 1F2\tB C"));
  }

  void createBinFollowsItsOptions() {
    TFormHex2Bin form;
    script(form);
    form.MemoInput->setPlainText("41 42 43");
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QCOMPARE(form.MemoOutput->toPlainText(), QString("DATA \"414243\""));

    // 200 digits at 96 bytes per line split after 192 digits, leaving 8. Lower-case input comes
    // out upper-case by default.
    form.MemoInput->setPlainText(QString(200, 'a'));
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QCOMPARE(form.MemoOutput->toPlainText(),
             QString("DATA \"%1\"\nDATA \"%2\"").arg(QString(192, 'A'), QString(8, 'A')));

    form.cbUppercase->setChecked(false);
    form.CBData->setChecked(false);
    // The window turns the line feed into a line end for the tool, so the tab and the line end
    // each start a new piece.
    form.MemoInput->setPlainText("ab\tcd\nef");
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QCOMPARE(form.MemoOutput->toPlainText(), QString("\"ab\"\n\"cd\"\n\"ef\""));
    form.cbIgnTab->setChecked(true);
    form.cbIgnCRLF->setChecked(true);
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QCOMPARE(form.MemoOutput->toPlainText(), QString("\"abcdef\""));

    // A maximum of 0 yields no lines at all. With 1, each piece holds two digits, which here is
    // exactly one pair.
    form.MEmax->setText("0");
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QCOMPARE(form.MemoOutput->toPlainText(), QString());
    form.MEmax->setText("1");
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QCOMPARE(form.MemoOutput->toPlainText(), QString("\"ab\"\n\"cd\"\n\"ef\""));

    form.MemoInput->clear();
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QCOMPARE(form.MemoOutput->toPlainText(), QString());
    // None of these runs, including the one with empty input, opens a message box.
    QVERIFY(boxes_.isEmpty());
  }

  void aMaximumThatIsNoNumberIsReported() {
    TFormHex2Bin form;
    script(form);
    form.MemoInput->setPlainText("41");
    form.MemoOutput->setPlainText("before");
    // An empty maximum is no integer: one error box is shown and the output keeps its old text.
    form.MEmax->clear();
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QCOMPARE(boxes_, QStringList({"Error: \"\" is an invalid integer"}));
    QCOMPARE(form.MemoOutput->toPlainText(), QString("before"));
  }

  void doubleClickOnTheExplanationHidesIt() {
    TFormHex2Bin form;
    form.show();
    QVERIFY(form.Panel1->isVisible());
    // Hiding and showing the window again brings the explanation panel back.
    QTest::mouseDClick(form.StaticText1, Qt::LeftButton);
    QVERIFY(!form.Panel1->isVisible());
    form.hide();
    form.show();
    QVERIFY(form.Panel1->isVisible());
    form.hide();
  }

  void screenshot() {
    // Runs only when the environment variable names a directory; the window must be exposed before
    // grab() paints it.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (shots.isEmpty()) QSKIP("VELMORA_SCREENSHOT_DIR not set");
    TFormHex2Bin form;
    script(form);
    form.resize(820, 560);
    form.show();
    form.MemoInput->setPlainText("SHAPE  BYTE >3C,>42,>A5,>81\n       BYTE >81,>A5,>42,>3C\n");
    QTest::mouseClick(form.BnClean, Qt::LeftButton);
    QTest::mouseClick(form.BbExec, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.grab().save(shots + "/hex2bin.png"));
    form.hide();
  }
};

// Provides main(), which creates the QApplication and runs every private slot.
QTEST_MAIN(FormHex2BinTest)
#include "formhex2bin_test.moc"
