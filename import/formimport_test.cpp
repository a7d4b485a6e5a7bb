// The import dialog driven offscreen: file choice, converted text, label
// list, renaming, and the SXB text handed to the editor.
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "import/formimport.h"
#include "import/uimport.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "tokenizer/utokenize.h"
#include "translator/usxb2xb.h"

namespace {

// One message box the fake answered, kept so a test can check how many appeared and what they
// said.
struct Box {
  QString title;
  QString text;
};

// The program with jumps of every kind the import rewrites.
const char kProgram[] =
    "100 CALL CLEAR\r\n"
    "110 K=1\r\n"
    "120 PRINT \"GOTO 110\"\r\n"
    "130 ON K GOTO 150, 170\r\n"
    "140 GOTO 190\r\n"
    "150 GOSUB 200\r\n"
    "160 GOTO 130\r\n"
    "170 IF K=2 THEN 190 ELSE 180\r\n"
    "180 K=2 :: GOTO 130\r\n"
    "190 END\r\n"
    "200 PRINT \"SUB\"\r\n"
    "210 RETURN\r\n";

}  // namespace

class FormImportTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QList<Box> boxes_;
  // The path the fake file dialog returns; empty means the choice is cancelled.
  QString chosen_;
  int chooseCalls_ = 0;

  // Writes the bytes into the temporary directory and returns the full path, ready to assign to
  // chosen_.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    fileutil::writeFile(path.toStdString(), bytes.toStdString());
    return path;
  }

  // A dialog whose file choice and message boxes are answered by the test.
  void script(TFormImport& form) {
    // Counts every call and returns chosen_ only for the import's exact title, so any other title
    // reads as a cancel.
    form.chooseFile = [this](QWidget*, const QString& title) {
      ++chooseCalls_;
      if (title != "Select Extended BASIC File") return QString();
      return chosen_;
    };
    // Records the box and answers Ok at once, so no real window blocks the test.
    form.messageBox = [this](QWidget*, QMessageBox::Icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons) {
      boxes_.append({title, text});
      return QMessageBox::Ok;
    };
  }

  // Runs `inside` once the modal dialog is up.
  static void whenShown(TFormImport& form, std::function<void()> inside) {
    // A zero-delay timer fires only once exec has started its modal event loop, which is when the
    // dialog is visible.
    QTimer::singleShot(0, &form, [&form, inside] {
      // A failed check leaves early; the dialog must close all the same.
      auto closer = qScopeGuard([&form] {
        // Rejecting a dialog that is still open lets exec return; otherwise a failed check would
        // leave the test stuck in the modal loop.
        if (form.isVisible()) form.reject();
      });
      QVERIFY(form.isVisible());
      inside();
    });
  }

  static QStringList column(const QTableWidget* t, int c) {
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
      out << (t->item(r, c) ? t->item(r, c)->text() : QString("<none>"));
    return out;
  }

 private slots:
  void init() {
    boxes_.clear();
    chooseCalls_ = 0;
    chosen_.clear();
    // Each test starts with no log writer registered for the import.
    uimport::REGISTERDBG(nullptr);
  }

  void theDialogHasItsCaptionsAndParts() {
    TFormImport form;
    QCOMPARE(form.windowTitle(), QString("Import Extended BASIC as SXB"));
    QVERIFY(form.xbtext->isReadOnly());
    QCOMPARE(form.xbtext->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(form.findChild<QGroupBox*>("GroupBoxImport")->title(), QString("Assign Labels"));
    auto* list = form.findChild<QTableWidget*>("ValueListEditor1");
    QCOMPARE(list->horizontalHeaderItem(0)->text(), QString("Current"));
    QCOMPARE(list->horizontalHeaderItem(1)->text(), QString("New Label"));
    auto* apply = form.findChild<QPushButton*>("BitBtnApply");
    QCOMPARE(apply->text(), QString("Apply Changes"));
    QVERIFY(apply->isDefault());
    QCOMPARE(apply->toolTip(), QString("Renames all labels where a new name is given"));
    QCOMPARE(form.findChild<QPushButton*>("BitBtnOK")->text(), QString("&Ok"));
    QCOMPARE(form.findChild<QPushButton*>("BitBtnCancel")->text(), QString("Cancel"));
  }

  // The whole road: convert, rename two labels, Ok, and the SXB text
  // translates back into the program that was imported.
  void renamedLabelsGiveSxbThatTranslatesBack() {
    // kProgram ends its lines with CR LF; the pane below shows LF only.
    chosen_ = write("prog.xb", kProgram);
    TFormImport form;
    script(form);
    whenShown(form, [&] {
      // Each jump target gets a blank line and a label line before it. 110 gets none, because
      // "GOTO 110" sits inside a string.
      QCOMPARE(
          form.xbtext->toPlainText(),
          QString("100 CALL CLEAR\n110 K=1\n120 PRINT \"GOTO 110\"\n\nLABEL00130:\n"
                  "130 ON K GOTO LABEL00150, LABEL00170\n140 GOTO LABEL00190\n\nLABEL00150:\n"
                  "150 GOSUB LABEL00200\n160 GOTO LABEL00130\n\nLABEL00170:\n"
                  "170 IF K=2 THEN LABEL00190 ELSE LABEL00180\n\nLABEL00180:\n180 K=2 :: GOTO LABEL00130\n"
                  "\nLABEL00190:\n190 END\n\nLABEL00200:\n200 PRINT \"SUB\"\n210 RETURN"));
      QTableWidget* list = form.ValueListEditor1;
      QCOMPARE(column(list, 0), QStringList({"LABEL00130", "LABEL00150", "LABEL00170", "LABEL00180",
                                             "LABEL00190", "LABEL00200"}));
      QCOMPARE(column(list, 1), QStringList({"", "", "", "", "", ""}));
      // The key cells are not edited in place.
      QVERIFY(!(list->item(0, 0)->flags() & Qt::ItemIsEditable));
      QVERIFY(list->item(0, 1)->flags() & Qt::ItemIsEditable);
      // The surrounding spaces are dropped: the SXB below shows "MENU:".
      list->item(0, 1)->setText(" MENU ");
      list->item(5, 1)->setText("SHOWIT");
      // Ok is pressed without Apply, so the renames reach the text through BitBtnOKClick alone.
      QTest::mouseClick(form.BitBtnOK, Qt::LeftButton);
    });
    const std::optional<QString> sxb = form.execImport();
    QCOMPARE(chooseCalls_, 1);
    QVERIFY(boxes_.isEmpty());
    QVERIFY(sxb.has_value());
    QVERIFY(!form.isVisible());
    // Line numbers are gone and statements are indented by two spaces, while END, RETURN and label
    // lines start at column 0, e.g. "210 RETURN" becomes "RETURN".
    QCOMPARE(
        *sxb,
        QString("  CALL CLEAR\n  K=1\n  PRINT \"GOTO 110\"\n\nMENU:\n  ON K GOTO LABEL00150, LABEL00170\n"
                "  GOTO LABEL00190\n\nLABEL00150:\n  GOSUB SHOWIT\n  GOTO MENU\n\nLABEL00170:\n"
                "  IF K=2 THEN LABEL00190 ELSE LABEL00180\n\nLABEL00180:\n  K=2 :: GOTO MENU\n"
                "\nLABEL00190:\nEND\n\nSHOWIT:\n  PRINT \"SUB\"\nRETURN\n"));
    // After Ok, the renamed labels appear as "Current" and every "New Label" cell is blank again,
    // because the table was rebuilt from the list.
    QCOMPARE(column(form.ValueListEditor1, 0),
             QStringList({"MENU", "LABEL00150", "LABEL00170", "LABEL00180", "LABEL00190", "SHOWIT"}));
    QCOMPARE(column(form.ValueListEditor1, 1), QStringList({"", "", "", "", "", ""}));

    // Back through the translator with the program's own numbering.
    const QString sxbPath = write("prog.sxb", sxb->toLatin1());
    const QString xbPath = dir_.filePath("back.xb");
    // A library path inside the temporary directory; it is reset to "" below so later tests do not
    // see it.
    usxb2xb::setStdLibPath(dir_.filePath("StdLib.xblib").toStdString());
    QStringList errors;
    // kProgram itself starts at 100 and steps by 10, which are the first two numbers here.
    usxb2xb::SXBTOXB(
        sxbPath.toStdString(), xbPath.toStdString(), 100, 10, 20000, 30000,
        [&](int32_t level, const std::string& m) {
          // Only messages of level 1 or below count as errors.
          if (level <= 1) errors << QString::fromStdString(m);
        },
        "", "", "");
    usxb2xb::setStdLibPath("");
    QCOMPARE(errors, QStringList());
    const std::vector<std::string> back =
        strutil::splitLines(fileutil::readFile(xbPath.toStdString()).value_or(""));
    // Both sides go through splitLines and join, so only the lines are compared, not their line
    // ends.
    QCOMPARE(QString::fromStdString(strutil::join(back, "\n")),
             QString::fromStdString(strutil::join(strutil::splitLines(kProgram), "\n")));
  }

  // A PROGRAM image, a long program and a MERGE file made by our tokenizer
  // import exactly like the XB text they were made from; a damaged one says
  // what is wrong and imports what could be listed.
  void tiProgramFilesAreListedThenImported() {
    // The same program as the tokenizer lists it, e.g. "150,170" with no space.
    const char listed[] =
        "100 CALL CLEAR\n"
        "110 K=1\n"
        "120 PRINT \"GOTO 110\"\n"
        "130 ON K GOTO 150,170\n"
        "140 GOTO 190\n"
        "150 GOSUB 200\n"
        "160 GOTO 130\n"
        "170 IF K=2 THEN 190 ELSE 180\n"
        "180 K=2 :: GOTO 130\n"
        "190 END\n"
        "200 PRINT \"SUB\"\n"
        "210 RETURN\n";
    const QString xb = write("listed.xb", listed);
    chosen_ = xb;
    TFormImport form;
    script(form);
    // FormShow loads the file without opening the modal dialog, so the pane and table can be read
    // directly.
    QVERIFY(form.FormShow());
    const QString text = form.xbtext->toPlainText();
    const QStringList labels = column(form.ValueListEditor1, 0);
    const QString sxb = form.sxbText();
    QVERIFY(text.contains("LABEL00130:\n130 ON K GOTO LABEL00150"));

    // Each -mem option gives both a PROG file and a PROG-M MERGE file to import.
    for (const char* options : {"-mem=AUTO ", "-mem=IV254 "}) {
      QStringList log;
      const int32_t result = utokenize::TOKENIZE(
          xb.toStdString(), dir_.filePath("PROG").toStdString(), dir_.filePath("PROG-M").toStdString(), "",
          [&](int32_t level, const std::string& m) {
            if (level <= 1) log << QString::fromStdString(m);
          },
          options);
      QVERIFY2(result == 0, qPrintable(log.join('\n')));
      // Each tokenized file must import with no box and give the same text, labels and SXB as the
      // XB text.
      for (const char* file : {"PROG", "PROG-M"}) {
        const QString what = QString("%1 %2").arg(options, file);
        chosen_ = dir_.filePath(file);
        boxes_.clear();
        // Clearing the pane ensures a stale text from the previous pass cannot satisfy the
        // comparison.
        form.xbtext->clear();
        QVERIFY2(form.FormShow(), qPrintable(what));
        QVERIFY2(boxes_.isEmpty(), qPrintable(what));
        QCOMPARE(form.xbtext->toPlainText(), text);
        QCOMPARE(column(form.ValueListEditor1, 0), labels);
        QCOMPARE(form.sxbText(), sxb);
      }
    }

    // The MERGE file cut short: the lines before the cut are imported.
    const std::string whole = fileutil::readFile(dir_.filePath("PROG-M").toStdString()).value_or("");
    QCOMPARE(whole.size(), size_t(128 + 256));
    // Keeping only the first 128 + 40 bytes loses the later lines, so the listing is damaged.
    chosen_ = write("CUT", QByteArray::fromStdString(whole.substr(0, 128 + 40)));
    boxes_.clear();
    QVERIFY(form.FormShow());
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Error"));
    // The error text begins with the path of the file that was cut.
    QVERIFY2(boxes_[0].text.startsWith(chosen_), qPrintable(boxes_[0].text));
    QVERIFY2(form.xbtext->toPlainText().startsWith("100 CALL CLEAR\n110 K=1\n"),
             qPrintable(form.xbtext->toPlainText()));
    QVERIFY(!form.xbtext->toPlainText().contains("210 RETURN"));
  }

  void applyRenamesInTheTextAndKeepsTheDialogOpen() {
    chosen_ = write("loop.xb", "100 PRINT 1\n110 GOTO 100\n120 GOSUB 100\n");
    TFormImport form;
    script(form);
    QVERIFY(form.FormShow());
    QCOMPARE(column(form.ValueListEditor1, 0), QStringList({"LABEL00100"}));
    form.ValueListEditor1->item(0, 1)->setText("LOOP");
    QTest::mouseClick(form.BitBtnApply, Qt::LeftButton);
    QCOMPARE(form.xbtext->toPlainText(), QString("\nLOOP:\n100 PRINT 1\n110 GOTO LOOP\n120 GOSUB LOOP"));
    QCOMPARE(column(form.ValueListEditor1, 0), QStringList({"LOOP"}));
    QCOMPARE(column(form.ValueListEditor1, 1), QStringList({""}));
    // An empty "New Label" leaves the row alone on a second press.
    QTest::mouseClick(form.BitBtnApply, Qt::LeftButton);
    QCOMPARE(column(form.ValueListEditor1, 0), QStringList({"LOOP"}));
    QCOMPARE(form.sxbText(), QString("\nLOOP:\n  PRINT 1\n  GOTO LOOP\n  GOSUB LOOP\n"));
  }

  void selectingARowShowsTheLabelDefinition() {
    // Jumps to 100 and 120 give two labels; row 1 is LABEL00120.
    chosen_ = write("sel.xb", "100 GOTO 120\n110 PRINT 1\n120 GOTO 100\n");
    TFormImport form;
    script(form);
    // The form is shown and exposed so that the focus checks below have a real window.
    form.show();
    QVERIFY(form.FormShow());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ValueListEditor1->setFocus();
    // Column 0 is the "Current" cell, so the focus moves to the text.
    form.ValueListEditor1SelectCell(1, 0);
    QCOMPARE(form.xbtext->textCursor().selectedText(), QString("LABEL00120:"));
    QCOMPARE(form.xbtext->textCursor().selectionStart(),
             static_cast<int>(form.xbtext->toPlainText().indexOf("LABEL00120:")));
    QVERIFY(form.xbtext->hasFocus());
    // Picking the "New Label" cell shows the label but leaves the focus for typing.
    form.ValueListEditor1->setFocus();
    form.ValueListEditor1SelectCell(0, 1);
    QCOMPARE(form.xbtext->textCursor().selectedText(), QString("LABEL00100:"));
    QVERIFY(form.ValueListEditor1->hasFocus());
    form.hide();
  }

  void cancellingTheFileChoiceOpensNoDialog() {
    TFormImport form;
    script(form);
    chosen_.clear();
    // An empty chosen_ cancels the choice, so exec returns without ever entering QDialog::exec and
    // does not block.
    QCOMPARE(form.exec(), TFormImport::kMrCancel);
    QCOMPARE(chooseCalls_, 1);
    QVERIFY(!form.isVisible());
    // execImport runs the file choice again and also gives nothing.
    QVERIFY(!form.execImport().has_value());
  }

  void cancelButtonGivesNoText() {
    chosen_ = write("c.xb", "100 GOTO 100\n");
    TFormImport form;
    script(form);
    whenShown(form, [&] {
      // The typed name is dropped: Cancel closes with kMrCancel and nothing is applied.
      form.ValueListEditor1->item(0, 1)->setText("NEVER");
      QTest::mouseClick(form.BitBtnCancel, Qt::LeftButton);
    });
    QCOMPARE(form.exec(), TFormImport::kMrCancel);
    // Escape ends in reject, which reports kMrCancel too.
    whenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    QVERIFY(!form.execImport().has_value());
  }

  void anUnreadableFileIsReportedAndNothingOpens() {
    chosen_ = dir_.filePath("missing.xb");
    TFormImport form;
    script(form);
    // Loading the absent file fails, which shows one "Error" box naming the file and opens no
    // dialog.
    QVERIFY(!form.execImport().has_value());
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Error"));
    QVERIFY(boxes_[0].text.contains("missing.xb"));
  }

  void eachShowingStartsAfresh() {
    TFormImport form;
    script(form);
    chosen_ = write("a.xb", "100 GOTO 100\n");
    QVERIFY(form.FormShow());
    QCOMPARE(form.ValueListEditor1->rowCount(), 1);
    chosen_ = write("b.xb", "100 PRINT 1\n110 END\n");
    // A second load replaces the text and labels; b.xb has no jumps, so the table is empty.
    QVERIFY(form.FormShow());
    QCOMPARE(form.ValueListEditor1->rowCount(), 0);
    QCOMPARE(form.xbtext->toPlainText(), QString("100 PRINT 1\n110 END"));
    // "110 END" becomes "END" at column 0, not indented.
    QCOMPARE(form.sxbText(), QString("  PRINT 1\nEND\n"));
  }

  void screenshot() {
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    // Skipped unless the directory is set; the picture is saved there as import.png.
    if (shots.isEmpty()) QSKIP("VELMORA_SCREENSHOT_DIR not set");
    chosen_ = write("shot.xb", kProgram);
    TFormImport form;
    script(form);
    form.resize(860, 480);
    form.show();
    QVERIFY(form.FormShow());
    form.ValueListEditor1->item(0, 1)->setText("MENU");
    form.ValueListEditor1->setCurrentCell(0, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.grab().save(shots + "/import.png"));
    form.hide();
  }
};

// QTEST_MAIN builds the QApplication; the .moc include is needed because the Q_OBJECT class is
// defined in this file.
QTEST_MAIN(FormImportTest)
#include "formimport_test.moc"
