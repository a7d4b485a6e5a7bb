// Drives the real main window offscreen through the Variables tab, the
// commands of the Edit menu and the completion pop-up. Dialogs are answered
// through the scripted dialog layer.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/editing/ufind.h"
#include "shell/window/uapp.h"
#include "shell/window/udialogs.h"
#include "shell/window/ufinddialog.h"
#include "shell/window/uforms.h"
#include "shell/window/umain.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/ustatuspanels.h"

#include "shell/window/window_testing.h"

using namespace windowtesting;

namespace {

// One line of a cross-reference file.
QString vxrLine(const QString& name, const QString& shortName, const QString& lines) {
  // Pads the name to 32 columns and the short name to 9, then appends the line numbers and a line
  // end. For example, vxrLine("MISSED", "MS", "") gives MISSED, 26 spaces, MS, 7 spaces and "\n".
  // leftJustified does not cut longer texts by default.
  return name.leftJustified(32, ' ') + shortName.leftJustified(9, ' ') + lines + "\n";
}

// Index of the Variables tab in Form1->PageControl1. The tests leave it through index 0, reach the
// XB tab at 1 and the Log view at 2.
constexpr int kVariablesTab = 4;

}  // namespace

// Each slot starts its own window through start(), and cleanup() takes it down again. init() and
// cleanup() give every test a fresh temporary folder and a reset dialog layer.
class EditingTest : public QObject {
  Q_OBJECT

  QTemporaryDir* tmp_ = nullptr;

  // The settings file sits in the per-test folder, so no test reads settings that another test
  // wrote.
  void start() { startWindow(tmp_->path() + "/velmora.ini"); }
  // Callers drop the last four characters of the returned path to get the base name of the build's
  // output files.
  QString copyDemo() { return windowtesting::copyDemo(tmp_->path()); }
  // A cross-reference file of the given lines, named in the Project tab, and
  // the Variables tab brought to the front so that it loads it.
  QString showVxr(const QString& content) {
    // Switching to the first tab before the new file is written means that any write made on
    // leaving the Variables tab happens first and cannot overwrite the new content; it also makes
    // the later switch a real change of tab, which is what loads the file.
    Form1->PageControl1->setCurrentIndex(0);
    QString path = tmp_->path() + "/prog.vxr";
    writeText(path, content);
    Form1->ProjectTab->EdFileVXR->setText(path);
    // Clearing the flag makes showing the tab read the file again instead of keeping the grid it
    // already has.
    Form1->VXRLOADED = false;
    Form1->PageControl1->setCurrentIndex(kVariablesTab);
    return path;
  }
  // Returns the first row whose name column matches exactly, or -1 if there is none.
  int rowOf(const QString& name) {
    for (int r = 0; r < Form1->SGvar->rowCount(); ++r) {
      if (Form1->SGvar->item(r, 1)->text() == name) return r;
    }
    return -1;
  }
  // As the tests read them, column 0 holds the row number, 1 the variable, 2 the short name and 3
  // the line numbers.
  QString cell(int row, int column) { return Form1->SGvar->item(row, column)->text(); }
  // Types a short name into the grid's cell and confirms it with Enter.
  void typeShortName(int row, const QString& text) {
    QTableWidgetItem* item = Form1->SGvar->item(row, 2);
    Form1->SGvar->setCurrentItem(item);
    Form1->SGvar->editItem(item);
    // editItem opens an inline QLineEdit inside the viewport. QVERIFY returns from this void
    // helper if no editor is found.
    auto* editor = Form1->SGvar->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Two rounds of event processing let work queued by the commit, and work queued by that work,
    // finish before the caller reads the grid.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  void setEditorText(const QString& text) { Form1->SynEdit1->setText(text); }
  QString editorText() { return Form1->SynEdit1->text(); }
  void findNext() { Form1->MnFindNext->trigger(); }
  QString selected() { return Form1->SynEdit1->selectedText(); }
  // This is a document offset. In "goto 10\nprint 1\nGOTO 20\n" the first two lines take 8
  // characters each, so the second match starts at 16.
  long selectionStart() { return Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART); }
  // Places the caret at the end of `line` (0-based) and asks for completion.
  void completeAtEndOf(int line) {
    // text(line) includes the line end; removing '\n' puts the caret just after the last
    // character.
    Form1->SynEdit1->setCursorPosition(line, Form1->SynEdit1->text(line).remove('\n').length());
    Form1->SynEdit1->setFocus();
    // Ctrl+Space asks for completion. When only one entry matches, the completion tests show it
    // inserted at once, without a pop-up.
    QTest::keyClick(Form1->SynEdit1, Qt::Key_Space, Qt::ControlModifier);
  }

 private slots:
  void init() {
    // Deleting the folder in cleanup() removes every file the test wrote.
    tmp_ = new QTemporaryDir();
    QVERIFY(tmp_->isValid());
    // With the dialog layer scripted, message boxes are recorded for messages() and answered from
    // queued buttons. setFormHook(nullptr) drops any form hook left over from an earlier test.
    udialogs::setScripted(true);
    udialogs::clearShown();
    udialogs::setFormHook(nullptr);
  }
  void cleanup() {
    if (Form1) {
      Form1->SynEdit1->clear();  // nothing to save on closing
      Form1->close();
      destroyForms();
    }
    delete tmp_;
    tmp_ = nullptr;
  }

  // ---- Variables tab ----

  void aBuildFillsTheTabAndATypedShortNameReachesTheNextBuild() {
    start();
    QString demo = copyDemo();
    // readBytes(base) is the built program, and base + ".vxr" is its cross-reference file.
    QString base = demo.chopped(4);
    QVERIFY(Form1->LOADFILE(demo));
    udialogs::clearShown();  // the never-built project has no cross-reference yet
    Form1->MenuBuild->trigger();
    // Before any short name is set, the built program still uses the long name.
    QVERIFY(readBytes(base).contains("MISSED"));
    Form1->PageControl1->setCurrentIndex(kVariablesTab);
    // Showing the tab after the build has loaded the fresh cross-reference file.
    QVERIFY(Form1->VXRLOADED);
    QVERIFY(messages().isEmpty());
    QStringList names;
    for (int r = 0; r < Form1->SGvar->rowCount(); ++r) names << cell(r, 1);
    for (const char* name : {"SCORE", "MISSED", "QUIT", "X", "SX", "SY", "K", "T"})
      QVERIFY2(names.contains(name), qPrintable(names.join(',')));
    // Column 0 numbers the rows from 1.
    QCOMPARE(cell(0, 0), QString("1"));
    QCOMPARE(cell(1, 0), QString("2"));
    QCOMPARE(Form1->SGvar->horizontalHeaderItem(3)->text(), QString("Cross-Reference Line Numbers"));
    int missed = rowOf("MISSED");
    QVERIFY(!cell(missed, 3).isEmpty());
    QCOMPARE(Form1->SGvar->columnWidth(1), 240);

    // Surrounding spaces and lower case are accepted; the cell keeps the trimmed, upper-cased
    // "MS".
    typeShortName(missed, " ms ");
    QCOMPARE(cell(missed, 2), QString("MS"));
    // Enter moves on to the next row, except from the last one.
    if (missed + 1 < Form1->SGvar->rowCount()) QCOMPARE(Form1->SGvar->currentRow(), missed + 1);
    Form1->PageControl1->setCurrentIndex(0);  // leaving the tab writes the file
    // trimmed() drops the padding after MS and the line end, so the check only needs the name and
    // short-name columns to match the start of the file's line.
    QVERIFY(QString::fromLatin1(readBytes(base + ".vxr")).contains(vxrLine("MISSED", "MS", "").trimmed()));

    Form1->MenuBuild->trigger();
    QByteArray program = readBytes(base);
    // The second build uses the short name in place of MISSED.
    QVERIFY(!program.contains("MISSED"));
    QVERIFY(program.contains("MS"));
    // The fresh file keeps the pair; the tab reads it again.
    Form1->PageControl1->setCurrentIndex(kVariablesTab);
    QCOMPARE(cell(rowOf("MISSED"), 2), QString("MS"));
  }

  // The grid's edit must reach the build even though the tab is never left. Afterwards the build's
  // new cross-reference file must not be replaced by the older grid.
  void aBuildStartedOnTheTabUsesItsEditsAndKeepsTheFreshFile() {
    start();
    QString demo = copyDemo();
    QString base = demo.chopped(4);
    QVERIFY(Form1->LOADFILE(demo));
    Form1->MenuBuild->trigger();
    Form1->PageControl1->setCurrentIndex(kVariablesTab);
    typeShortName(rowOf("MISSED"), "ms");
    // A new variable in the source, then a build with the tab still in front.
    Form1->SynEdit1->setText(Form1->SynEdit1->text().replace("  T=0\n", "  T=0 :: NEWVAR=1\n"));
    // The build starts with the Variables tab still in front.
    Form1->MenuBuild->trigger();
    QVERIFY(!readBytes(base).contains("MISSED"));
    QString vxr = QString::fromLatin1(readBytes(base + ".vxr"));
    QVERIFY2(vxr.contains("NEWVAR"), qPrintable(vxr));  // not overwritten by the grid of the last build
    QVERIFY(vxr.contains(vxrLine("MISSED", "MS", "").trimmed()));
    Form1->PageControl1->setCurrentIndex(kVariablesTab);
    // Showing the tab again reads the fresh file, which now has the new variable.
    QVERIFY(rowOf("NEWVAR") >= 0);
  }

  // Row 0 is COUNT with no short name. Each refused entry must give exactly one error and leave
  // the cell empty.
  void refusedShortNamesKeepTheOldValue() {
    start();
    showVxr(vxrLine("COUNT", "", "100") + vxrLine("NAME$", "N$", "110") + vxrLine("SCORE", "S", "120"));
    QCOMPARE(Form1->SGvar->rowCount(), 3);
    struct Case {
      const char* typed;
      const char* message;
    };
    // These are refused in turn: an existing variable name, a short name that SCORE already uses,
    // a string name for a numeric variable, and nine characters. Eight characters pass further
    // down.
    const Case cases[] = {{"name$", "Error|Variable NAME$ already in use."},
                          {"s", "Error|Variable S already in use."},
                          {"c$", "Error|String / Number missmatch."},
                          {"abcdefghi", "Error|Short name ABCDEFGHI is longer than 8 characters."}};
    for (const Case& c : cases) {
      udialogs::clearShown();
      typeShortName(0, c.typed);
      QCOMPARE(messages(), QStringList{c.message});
      QCOMPARE(cell(0, 2), QString());
    }
    udialogs::clearShown();
    typeShortName(0, "abcdefgh");
    QCOMPARE(cell(0, 2), QString("ABCDEFGH"));
    typeShortName(1, "  ");  // removing is always allowed
    QCOMPARE(cell(1, 2), QString());
    QVERIFY(messages().isEmpty());
    // Leaving the tab writes the rows in their order, 8 columns for the short name.
    Form1->PageControl1->setCurrentIndex(0);
    // The expected file keeps the row order, gives COUNT its new name, removes N$ from NAME$ and
    // leaves SCORE as it was.
    QCOMPARE(
        QString::fromLatin1(readBytes(tmp_->path() + "/prog.vxr")),
        vxrLine("COUNT", "ABCDEFGH", "100") + vxrLine("NAME$", "", "110") + vxrLine("SCORE", "S", "120"));
  }

  // X is a variable and is also the short name of two rows; two errors are expected.
  void loaderReportsDoubleUseAndMissingFiles() {
    start();
    showVxr(vxrLine("X", "", "100") + vxrLine("ALPHA", "X", "110") + vxrLine("BETA", "X", "120"));
    QCOMPARE(messages(), (QStringList{"Error|X used as variable and short-name.",
                                      "Error|X used as variable and short-name."}));
    // A missing file: the warning every time the tab is shown; the rows stay
    // and leaving the tab writes nothing.
    udialogs::clearShown();
    QString missing = tmp_->path() + "/none.vxr";
    Form1->ProjectTab->EdFileVXR->setText(missing);
    Form1->VXRLOADED = false;
    // Two leave-and-show cycles: each showing warns about the missing file and then repeats both
    // double-use errors, because the old rows stay in the grid.
    Form1->PageControl1->setCurrentIndex(0);
    Form1->PageControl1->setCurrentIndex(kVariablesTab);
    Form1->PageControl1->setCurrentIndex(0);
    Form1->PageControl1->setCurrentIndex(kVariablesTab);
    QStringList warning{"Warning|File " + missing + " not found."};
    QStringList doubleUse{"Error|X used as variable and short-name.",
                          "Error|X used as variable and short-name."};
    QCOMPARE(messages(), warning + doubleUse + warning + doubleUse);
    QCOMPARE(Form1->SGvar->rowCount(), 3);
    Form1->PageControl1->setCurrentIndex(0);
    // Leaving the tab with a missing file does not create it.
    QVERIFY(!QFile::exists(missing));
  }

  // Each row gives its short name if it has one, otherwise its variable name, joined by commas in
  // grid order.
  void preScanCopiesShortNamesOrVariables() {
    start();
    showVxr(vxrLine("A", "", "100") + vxrLine("SCORE", "S", "110") + vxrLine("NAME$", "N$", "120"));
    udialogs::clearShown();
    Form1->BnPreScan->click();
    QCOMPARE(udialogs::clipboardText(), QString("A,S,N$"));
    QCOMPARE(messages(), QStringList{"Copied to Clipboard:|A,S,N$"});
    // Sorted by a click on the title, the list follows the grid's order.
    emit Form1->SGvar->horizontalHeader()->sectionClicked(1);
    udialogs::clearShown();
    Form1->BnPreScan->click();
    QCOMPARE(udialogs::clipboardText(), QString("A,N$,S"));
    // An empty file gives an empty text.
    showVxr("");
    udialogs::clearShown();
    Form1->BnPreScan->click();
    // The recorded message is title, '|', text; an empty file gives an empty text after the bar.
    QCOMPARE(messages(), QStringList{"Copied to Clipboard:|"});
  }

  // ---- Find and replace ----

  void findAndFindNextWrapAround() {
    start();
    setEditorText("goto 10\nprint 1\nGOTO 20\n");
    Form1->MnFind->trigger();
    QVERIFY(Form1->FindDialog1->isVisible());
    Form1->FindDialog1->EdFindText->setText("goto");
    Form1->FindDialog1->clickFind();
    // Without match case, "goto" is found at the start of the text.
    QCOMPARE(selectionStart(), 0L);
    QCOMPARE(selected(), QString("goto"));
    findNext();
    QCOMPARE(selectionStart(), 16L);
    QCOMPARE(selected(), QString("GOTO"));
    findNext();  // nothing more: the search goes on from the top and says so
    // With no match after 16, the search starts again from the top and selects the first "goto" at
    // 0.
    QCOMPARE(selectionStart(), 0L);
    QCOMPARE(Form1->Status->message(), QString("Search wrapped to the top."));
    QVERIFY(messages().isEmpty());
    Form1->FindDialog1->EdFindText->setText("gosub");
    findNext();
    // An unfound text is reported in the status bar and leaves the selection where it was.
    QCOMPARE(Form1->Status->message(), QString("\"gosub\" not found."));
    QCOMPARE(selectionStart(), 0L);
    Form1->FindDialog1->EdFindText->setText("goto");
    // With match case only the exact spelling is found.
    Form1->FindDialog1->cbMatchCase->setChecked(true);
    Form1->FindDialog1->EdFindText->setText("GOTO");
    // Find is triggered again after the options change, before the next search.
    Form1->MnFind->trigger();
    findNext();
    QCOMPARE(selectionStart(), 16L);

    // The Log view.
    Form1->FindDialog1->cbMatchCase->setChecked(false);
    Form1->Log->setPlainText("one\ntwo\nthree two");
    // On the Log view, Find searches the plain text of that widget.
    Form1->PageControl1->setCurrentIndex(2);
    Form1->MnFind->trigger();
    Form1->FindDialog1->EdFindText->setText("TWO");
    findNext();
    QCOMPARE(Form1->Log->textCursor().selectedText(), QString("two"));
    // "one\n" takes 4 characters, so the first "two" starts at 4, found in spite of the case of
    // "TWO".
    QCOMPARE(Form1->Log->textCursor().selectionStart(), 4);
    findNext();
    // 4 + 4 for "one\ntwo\n" plus 6 for "three " gives 14.
    QCOMPARE(Form1->Log->textCursor().selectionStart(), 14);
  }

  // Row 0's line numbers "100, 120" hold the first match; row 1's "120" is next.
  void findOnTheVariablesTabSearchesCellsRowByRow() {
    start();
    showVxr(vxrLine("COUNT", "", "100, 120") + vxrLine("TOTAL", "C", "120"));
    Form1->MnFind->trigger();
    Form1->FindDialog1->EdFindText->setText("120");
    findNext();
    QCOMPARE(Form1->SGvar->currentRow(), 0);
    QCOMPARE(Form1->SGvar->currentColumn(), 3);
    findNext();
    QCOMPARE(Form1->SGvar->currentRow(), 1);
    QCOMPARE(Form1->SGvar->currentColumn(), 3);
    findNext();
    QCOMPARE(ufind::FINDPOS, 1);
    // Letter case is ignored.
    Form1->FindDialog1->EdFindText->setText("coun");
    findNext();
    QCOMPARE(Form1->SGvar->currentRow(), 0);
    QCOMPARE(Form1->SGvar->currentColumn(), 1);
    Form1->FindDialog1->close();
    // Closing the dialog clears the grid selection.
    QVERIFY(Form1->SGvar->selectedItems().isEmpty());
  }

  // Without whole words, every "a" is replaced; "print" has none.
  void replaceAllWithAnEmptyTextIsConfirmed() {
    start();
    setEditorText("a=1::b=a\nprint a\n");
    Form1->MnReplace->trigger();
    TFindDialog* dialog = Form1->ReplaceDialog1;
    QVERIFY(dialog->isVisible());
    // The replace dialog disables the direction group and hides the prompt box.
    QVERIFY(!dialog->gbDirection->isEnabled());
    QVERIFY(dialog->cbPrompt->isHidden());
    dialog->EdFindText->setText("a");
    dialog->EdReplaceText->setText(" ");
    // The queued button answers the next message box, here the confirmation.
    udialogs::queueButton(QMessageBox::No);
    dialog->clickReplaceAll();
    QCOMPARE(messages(), QStringList{"Confirmation|Do you really want to replace all >a< with > < ?"});
    QCOMPARE(editorText(), QString("a=1::b=a\nprint a\n"));
    udialogs::queueButton(QMessageBox::Yes);
    dialog->clickReplaceAll();
    QCOMPARE(editorText(), QString(" =1::b= \nprint  \n"));
    // A replacement that is not blank needs no question; whole words only.
    udialogs::clearShown();
    setEditorText("ab a\na\n");
    dialog->EdReplaceText->setText("x");
    dialog->cbWholeWord->setChecked(true);
    dialog->clickReplaceAll();
    QVERIFY(messages().isEmpty());
    // With whole words on, the "a" inside "ab" stays.
    QCOMPARE(editorText(), QString("ab x\nx\n"));
    Form1->MenuUndo->trigger();  // one undo step
    QCOMPARE(editorText(), QString("ab a\na\n"));
    // Replace: one occurrence.
    dialog->cbWholeWord->setChecked(false);
    Form1->SynEdit1->setCursorPosition(0, 0);
    // Replace changes one occurrence, here the first one after the caret at the start of the text;
    // whole words are off, so "ab" becomes "xb".
    dialog->clickReplace();
    QCOMPARE(editorText(), QString("xb a\na\n"));
  }

  void replaceOnTheXbTabChangesEveryLine() {
    start();
    Form1->xb->setPlainText("100 PRINT A::PRINT B\n110 print c\n");
    Form1->PageControl1->setCurrentIndex(0);
    Form1->MnReplace->trigger();  // opened on the SXB tab, used on the XB tab
    Form1->PageControl1->setCurrentIndex(1);
    TFindDialog* dialog = Form1->ReplaceDialog1;
    dialog->EdFindText->setText("print");
    dialog->EdReplaceText->setText("DISPLAY");
    dialog->clickFind();  // the Find button replaces too, the first in each line
    QCOMPARE(Form1->xb->toPlainText(), QString("100 DISPLAY A::PRINT B\n110 DISPLAY c\n"));
    dialog->clickReplaceAll();
    QCOMPARE(Form1->xb->toPlainText(), QString("100 DISPLAY A::DISPLAY B\n110 DISPLAY c\n"));
    dialog->cbMatchCase->setChecked(true);
    dialog->EdFindText->setText("c");
    dialog->EdReplaceText->setText("Z");
    // With match case on, only the lowercase c changes.
    dialog->clickReplaceAll();
    QCOMPARE(Form1->xb->toPlainText(), QString("100 DISPLAY A::DISPLAY B\n110 DISPLAY Z\n"));
  }

  // ---- Line commands ----

  void replaceIdentifierRenamesOnlyTheIdentifier() {
    start();
    showVxr(vxrLine("SCORE", "", "100") + vxrLine("ALPHA", "", "110") + vxrLine("BETA", "", "120"));
    Form1->PageControl1->setCurrentIndex(0);
    setEditorText("SCORE=SCORE+1 :: PRINT \"SCORE\" // SCORE\nHISCORE=SCORE ! SCORE\n");
    QStringList items;
    // The hook stands in for the modal form: it records the offered names, which come from the
    // grid in sorted order, and fills in the rename.
    udialogs::setFormHook([&](QDialog* form) {
      auto* dialog = qobject_cast<TFormRepIdent*>(form);
      if (!dialog) return int(QDialog::Rejected);
      for (int i = 0; i < dialog->cbRepFrom->count(); ++i) items << dialog->cbRepFrom->itemText(i);
      dialog->cbRepFrom->setEditText("SCORE");
      dialog->EdRepTo->setText("PTS");
      return int(QDialog::Accepted);
    });
    Form1->MnRepIdent->trigger();
    QCOMPARE(items, (QStringList{"ALPHA", "BETA", "SCORE"}));
    // The expected text leaves the string, the text after // and after !, and HISCORE unchanged.
    QCOMPARE(editorText(), QString("PTS=PTS+1 :: PRINT \"SCORE\" // SCORE\nHISCORE=PTS ! SCORE\n"));
    // Cancel changes nothing.
    udialogs::setFormHook([](QDialog*) { return int(QDialog::Rejected); });
    Form1->MnRepIdent->trigger();
    QCOMPARE(editorText(), QString("PTS=PTS+1 :: PRINT \"SCORE\" // SCORE\nHISCORE=PTS ! SCORE\n"));
    // After Cancel, the form keeps its title and Cancel stays the default button.
    QCOMPARE(formRepIdent()->windowTitle(), QString("Replace Identifier"));
    QVERIFY(formRepIdent()->BbCancel->isDefault());
  }

  // The expected text leaves strings, text after // and !, DATA items and chr$ as they are, while
  // PRINT2 is upper-cased. No is answered first and must change nothing.
  void beautifierWritesKeywordsInCapitalsAfterTheQuestion() {
    start();
    const QString before =
        "print chr$(65):: call hchar(1,2,42) // call clear\nx=1 ! print x\ndata print,goto\n"
        "a$=\"goto\" :: goto 100\nprint\"goto\"\ntotal=print2\n";
    setEditorText(before);
    udialogs::queueButton(QMessageBox::No);
    Form1->MnBeauty->trigger();
    QCOMPARE(messages(),
             QStringList{"Confirmation|Do you want to change all Keywords and standard CALLs to uppercase?"});
    QCOMPARE(editorText(), before);
    udialogs::queueButton(QMessageBox::Yes);
    Form1->MnBeauty->trigger();
    QCOMPARE(editorText(),
             QString("PRINT chr$(65):: CALL HCHAR(1,2,42) // call clear\nx=1 ! print x\n"
                     "DATA print,goto\na$=\"goto\" :: GOTO 100\nPRINT\"goto\"\ntotal=PRINT2\n"));
    // One undo step brings back the whole text.
    Form1->MenuUndo->trigger();
    QCOMPARE(editorText(), before);
  }

  void toggleCommentWorksLineByLine() {
    start();
    setEditorText("  PRINT 1\n//X\nPRINT 1 // x\nEND\n");
    Form1->SynEdit1->setSelection(0, 3, 2, 4);
    Form1->MnComment->trigger();
    QCOMPARE(editorText(), QString("//  PRINT 1\nX\n//PRINT 1 // x\nEND\n"));
    Form1->MnComment->trigger();
    QCOMPARE(editorText(), QString("  PRINT 1\n//X\nPRINT 1 // x\nEND\n"));
    // Without a selection the caret line.
    Form1->SynEdit1->setCursorPosition(3, 1);
    Form1->MnComment->trigger();
    QCOMPARE(editorText(), QString("  PRINT 1\n//X\nPRINT 1 // x\n//END\n"));
  }

  // Matching ignores case: "Print" marks 0 to 4 in "print x" and 8 to 12 in "PRINT y", but not the
  // spaces at 5 and 13 or the 'y' at 14.
  void highlightMarksEveryOccurrenceUntilStopped() {
    start();
    setEditorText("print x\nPRINT y\n");
    auto marked = [](long position) {
      return Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, TForm1::kHighlightIndicator,
                                            position) != 0;
    };
    udialogs::setFormHook([](QDialog* form) {
      auto* dialog = qobject_cast<TFormHighlight*>(form);
      if (!dialog) return int(QDialog::Rejected);
      dialog->EdHighlight->setText("Print");
      return int(QDialog::Accepted);
    });
    Form1->MnHighlight->trigger();
    QVERIFY(marked(0) && marked(4) && !marked(5));
    QVERIFY(marked(8) && marked(12) && !marked(14));
    // A cancelled highlight form removes all the marks.
    udialogs::setFormHook([](QDialog*) { return int(QDialog::Rejected); });
    Form1->MnHighlight->trigger();
    QVERIFY(!marked(0) && !marked(8));
    QCOMPARE(formHighlight()->EdHighlight->placeholderText(), QString("String to highlight"));
  }

  void specialFunctionListsTheLines() {
    start();
    // The log lines checked below are expected at a verbosity of 4.
    Form1->ProjectTab->TrackBarVerbose->setValue(4);
    setEditorText("A=1\nB=2");
    Form1->MnSpecial->trigger();
    QVERIFY(Form1->Log->toPlainText().contains("FOR IN A=1\nFOR IN B=2"));
  }

  // ---- Completion ----

  void completionListFollowsTheRebuilds() {
    // The start-up list has 150 entries. New rebuilds it with call entries and without "CLEAR ".
    start();
    QCOMPARE(Form1->completionEntries().size(), 150);  // the form's own list
    QVERIFY(Form1->completionEntries().contains("CLEAR "));
    Form1->MenuNew->trigger();
    QVERIFY(Form1->completionEntries().contains("HCHAR( - call"));
    QVERIFY(!Form1->completionEntries().contains("CLEAR "));
    // The Variables table offers names longer than two characters.
    showVxr(vxrLine("AB", "", "100") + vxrLine("ABC", "", "110"));
    QVERIFY(Form1->completionEntries().contains("ABC - variable"));
    QVERIFY(!Form1->completionEntries().contains("AB - variable"));
    // A user library.
    QString lib = tmp_->path() + "/my.xblib";
    writeText(lib, "SUB MYSUB(A,B)\nSUBEND\n");
    // Naming a library adds each of its SUBs as a call entry.
    Form1->ProjectTab->EdFileLib->setText(lib);
    QVERIFY(Form1->completionEntries().contains("MYSUB( - call"));
  }

  // "HC" alone gains "CALL " in front. After an existing CALL, nothing is added twice, and CLEAR
  // gets no parenthesis.
  void completionInsertsCallWhereItIsMissing() {
    start();
    Form1->MenuNew->trigger();
    setEditorText("HC\n    CALL HC\n    CALL CLE\n");
    completeAtEndOf(0);  // a single entry matches: taken at once
    completeAtEndOf(1);
    completeAtEndOf(2);
    QCOMPARE(editorText(), QString("CALL HCHAR(\n    CALL HCHAR(\n    CALL CLEAR\n"));
    // Several entries match: the pop-up opens and Enter takes the selected one.
    setEditorText("x=1::CHA\n");
    completeAtEndOf(0);
    // A non-zero value means the pop-up list is open.
    QVERIFY(Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) != 0);
    QTest::keyClick(Form1->SynEdit1, Qt::Key_Return);
    QCOMPARE(editorText(), QString("x=1::CALL CHAR(\n"));
  }
};

// Creates the application and runs each private slot, with init() and cleanup() around every test.
QTEST_MAIN(EditingTest)
#include "editing_test.moc"
