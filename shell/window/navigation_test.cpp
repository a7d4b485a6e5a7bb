// Getting around the window: from a log message to its source line, the
// window's shortcuts while typing in the editor, completion that fits the
// place, and File / Recent Files.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "shell/editing/ufind.h"
#include "shell/window/ueditorsetup.h"
#include "shell/window/ufinddialog.h"
#include "shell/window/ustatuspanels.h"
#include "shell/window/window_testing.h"

using namespace windowtesting;

class NavigationTest : public QObject {
  Q_OBJECT

  QTemporaryDir* tmp_ = nullptr;
  QString settings_;

  QString path(const QString& name) const { return tmp_->path() + "/" + name; }
  QString source(const QString& name, const QByteArray& text) {
    QFile f(path(name));
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path(name);
  }
  static QString selected() { return Form1->SynEdit1->selectedText(); }
  static int caretLine() {
    int line = 0, index = 0;
    Form1->SynEdit1->getCursorPosition(&line, &index);
    return line;
  }
  static void typeInEditor(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Form1->PageControl1->setCurrentIndex(0);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->SynEdit1->setFocus();
    QTest::keyClick(Form1->SynEdit1, key, modifiers);
  }
  static void completeAt(int line, int index) {
    Form1->SynEdit1->setCursorPosition(line, index);
    Form1->SynCompletion1Execute();
  }

 private slots:
  void init() {
    tmp_ = new QTemporaryDir();
    settings_ = path("velmora.ini");
    udialogs::setScripted(true);
    udialogs::clearShown();
    udialogs::setFormHook(nullptr);
    startWindow(settings_);
  }
  void cleanup() {
    if (Form1) destroyForms();
    delete tmp_;
  }

  void logMessagesLeadToTheirSourceLines() {
    QVERIFY(Form1->LOADFILE(source("nav.sxb", "A=1\nB=2\nREPEAT\nC=3\n")));
    Form1->MenuItemLogClear->trigger();
    Form1->WRITELOGLINE(2, "Step 1: in line 2 nothing happened");  // not a problem
    Form1->WRITELOGLINE(0, "ERROR in Nesting: UNTIL expected in line 3");
    Form1->WRITELOGLINE(1, "line 1: Warning: unused label");
    Form1->WRITELOGLINE(0, "ERROR: no line named here");

    // Colours: errors red, warnings orange, the rest as the view's text.
    QTextBlock error = Form1->Log->document()->findBlockByNumber(1);
    QTextBlock warning = error.next();
    QCOMPARE(error.begin().fragment().charFormat().foreground().color(), QColor(0xE0, 0x20, 0x20));
    QCOMPARE(warning.begin().fragment().charFormat().foreground().color(), QColor(0xE0, 0x80, 0x00));
    QVERIFY(Form1->Log->document()->firstBlock().begin().fragment().charFormat().foreground().style() ==
            Qt::NoBrush);

    // F8 goes from the caret (line 1) to the next line a problem names, and
    // wraps around at once; the log selects the message about that line.
    Form1->PageControl1->setCurrentIndex(2);
    Form1->MnNextProblem->trigger();
    QCOMPARE(Form1->PageControl1->currentIndex(), 0);
    QCOMPARE(selected(), QString("REPEAT"));
    QCOMPARE(Form1->Log->textCursor().selectedText(), QString("ERROR in Nesting: UNTIL expected in line 3"));
    Form1->MnNextProblem->trigger();
    QCOMPARE(selected(), QString("A=1"));
    Form1->MnNextProblem->trigger();
    QCOMPARE(selected(), QString("REPEAT"));
    Form1->MnPrevProblem->trigger();
    QCOMPARE(selected(), QString("A=1"));
    Form1->MnPrevProblem->trigger();
    QCOMPARE(selected(), QString("REPEAT"));
    // After the caret moved (Ctrl+Home), F8 starts from there.
    Form1->SynEdit1->setCursorPosition(0, 0);
    Form1->MnNextProblem->trigger();
    QCOMPARE(selected(), QString("REPEAT"));
    Form1->SynEdit1->setCursorPosition(3, 0);
    Form1->MnPrevProblem->trigger();
    QCOMPARE(selected(), QString("REPEAT"));
    QCOMPARE(Form1->Log->horizontalScrollBar()->value(), 0);

    // A double click on the warning.
    Form1->SynEdit1->setCursorPosition(3, 0);
    Form1->PageControl1->setCurrentIndex(2);
    const QRect rect = Form1->Log->cursorRect(QTextCursor(warning));
    QTest::mouseDClick(Form1->Log->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center() + QPoint(4, 0));
    QCOMPARE(Form1->PageControl1->currentIndex(), 0);
    QCOMPARE(caretLine(), 0);

    // Gutter marks: an error on line 3, a warning on line 1.
    Form1->markProblems();
    QCOMPARE(ueditorsetup::problemMarksOn(Form1->SynEdit1, 2), 1);
    QCOMPARE(ueditorsetup::problemMarksOn(Form1->SynEdit1, 0), 2);
    QCOMPARE(ueditorsetup::problemMarksOn(Form1->SynEdit1, 1), 0);

    // Problems that name no line are stepped through in the log.
    Form1->MenuItemLogClear->trigger();
    Form1->WRITELOGLINE(0, "ERROR: no line named here");
    Form1->MnNextProblem->trigger();
    QCOMPARE(Form1->Log->textCursor().selectedText(), QString("ERROR: no line named here"));

    Form1->MenuItemLogClear->trigger();
    Form1->MnNextProblem->trigger();
    QCOMPARE(Form1->Status->message(), QString("No errors or warnings in the log."));
  }

  // Ctrl+T, Ctrl+U, F3 and Ctrl+Q reach the window while the editor has the
  // focus.
  void theWindowsShortcutsWorkInTheEditor() {
    QVERIFY(Form1->LOADFILE(source("keys.sxb", "print 1\nprint 2\n")));
    Form1->SynEdit1->setCursorPosition(1, 0);
    typeInEditor(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(Form1->SynEdit1->text(1).trimmed(), QString("//print 2"));
    udialogs::queueButton(QMessageBox::Yes);
    typeInEditor(Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(Form1->SynEdit1->text(0).trimmed(), QString("PRINT 1"));

    Form1->FindDialog1->EdFindText->setText("PRINT");
    Form1->SynEdit1->setCursorPosition(0, 0);
    ufind::startFind();
    typeInEditor(Qt::Key_F3);
    QCOMPARE(selected(), QString("PRINT"));

    udialogs::queueButton(QMessageBox::Discard);
    typeInEditor(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!Form1->isVisible());
  }

  void completionFitsThePlace() {
    Form1->MenuNew->trigger();
    Form1->SynEdit1->setText("START:\n  CALL SP\n  GOTO \n  X=CO\nSUB MINE(A)\nSUBEND\n");
    completeAt(1, 9);  // after CALL: subprograms only
    QCOMPARE(Form1->completionShown(), QStringList({"SPGET( - call", "SPRITE( - call"}));
    completeAt(2, 7);  // after GOTO: the program's labels
    QCOMPARE(Form1->completionShown(), QStringList({"START - label"}));
    completeAt(3, 6);  // in an expression: keywords and variables, no subprograms
    QVERIFY(Form1->completionShown().contains("COS"));
    QVERIFY(!Form1->completionShown().contains("COLOR( - call"));
    // The program's own SUBs, as the text is now.
    Form1->SynEdit1->setText("SUB MINE(A)\nSUBEND\n  CALL MI");
    completeAt(2, 9);
    QCOMPARE(Form1->SynEdit1->text(2), QString("  CALL MINE("));

    // The open list narrows as the user types, and Enter takes the entry.
    Form1->SynEdit1->setText("SUB MINE(A)\nSUBEND\n  CALL S");
    Form1->PageControl1->setCurrentIndex(0);
    Form1->SynEdit1->setFocus();
    completeAt(2, 8);
    QVERIFY(Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) != 0);
    QVERIFY(Form1->completionShown().contains("SOUND( - call"));
    QTest::keyClicks(Form1->SynEdit1, "P");
    QCOMPARE(Form1->completionShown(), QStringList({"SPGET( - call", "SPRITE( - call"}));
    QTest::keyClick(Form1->SynEdit1, Qt::Key_Return);
    QCOMPARE(Form1->SynEdit1->text(2), QString("  CALL SPGET("));
  }

  void blocksFold() {
    Form1->SynEdit1->setText("REPEAT\n  X=X+1\nUNTIL X>3\nPRINT X\n");
    QTRY_VERIFY(Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, 0UL) & 0x2000);
    QCOMPARE(Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, 1UL), 0x401L);
    QCOMPARE(Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, 3UL), 0x400L);
    Form1->SynEdit1->foldLine(0);
    QVERIFY(!Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_GETLINEVISIBLE, 1UL));
  }

  void recentFilesRememberTheLastSources() {
    const QString first = source("first.sxb", "PRINT 1\n"), second = source("second.sxb", "PRINT 2\n");
    QVERIFY(Form1->LOADFILE(first));
    QVERIFY(Form1->LOADFILE(second));
    QVERIFY(Form1->LOADFILE(first));
    QCOMPARE(Form1->recentFiles(), QStringList({first, second}));
    QCOMPARE(Form1->MenuRecent->actions().size(), 2);
    // File dialogs start in the open project's folder.
    Form1->MenuOpen->trigger();
    QCOMPARE(udialogs::shown().last().folder, tmp_->path());

    // Kept in the settings: a new window offers them, and an entry opens.
    Form1->close();
    destroyForms();
    startWindow(settings_);
    QCOMPARE(Form1->recentFiles(), QStringList({first, second}));
    Form1->findChild<QAction*>("MenuRecent1")->trigger();
    QCOMPARE(Form1->SXBFILE, second);
    QCOMPARE(Form1->recentFiles(), QStringList({second, first}));
    // A saved new text joins them.
    Form1->MenuNew->trigger();
    Form1->SynEdit1->setText("PRINT 3");
    udialogs::queueFileName(path("third.sxb"));
    Form1->MenuSave->trigger();
    QCOMPARE(Form1->recentFiles().first(), path("third.sxb"));
  }
};

int main(int argc, char** argv) {
  TVelmoraApplication app(argc, argv);
  NavigationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "navigation_test.moc"
