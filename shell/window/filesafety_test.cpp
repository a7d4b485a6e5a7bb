// The window never loses or changes what the user wrote: unsaved edits are
// asked about before closing, New, Open, Import and dropping; a save that is
// cancelled or fails keeps the window and the text; an unedited source is
// written back byte for byte; an imported XB file is not overwritten by the
// next build; a file named on the command line that does not exist becomes
// a new text under that name.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "chared/chartab.h"
#include "chared/uticharset.h"
#include "import/formimport.h"
#include "shell/window/uforms.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/ustatuspanels.h"
#include "shell/window/window_testing.h"

using namespace windowtesting;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// 4 KB of program lines with a NUL at offset 95, Latin-1 0xA0 and 0xFF
// bytes, a line with CR LF and no line end after the last line.
QByteArray oddSource() {
  QByteArray bytes;
  for (int i = 0; bytes.size() < 4096; ++i)
    bytes += QByteArray("PRINT \"LINE ") + QByteArray::number(i) + "\"\n";
  bytes[95] = '\0';
  bytes[200] = char(0xA0);
  bytes[300] = char(0xFF);
  bytes.insert(400, "\r");
  bytes.chop(1);
  return bytes;
}

}  // namespace

class FileSafetyTest : public QObject {
  Q_OBJECT

  CaseScope scope_{false};  // the tests close the window themselves

  void start(const QStringList& arguments = {}) { startWindow(scope_.settingsFile(), arguments); }
  QString logText() const { return Form1->Log->toPlainText(); }
  QString path(const QString& name) const { return scope_.path() + "/" + name; }
  // A loaded source, edited by one more line.
  QString loadEdited(const QByteArray& original = "PRINT 1\n") {
    QString source = path("game.sxb");
    writeBytes(source, original);
    Form1->LOADFILE(source);
    Form1->SynEdit1->append("PRINT 2");
    udialogs::clearShown();
    return source;
  }

 private slots:
  void init() { scope_.begin(); }
  void cleanup() { scope_.end(); }

  void titleMarksUnsavedEdits() {
    start();
    QString source = loadEdited();
    QCOMPARE(Form1->windowTitle(), "Velmora - " + source + "*");
    Form1->MenuSave->trigger();
    QCOMPARE(Form1->windowTitle(), "Velmora - " + source);
    QCOMPARE(readBytes(source), QByteArray("PRINT 1\nPRINT 2\n"));
  }

  // Cancel, a cancelled "Save new file" and a failing save all keep the
  // window open with the text; Discard closes without writing.
  void closingWithUnsavedEditsAsks() {
    start();
    QString source = loadEdited();
    udialogs::queueButton(QMessageBox::Cancel);
    QVERIFY(!Form1->close());
    QVERIFY(Form1->isVisible());
    QCOMPARE(messages(), QStringList{"Confirmation|Save the changes to " + source + "?"});
    QCOMPARE(Form1->SynEdit1->text(), QString("PRINT 1\nPRINT 2"));
    QCOMPARE(readBytes(source), QByteArray("PRINT 1\n"));

    // The folder is gone: the save fails, the window stays.
    QVERIFY(QDir(scope_.path()).rename("game.sxb", "keep.sxb"));
    QVERIFY(QDir(scope_.path()).mkdir("game.sxb"));  // a folder where the source was
    udialogs::clearShown();
    udialogs::queueButton(QMessageBox::Save);
    QVERIFY(!Form1->close());
    QVERIFY(Form1->isVisible());
    QCOMPARE(messages().size(), 2);
    QCOMPARE(messages().last(), "Error|Unable to create file " + source + ": is not a regular file");
    QCOMPARE(Form1->SynEdit1->text(), QString("PRINT 1\nPRINT 2"));

    udialogs::queueButton(QMessageBox::Discard);
    QVERIFY(Form1->close());
    QCOMPARE(readBytes(path("keep.sxb")), QByteArray("PRINT 1\n"));
    QVERIFY(QFile::exists(scope_.settingsFile()));  // the window's settings are written on the way out
  }

  // The XB tab is empty after loading until a build fills it: saving the
  // edited source must leave the XB text of the last build as it is.
  void savingBeforeABuildKeepsTheLastXbText() {
    start();
    const QByteArray lastBuild = "100 PRINT 1\n";
    writeBytes(path("game.xb"), lastBuild);
    loadEdited();
    Form1->MenuSave->trigger();
    QCOMPARE(readBytes(path("game.sxb")), QByteArray("PRINT 1\nPRINT 2\n"));
    QCOMPARE(readBytes(path("game.xb")), lastBuild);
  }

  void aCharacterSetThatCannotBeWrittenFailsTheSave() {
    start();
    QString source = loadEdited();
    uTICharset::setPattern(0, 65, "FF818181818181FF");  // a character to keep
    Form1->CharTab->reloadFromCharset();
    QVERIFY(QDir(scope_.path()).mkdir("game.cset"));  // a folder where the set goes
    udialogs::queueButton(QMessageBox::Save);
    QVERIFY(!Form1->close());
    QVERIFY(Form1->isVisible());
    QVERIFY2(messages().last().startsWith("Error|"), qPrintable(messages().join("\n")));
    QVERIFY(messages().last().contains("game.cset"));
    QCOMPARE(Form1->SynEdit1->text(), QString("PRINT 1\nPRINT 2"));
    QVERIFY(QDir(scope_.path()).rmdir("game.cset"));
    udialogs::queueButton(QMessageBox::Discard);
    QVERIFY(Form1->close());
  }

  // The characters of one project never reach the next one: opening a
  // project without a set starts from the standard characters, and saving
  // it (as Open and closing do) writes no set of the project before.
  void aProjectWithoutCharactersGetsNoneOfTheProjectBefore() {
    start();
    const QByteArray custom = "1065,\"FF818181818181FF\",0-065:01-01\n\n";
    writeBytes(path("a.sxb"), "PRINT 1\n");
    writeBytes(path("a.cset"), custom);
    writeBytes(path("b.sxb"), "PRINT 2\n");
    QVERIFY(Form1->LOADFILE(path("a.sxb")));
    QCOMPARE(uTICharset::GetCharIfDefined(0, 65), std::string("FF818181818181FF"));
    udialogs::queueFileName(path("b.sxb"));
    Form1->MenuOpen->trigger();
    QCOMPARE(Form1->SXBFILE, path("b.sxb"));
    QCOMPARE(readBytes(path("a.cset")), custom);
    QCOMPARE(uTICharset::GetCharIfDefined(0, 65), std::string());  // a build uses the standard "A"
    QVERIFY(Form1->close());
    QVERIFY2(!readBytes(path("b.cset")).contains("FF818181818181FF"), readBytes(path("b.cset")).constData());
  }

  // A set file that cannot be read is told with its reason and stays as it
  // is; changed characters are not written over it.
  void aDamagedCharacterSetIsKept() {
    start();
    const QByteArray damaged = "1066,\"FF818181818181FF\",0-066:01-01\n1X67,\"00\",0-067:01-01\n\n";
    writeBytes(path("a.sxb"), "PRINT 1\n");
    writeBytes(path("a.cset"), "1065,\"FF818181818181FF\",0-065:01-01\n\n");
    writeBytes(path("b.sxb"), "PRINT 2\n");
    writeBytes(path("b.cset"), damaged);
    QVERIFY(Form1->LOADFILE(path("a.sxb")));
    udialogs::queueFileName(path("b.sxb"));
    Form1->MenuOpen->trigger();
    QCOMPARE(Form1->SXBFILE, path("b.sxb"));
    const QString why = "Charset file " + path("b.cset") + ", line 2: character code is not 0..255.";
    QVERIFY2(logText().contains(why), qPrintable(logText()));
    QCOMPARE(uTICharset::GetCharIfDefined(0, 65), std::string());
    Form1->MenuSave->trigger();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(readBytes(path("b.cset")), damaged);

    uTICharset::setPattern(0, 70, "FFFFFFFFFFFFFFFF");  // as the Char tab edits
    Form1->SynEdit1->append("PRINT 3");
    Form1->MenuSave->trigger();
    QCOMPARE(readBytes(path("b.sxb")), QByteArray("PRINT 2\nPRINT 3\n"));  // the source is saved
    QCOMPARE(readBytes(path("b.cset")), damaged);
    QCOMPARE(messages().size(), 1);
    QVERIFY2(
        messages().first().startsWith("Error|The changed characters are not saved over " + path("b.cset")),
        qPrintable(messages().first()));
    QVERIFY(messages().first().contains(why));

    Form1->close();  // reported once; the next close goes ahead
    QVERIFY(Form1->close());
    QCOMPARE(readBytes(path("b.cset")), damaged);
  }

  void closingANewTextWhoseSaveIsCancelledKeepsIt() {
    start();
    Form1->SynEdit1->setText("PRINT \"NEW\"");
    QCOMPARE(Form1->windowTitle(), QString("Velmora*"));
    udialogs::queueButton(QMessageBox::Save);  // and no file name: the dialog is cancelled
    QVERIFY(!Form1->close());
    QVERIFY(Form1->isVisible());
    QVERIFY(messages().contains("Warning|Save file cancelled."));
    QCOMPARE(Form1->SynEdit1->text(), QString("PRINT \"NEW\""));
    QVERIFY(!QFile::exists(scope_.settingsFile()));
  }

  void newOpenImportAndDropKeepTheTextOnCancel() {
    start();
    QString other = path("other.sxb");
    writeBytes(other, "PRINT 9\n");
    QString xbFile = path("old.xb");
    writeBytes(xbFile, "100 PRINT 1\n");
    QString source = loadEdited();
    auto unchanged = [&](const char* step) {
      QVERIFY2(Form1->SynEdit1->text() == "PRINT 1\nPRINT 2", step);
      QVERIFY2(Form1->SXBFILE == source, step);
      QVERIFY2(readBytes(source) == "PRINT 1\n", step);
    };
    udialogs::queueButton(QMessageBox::Cancel);
    Form1->MenuNew->trigger();
    unchanged("New");
    udialogs::queueFileName(other);
    udialogs::queueButton(QMessageBox::Cancel);
    Form1->MenuOpen->trigger();
    unchanged("Open");
    udialogs::queueButton(QMessageBox::Yes);  // "Load file ... ?"
    udialogs::queueButton(QMessageBox::Cancel);
    Form1->FilesDropped({other});
    unchanged("Drop");
    udialogs::queueFileName(xbFile);
    udialogs::queueButton(QMessageBox::Cancel);
    QTimer::singleShot(0, [] { formImport()->findChild<QPushButton*>("BitBtnOK")->click(); });
    Form1->MenuImportClick();
    unchanged("Import");

    // Discard on Open loads the other file and leaves the edited one alone.
    udialogs::queueFileName(other);
    udialogs::queueButton(QMessageBox::Discard);
    Form1->MenuOpen->trigger();
    QCOMPARE(Form1->SXBFILE, other);
    QCOMPARE(readBytes(source), QByteArray("PRINT 1\n"));
  }

  // Import writes nothing before the dialog is confirmed.
  void aCancelledImportWritesNothing() {
    start();
    QString source = path("game.sxb");
    writeBytes(source, "PRINT 1\n");
    Form1->LOADFILE(source);
    QString xbFile = path("old.xb");
    writeBytes(xbFile, "100 PRINT 1\n");
    const QStringList before = QDir(scope_.path()).entryList(QDir::Files);
    udialogs::queueFileName(xbFile);
    QTimer::singleShot(0, [] { formImport()->reject(); });
    Form1->MenuImportClick();
    QCOMPARE(QDir(scope_.path()).entryList(QDir::Files), before);
  }

  void saveAsMovesTheSourceAndTheDerivedNames() {
    start();
    QString source = loadEdited();
    Form1->ProjectTab->EdFileXBM->setText(path("mine-M"));
    QString renamed = path("sub/renamed.sxb");
    QDir().mkpath(path("sub"));
    udialogs::queueFileName(renamed);
    Form1->MenuSaveAs->trigger();
    QCOMPARE(Form1->SXBFILE, renamed);
    QCOMPARE(Form1->windowTitle(), "Velmora - " + renamed);
    QCOMPARE(readBytes(renamed), QByteArray("PRINT 1\nPRINT 2\n"));
    QCOMPARE(readBytes(source), QByteArray("PRINT 1\n"));
    QCOMPARE(Form1->ProjectTab->EdFilePrj->text(), path("sub/renamed.xbp"));
    QCOMPARE(Form1->ProjectTab->EdFileXB->text(), path("sub/renamed"));
    QCOMPARE(Form1->ProjectTab->EdFileXBM->text(), path("mine-M"));  // chosen by the user
    QVERIFY(QFile::exists(path("sub/renamed.xbp")));
  }

  // Bytes the TI cannot show are told once and kept: an unedited save
  // leaves the file as it was, an edit elsewhere keeps them too.
  void oddBytesSurviveSaving() {
    start();
    const QByteArray original = oddSource();
    QString source = path("odd.sxb");
    writeBytes(source, original);
    QVERIFY(Form1->LOADFILE(source));
    const QString told = "File " + source + " holds 3 characters the TI cannot show, the first in line 7.";
    QVERIFY2(logText().count(told) == 1, qPrintable(logText()));
    QCOMPARE(Form1->Status->message(), told);
    QCOMPARE(messages(), QStringList());
    QCOMPARE(Form1->Files->editorBytes(), original);

    Form1->MenuSave->trigger();
    QCOMPARE(readBytes(source), original);

    Form1->SynEdit1->setCursorPosition(0, 0);
    Form1->SynEdit1->insert("X=1\n");
    Form1->MenuSave->trigger();
    QCOMPARE(readBytes(source), "X=1\n" + original + "\n");
  }

  // Lines the user types end as the file's first line does, whatever line
  // ends stand further down.
  void typedLinesEndAsTheFirstLine() {
    start();
    const struct {
      QByteArray bytes;
      QsciScintilla::EolMode mode;
    } cases[] = {
        {"A\nB\r\nC\n", QsciScintilla::EolUnix},
        {"A\r\nB\nC\n", QsciScintilla::EolWindows},
        {"A", QsciScintilla::EolUnix},
    };
    for (const auto& c : cases) {
      writeBytes(path("eol.sxb"), c.bytes);
      QVERIFY(Form1->LOADFILE(path("eol.sxb")));
      QCOMPARE(Form1->SynEdit1->eolMode(), c.mode);
    }
  }

  void aUtf8FileIsToldAndKept() {
    start();
    const QByteArray original = "PRINT \"GR\xC3\x9CN\"\n// \xE2\x82\xAC\n";
    QString source = path("utf.sxb");
    writeBytes(source, original);
    QVERIFY(Form1->LOADFILE(source));
    QVERIFY(logText().contains("holds 2 characters the TI cannot show (UTF-8 text), the first in line 1."));
    Form1->MenuSave->trigger();
    QCOMPARE(readBytes(source), original);
  }

  // The imported guess.xb is kept when the new source is saved beside it
  // as guess.sxb and built.
  void aBuildAfterImportKeepsTheImportedFile() {
    start();
    QString xbFile = path("guess.xb");
    const QByteArray numbered = "100 PRINT \"GUESS\"\n110 GOTO 100\n";
    writeBytes(xbFile, numbered);
    udialogs::queueFileName(xbFile);
    QTimer::singleShot(0, [] { formImport()->findChild<QPushButton*>("BitBtnOK")->click(); });
    Form1->MenuImportClick();
    udialogs::queueFileName(path("guess.sxb"));
    Form1->MenuBuild->trigger();
    QCOMPARE(readBytes(xbFile), numbered);
    QCOMPARE(Form1->ProjectTab->EdFileXBtxt->text(), path("guess-sxb.xb"));
    QVERIFY(readBytes(path("guess-sxb.xb")).startsWith("100 "));
    QVERIFY(logText().contains("the imported file " + xbFile + " stays as it is."));
  }

  void aMissingCommandLineFileStartsANewTextUnderItsName() {
    QString fresh = path("fresh.sxb");
    start({fresh});
    QCOMPARE(messages(), QStringList());
    QCOMPARE(Form1->SXBFILE, fresh);
    QCOMPARE(Form1->windowTitle(), "Velmora - " + fresh);
    QCOMPARE(Form1->ProjectTab->EdFileXB->text(), path("fresh"));
    QVERIFY(logText().contains("File " + fresh + " does not exist yet"));
    Form1->MenuSave->trigger();  // an empty text is not written
    QVERIFY(!QFile::exists(fresh));
    Form1->SynEdit1->setText("PRINT 1");
    Form1->MenuSave->trigger();
    QCOMPARE(readBytes(fresh), QByteArray("PRINT 1\n"));
  }
};

int main(int argc, char** argv) {
  TVelmoraApplication app(argc, argv);
  FileSafetyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "filesafety_test.moc"
