// The data-file editor with TI program files and disk images, offscreen:
// programs shown as their listing and never saved, a disk image as a folder
// of its files, a file of it edited and saved back into the image, and
// damaged images that are reported and left alone.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeView>

#include "common/fileutil.h"
#include "disk/diskfile.h"
#include "lister/lister.h"
#include "tifiles/formtifiles.h"
#include "tokenizer/utokenize.h"

namespace {

struct Box {
  QString title;
  QString text;
};

const char kProgram[] =
    "100 CALL CLEAR\n"
    "110 FOR I=1 TO 3\n"
    "120 PRINT \"HELLO\";I\n"
    "130 NEXT I\n"
    "140 GOTO 110\n";

// A DISPLAY VARIABLE 80 file of two records behind a TIFILES header.
std::string notesFile() {
  std::string h(128, '\0');
  h.replace(0, 8, "\x07TIFILES");
  h[9] = 1;            // one sector
  h[10] = char(0x80);  // DISPLAY VARIABLE
  h[11] = 3;           // records per sector
  h[12] = 18;          // end of file offset
  h[13] = 80;          // record length
  h[14] = 2;           // records
  h.replace(16, 5, "NOTES");
  std::string data(
      "\x0A"
      "FIRST LINE"
      "\x06"
      "SECOND\xFF");
  data.resize(256, '\0');
  return h + data;
}

std::string readBytes(const QString& path) {
  return fileutil::readFile(path.toStdString()).value_or("<missing>");
}

}  // namespace

class ProgramsAndDisksTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QList<Box> boxes_;
  QList<QMessageBox::StandardButton> answers_;

  QString path(const QString& name) const { return dir_.filePath(name); }

  void script(TFormTiFiles& form) {
    form.messageBox = [this](QWidget*, QMessageBox::Icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons) {
      boxes_.append({title, text});
      return answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    };
  }

  // A file (or disk entry) picked in the tree, the way a click does it.
  static void pick(TFormTiFiles& form, const QString& path) {
    const QModelIndex index = form.DirModel->index(path);
    QVERIFY2(index.isValid(), qPrintable(path));
    form.DirTreeView->setCurrentIndex(index);
    form.DirTreeViewClick();
  }

  // PROGRAM image (or long program) and MERGE file of kProgram, by our tokenizer.
  void tokenize(const QString& program, const QString& merge, const char* options) {
    QVERIFY(fileutil::writeFile(path("prog.xb").toStdString(), kProgram));
    QCOMPARE(utokenize::TOKENIZE(path("prog.xb").toStdString(), program.toStdString(), merge.toStdString(),
                                 "", nullptr, options),
             0);
  }

  // A disk image with NOTES (DIS/VAR 80) and GAME (PROGRAM) on it.
  QString makeDisk(const QString& name) {
    const QString game = path(name + ".game");
    tokenize(game, QString(), "-mem=AUTO ");
    disk::DiskImage image = disk::DiskImage::blank(disk::defaultGeometry(), "WORK");
    std::string why;
    [&] {
      QVERIFY2(image.add(notesFile(), "NOTES", false, &why), why.c_str());
      QVERIFY2(image.add(readBytes(game), "GAME", false, &why), why.c_str());
    }();
    const QString imagePath = path(name);
    [&] { QVERIFY2(disk::saveImage(imagePath.toStdString(), image, &why), why.c_str()); }();
    return imagePath;
  }

  static QString listingOf(const std::string& bytes) {
    std::string text = lister::listProgramFile(bytes, "x").text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
  }

  // The window shows a read-only listing that Save cannot write.
  void expectListing(TFormTiFiles& form, const std::string& bytes, const QString& kind) {
    QVERIFY(form.showsListing());
    QCOMPARE(form.MemoTiFile->toPlainText(), listingOf(bytes));
    QVERIFY(form.MemoTiFile->toPlainText().startsWith("100 CALL CLEAR\n110 FOR I=1 TO 3\n"));
    QVERIFY(form.MemoTiFile->isReadOnly());
    QVERIFY(form.LabelListing->isVisible());
    QVERIFY2(form.LabelListing->text().contains(kind), qPrintable(form.LabelListing->text()));
    QVERIFY(!form.LabelBinary->isVisible());
    QVERIFY(!form.bbSave->isEnabled());
    form.MemoTiFile->setFocus();
    QTest::keyClicks(form.MemoTiFile, "typed");
    QCOMPARE(form.MemoTiFile->toPlainText(), listingOf(bytes));
    QVERIFY(!utifilesedit::DIRTY);
  }

 private slots:
  void init() {
    boxes_.clear();
    answers_.clear();
    utifilesedit::resetState();
  }

  void programFilesAreShownAsTheirListingAndNeverSaved() {
    struct Case {
      const char* file;
      const char* options;
      QString kind;
    };
    const Case cases[] = {{"GAME", "-mem=AUTO ", "PROGRAM"},
                          {"LONG", "-mem=IV254 ", "long"},
                          {"GAME-M", "-mem=AUTO ", "MERGE"}};
    tokenize(path("GAME"), path("GAME-M"), "-mem=AUTO ");
    tokenize(path("LONG"), QString(), "-mem=IV254 ");
    const QString notes = path("NOTES");
    QVERIFY(fileutil::writeFile(notes.toStdString(), notesFile()));

    TFormTiFiles form;
    script(form);
    form.show();
    for (const Case& c : cases) {
      const QString file = path(c.file);
      const std::string before = readBytes(file);
      pick(form, file);
      QVERIFY2(boxes_.isEmpty(), c.file);
      QCOMPARE(form.edTiFileNameWin->text(), file);
      expectListing(form, before, c.kind);
      // Save is refused even when called directly; the file keeps its bytes.
      QVERIFY(!form.bbSaveClick());
      QCOMPARE(boxes_.size(), 1);
      QCOMPARE(boxes_[0].title, QString("Error"));
      boxes_.clear();
      QCOMPARE(readBytes(file), before);
      QVERIFY(!QFile::exists(file + ".bak"));

      // A data file afterwards is editable again.
      pick(form, notes);
      QVERIFY(!form.showsListing());
      QVERIFY(form.bbSave->isEnabled());
      QVERIFY(!form.MemoTiFile->isReadOnly());
      QVERIFY(!form.LabelListing->isVisible());
      QCOMPARE(form.MemoTiFile->toPlainText(), QString("FIRST LINE\nSECOND"));
    }

    // A damaged program: what is wrong, naming the file, and the lines
    // that could be listed.
    const std::string merge = readBytes(path("GAME-M"));
    const QString cut = path("CUT-M");
    QVERIFY(fileutil::writeFile(cut.toStdString(), merge.substr(0, 128 + 30)));
    pick(form, cut);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Error"));
    QVERIFY2(boxes_[0].text.startsWith(cut + ": "), qPrintable(boxes_[0].text));
    QVERIFY(form.showsListing());
    QVERIFY(form.MemoTiFile->toPlainText().startsWith("100 CALL CLEAR"));
    QVERIFY(!form.bbSave->isEnabled());

    // New leaves the listing for an empty, editable file.
    QTest::mouseClick(form.bbNew, Qt::LeftButton);
    QVERIFY(!form.showsListing());
    QVERIFY(form.bbSave->isEnabled());
    QVERIFY(!form.MemoTiFile->isReadOnly());
    QVERIFY(!form.LabelListing->isVisible());
    QCOMPARE(form.MemoTiFile->toPlainText(), QString());
    form.hide();
  }

  void aDiskImageIsAFolderWhoseFilesAreEditedAndSavedBack() {
    const QString image = makeDisk("work.dsk");
    const std::string game = disk::readFileFromImage(image.toStdString(), "GAME", nullptr).value_or("");
    QVERIFY(!game.empty());
    TFormTiFiles form;
    script(form);
    form.show();

    // The image opens like a folder of its TI files.
    pick(form, image);
    QVERIFY(boxes_.isEmpty());
    const QModelIndex folder = form.DirModel->index(image);
    QVERIFY(form.DirModel->isDir(folder));
    // A tree view draws no expander for an item flagged as childless.
    QVERIFY(!(form.DirModel->flags(folder) & Qt::ItemNeverHasChildren));
    QVERIFY(form.DirModel->hasChildren(folder));
    QCOMPARE(form.DirModel->rowCount(folder), 2);
    QCOMPARE(form.DirModel->index(0, 0, folder).data().toString(), QString("GAME"));
    QCOMPARE(form.DirModel->index(1, 0, folder).data().toString(), QString("NOTES"));
    QVERIFY(form.DirModel->index(0, 0, folder).data(Qt::ToolTipRole).toString().startsWith("PROGRAM"));
    QCOMPARE(form.DirModel->parent(form.DirModel->index(1, 0, folder)), folder);
    QVERIFY(!form.DirModel->hasChildren(form.DirModel->index(1, 0, folder)));
    QCOMPARE(form.DirModel->filePath(form.DirModel->index(1, 0, folder)), image + "/NOTES");

    // A data file of it, edited and saved back into the image.
    pick(form, image + "/NOTES");
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(form.diskImage(), image);
    QCOMPARE(form.edTiFileNameWin->text(), image + "/NOTES");
    QCOMPARE(form.EdTiFileName->text(), QString("NOTES"));
    QCOMPARE(form.MemoTiFile->toPlainText(), QString("FIRST LINE\nSECOND"));
    // The file-system side of the tree fills and sorts itself meanwhile.
    form.DirTreeView->expand(form.DirModel->index(dir_.path()));
    QTRY_VERIFY(form.DirModel->rowCount(form.DirModel->index(dir_.path())) > 0);
    QTextCursor c(form.MemoTiFile->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    form.MemoTiFile->setTextCursor(c);
    form.MemoTiFile->setFocus();
    QTest::keyClicks(form.MemoTiFile, " EDITED");
    QVERIFY(utifilesedit::DIRTY);
    QTest::mouseClick(form.bbSave, Qt::LeftButton);
    QVERIFY2(boxes_.isEmpty(), boxes_.isEmpty() ? "" : qPrintable(boxes_[0].text));
    QVERIFY(!utifilesedit::DIRTY);
    QCOMPARE(form.edTiFileNameWin->text(), image + "/NOTES");
    QVERIFY(!QFile::exists(image + ".bak"));

    std::string why;
    const std::optional<std::string> saved = disk::readFileFromImage(image.toStdString(), "NOTES", &why);
    QVERIFY2(saved, why.c_str());
    QCOMPARE(QByteArray::fromStdString(saved->substr(128, 26)), QByteArray("\x0A"
                                                                           "FIRST LINE"
                                                                           "\x0D"
                                                                           "SECOND EDITED\xFF"));
    QCOMPARE(uint8_t((*saved)[12]), uint8_t(25));  // end of file offset
    QCOMPARE(disk::readFileFromImage(image.toStdString(), "GAME", nullptr).value_or(""), game);
    const std::optional<disk::DiskImage> after = disk::loadImage(image.toStdString(), &why);
    QVERIFY(after && after->problems().empty());
    QCOMPARE(int(after->files().size()), 2);
    QCOMPARE(form.DirModel->rowCount(form.DirModel->index(image)), 2);

    // Unsaved changes when another file of the disk is picked: saved into
    // the image first, then the program on it is shown as its listing.
    form.MemoTiFile->setPlainText("ONLY LINE");
    answers_ << QMessageBox::Save;
    pick(form, image + "/GAME");
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Confirmation"));
    QCOMPARE(boxes_[0].text, "Save the changes to " + image + "/NOTES?");
    QCOMPARE(QByteArray::fromStdString(
                 disk::readFileFromImage(image.toStdString(), "NOTES", nullptr).value_or("").substr(128, 11)),
             QByteArray("\x09ONLY LINE\xFF"));
    QCOMPARE(form.treePath(), image + "/GAME");
    boxes_.clear();
    expectListing(form, game, "PROGRAM");
    QVERIFY(!form.bbSaveClick());
    QCOMPARE(disk::readFileFromImage(image.toStdString(), "GAME", nullptr).value_or(""), game);

    // Another name in the name field puts a new file beside the old one.
    pick(form, image + "/NOTES");
    form.EdTiFileName->setText("COPY");
    QVERIFY(form.bbSaveClick());
    QCOMPARE(form.edTiFileNameWin->text(), image + "/COPY");
    QCOMPARE(form.DirModel->rowCount(form.DirModel->index(image)), 3);
    QCOMPARE(disk::readFileFromImage(image.toStdString(), "COPY", nullptr).value_or("").substr(128),
             disk::readFileFromImage(image.toStdString(), "NOTES", nullptr).value_or("").substr(128));
    form.hide();
  }

  // Saving under the name of another file of the disk asks first; No keeps
  // that file and the changes in the window.
  void savingOverAnotherFileOfTheDiskAsks() {
    const QString image = makeDisk("ask.dsk");
    const std::string game = disk::readFileFromImage(image.toStdString(), "GAME", nullptr).value_or("");
    TFormTiFiles form;
    script(form);
    form.show();
    pick(form, image + "/NOTES");
    form.MemoTiFile->setPlainText("REPLACED");
    form.EdTiFileName->setText("GAME");
    answers_ << QMessageBox::No;
    QVERIFY(!form.bbSaveClick());
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Replace file"));
    QCOMPARE(boxes_[0].text, "The disk " + image + " already holds a file GAME. Do you want to replace it?");
    QCOMPARE(disk::readFileFromImage(image.toStdString(), "GAME", nullptr).value_or(""), game);
    QVERIFY(utifilesedit::DIRTY);
    QCOMPARE(form.edTiFileNameWin->text(), image + "/NOTES");

    boxes_.clear();
    answers_ << QMessageBox::Yes;
    QVERIFY(form.bbSaveClick());
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(form.edTiFileNameWin->text(), image + "/GAME");
    QCOMPARE(QByteArray::fromStdString(
                 disk::readFileFromImage(image.toStdString(), "GAME", nullptr).value_or("").substr(128, 10)),
             QByteArray("\x08REPLACED\xFF"));

    // The opened file itself is saved again without a question.
    boxes_.clear();
    form.MemoTiFile->setPlainText("AGAIN");
    QVERIFY(form.bbSaveClick());
    QVERIFY(boxes_.isEmpty());
    form.hide();
  }

  void damagedImagesAreReportedAndLeftAlone() {
    TFormTiFiles form;
    script(form);
    form.show();

    // Not a disk at all: its geometry does not fit.
    const QString garbage = path("garbage.dsk");
    QVERIFY(fileutil::writeFile(garbage.toStdString(), std::string(1000, 'x')));
    pick(form, garbage);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Error"));
    QVERIFY2(boxes_[0].text.startsWith(garbage + ": "), qPrintable(boxes_[0].text));
    QCOMPARE(form.DirModel->rowCount(form.DirModel->index(garbage)), 0);
    QCOMPARE(readBytes(garbage), std::string(1000, 'x'));

    // A descriptor index entry pointing past the end of the disk: the
    // sound files still open, but the image is not changed by a save.
    const QString image = makeDisk("broken.dsk");
    std::string bytes = readBytes(image);
    bytes[256 + 4] = char(0x7F);  // a third index entry, sector 0x7F00
    QVERIFY(fileutil::writeFile(image.toStdString(), bytes));
    boxes_.clear();
    pick(form, image + "/NOTES");
    QVERIFY2(boxes_.isEmpty(), boxes_.isEmpty() ? "" : qPrintable(boxes_[0].text));
    QCOMPARE(form.MemoTiFile->toPlainText(), QString("FIRST LINE\nSECOND"));
    form.MemoTiFile->setPlainText("CHANGED");
    QVERIFY(!form.bbSaveClick());
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Error"));
    QVERIFY2(boxes_[0].text.contains("damaged"), qPrintable(boxes_[0].text));
    QCOMPARE(readBytes(image), bytes);
    QVERIFY(utifilesedit::DIRTY);
    QCOMPARE(form.MemoTiFile->toPlainText(), QString("CHANGED"));
    form.hide();
  }

  void screenshot() {
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (shots.isEmpty()) QSKIP("VELMORA_SCREENSHOT_DIR not set");
    const QString image = makeDisk("games.dsk");
    TFormTiFiles form;
    script(form);
    form.resize(900, 480);
    form.show();
    form.DirTreeView->setRootIndex(form.DirModel->index(dir_.path()));
    pick(form, image);
    pick(form, image + "/GAME");
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(300);
    QVERIFY(form.grab().save(shots + "/tifiles-disk.png"));
    form.hide();
  }
};

QTEST_MAIN(ProgramsAndDisksTest)
#include "programsanddisks_test.moc"
