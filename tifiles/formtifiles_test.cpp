// The data-file editor window driven offscreen: picking files in the tree,
// the header fields and record text, Save with its ".bak" copy, the question
// about unsaved changes, and the disk shortcuts.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeView>
#include <functional>

#include "tifiles/formtifiles.h"
#include "tifiles/udskshortcut.h"

namespace {

// One message box the window asked for, as the stub in script() records it, so a test can count
// the boxes and check their titles and texts.
struct Box {
  QString title;
  QString text;
};

// A TIFILES header written out field by field.
QByteArray tifilesHeader(int sectors, uint8_t flags, int recsPerSector, int eof, int recLen,
                         const QByteArray& name, int level3 = 0) {
  // Builds a 128-byte header: after the 8-byte magic, bytes 8-9 hold the sector count high byte
  // first, 10 the flags, 11 records per sector, 12 the end-of-file offset, 13 the record length,
  // 14-15 `level3` low byte first, and the name from 16; every other byte stays zero. For example,
  // sectors 1 and level3 2 give bytes 8-9 as 00 01 and bytes 14-15 as 02 00.
  QByteArray h(128, '\0');
  h.replace(0, 8, QByteArray("\x07TIFILES", 8));
  h[8] = char(sectors >> 8);
  h[9] = char(sectors & 0xFF);
  h[10] = char(flags);
  h[11] = char(recsPerSector);
  h[12] = char(eof);
  h[13] = char(recLen);
  h[14] = char(level3 & 0xFF);
  h[15] = char(level3 >> 8);
  // The name is copied as given, so each caller picks the padding: "NOTES     " fills all ten name
  // bytes, while "NOTES" leaves the five after it zero.
  h.replace(16, name.size(), name);
  return h;
}

// Sector data: `used` bytes padded with zeros to whole sectors.
QByteArray sectors(const QByteArray& used) {
  QByteArray s = used;
  // Pads to the next multiple of 256, and adds nothing when the size already is one: 11 bytes get
  // 245 zeros, 256 bytes get none. The outer % 256 turns the 256 that an exact multiple would give
  // into 0.
  s.append(QByteArray((256 - used.size() % 256) % 256, '\0'));
  return s;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  // A file that cannot be opened yields a marker, not an empty array, so a comparison with
  // expected bytes fails instead of matching an empty result.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class FormTiFilesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Answers the message-box stub hands out in order, one per box; once they run out, each box
  // answers Ok.
  QList<Box> boxes_;
  QList<QMessageBox::StandardButton> answers_;
  // When set, it decides the result of each modal dialog the window runs; when unset, every dialog
  // is rejected.
  std::function<int(QDialog*)> dialogAnswer_;
  // Counts the dialogs the window ran, so a test can prove that none opened or that exactly one
  // did.
  int dialogs_ = 0;

  // Writes a fixture into the temporary folder, replacing any earlier file of that name, and
  // returns the full path for the tree and the checks.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
  }

  void script(TFormTiFiles& form) {
    // Replaces both desktop hooks so nothing modal blocks the offscreen run: every box is recorded
    // and answered from answers_, and every dialog is counted and answered by dialogAnswer_.
    form.messageBox = [this](QWidget*, QMessageBox::Icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons) {
      boxes_.append({title, text});
      return answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    };
    form.execDialog = [this](QDialog* d) {
      ++dialogs_;
      return dialogAnswer_ ? dialogAnswer_(d) : int(QDialog::Rejected);
    };
  }

  // A file picked in the tree, the way a click does it.
  static void pick(TFormTiFiles& form, const QString& path) {
    // The model's index of an existing path; an invalid index means the folder model does not see
    // the file.
    const QModelIndex index = form.DirModel->index(path);
    QVERIFY(index.isValid());
    form.DirTreeView->setCurrentIndex(index);
    // Setting the current index does not run the click handler, so the slot is called directly,
    // the way a click would call it.
    form.DirTreeViewClick();
  }

  static QStringList memoLines(const TFormTiFiles& form) {
    // Splitting on '\n' turns an empty text into one empty entry, and a trailing newline into an
    // empty last entry.
    return form.MemoTiFile->toPlainText().split('\n');
  }

  static QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }

 private slots:
  // Runs before each test function. It clears what the stubs collected and the data-file code's
  // global state, so no test sees what another one left behind.
  void init() {
    boxes_.clear();
    answers_.clear();
    dialogAnswer_ = nullptr;
    dialogs_ = 0;
    utifilesedit::resetState();
  }

  // The window's fixed texts and defaults before any file is loaded: Variable, record length 80, a
  // type list that cannot be changed, and read-only sector, records-per-sector and EOF fields.
  void theWindowHasItsCaptionsAndLists() {
    TFormTiFiles form;
    QCOMPARE(form.windowTitle(), QString("TIFILES Editor"));
    QCOMPARE(items(form.cbTiFilesOrg), QStringList({"Fixed", "Variable"}));
    QCOMPARE(form.cbTiFilesOrg->currentText(), QString("Variable"));
    QCOMPARE(items(form.cbTiFileType), QStringList({"Display", "Internal"}));
    QVERIFY(!form.cbTiFileType->isEnabled());
    QCOMPARE(items(form.cbRecLen), QStringList({"32", "64", "80", "128"}));
    QVERIFY(form.cbRecLen->isEditable());
    QCOMPARE(form.cbRecLen->currentText(), QString("80"));
    QCOMPARE(form.cbRecLen->lineEdit()->maxLength(), 3);
    QCOMPARE(items(form.cbTiFilesV9T9), QStringList({"TIFILES", "V9T9"}));
    QCOMPARE(form.EdTiFileName->maxLength(), 10);
    QCOMPARE(form.EdTiFileName->toolTip(), QString("Internal Name"));
    QVERIFY(form.EdNumSec->isReadOnly() && form.EdRecSec->isReadOnly() && form.EdEOF->isReadOnly());
    QCOMPARE(form.MemoTiFile->lineWrapMode(), QPlainTextEdit::NoWrap);
    for (int i = 1; i <= 4; ++i) {
      auto* b = form.findChild<QPushButton*>(QString("bbDSK%1").arg(i));
      QVERIFY(b);
      QCOMPARE(b->property("Tag").toInt(), i);
      QCOMPARE(b->text(), QString("DSK%1").arg(i));
      QCOMPARE(b->toolTip(), QString("Right-Mousebutton to set text and path"));
    }
    QCOMPARE(form.findChild<QPushButton*>("bbSave")->text(), QString("Save"));
    QCOMPARE(form.findChild<QPushButton*>("bbNew")->text(), QString("New"));
    QCOMPARE(form.findChild<QPushButton*>("bbExit")->text(), QString("Exit"));
    // Typed names become upper case.
    form.EdTiFileName->setFocus();
    // Typed lower case comes out upper case: "notes" becomes "NOTES".
    QTest::keyClicks(form.EdTiFileName, "notes");
    QCOMPARE(form.EdTiFileName->text(), QString("NOTES"));
  }

  // A DISPLAY VARIABLE 80 file picked in the tree, one line edited, saved:
  // the new bytes on disk and the old file kept as ".bak".
  void editingAndSavingADv80File() {
    // The literals are split so each length byte stays its own escape: "\x0AFIRST" would read the
    // F as part of the hex escape. The records are 0x0A with the 10 bytes "FIRST LINE", then 0x06
    // with "SECOND", then 0xFF. The 0xFF sits at offset 1+10+1+6 = 18, the EOF byte, and flags
    // 0x80 show as Display and Variable.
    const QByteArray original =
        tifilesHeader(1, 0x80, 3, 18, 80, "NOTES", 2) + sectors(QByteArray("\x0A"
                                                                           "FIRST LINE"
                                                                           "\x06"
                                                                           "SECOND\xFF"));
    const QString path = write("NOTES", original);
    TFormTiFiles form;
    script(form);
    form.show();
    pick(form, path);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(form.EdTiFileName->text(), QString("NOTES"));
    QCOMPARE(form.cbRecLen->currentText(), QString("80"));
    QCOMPARE(form.EdNumSec->text(), QString("1"));
    QCOMPARE(form.EdRecSec->text(), QString("3"));
    QCOMPARE(form.EdEOF->text(), QString("18"));
    QCOMPARE(form.cbTiFilesOrg->currentText(), QString("Variable"));
    QCOMPARE(form.cbTiFileType->currentText(), QString("Display"));
    QVERIFY(!form.cbProtected->isChecked());
    QCOMPARE(form.cbTiFilesV9T9->currentText(), QString("TIFILES"));
    // The host path of the loaded file is shown next to its internal name.
    QCOMPARE(form.edTiFileNameWin->text(), path);
    QCOMPARE(memoLines(form), QStringList({"FIRST LINE", "SECOND"}));
    QVERIFY(!utifilesedit::DIRTY);

    // Typing at the end of the second line.
    form.MemoTiFile->setFocus();
    // Block 1 is the second line, "SECOND"; the cursor goes to its end before the typing.
    QTextCursor c(form.MemoTiFile->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock);
    form.MemoTiFile->setTextCursor(c);
    QTest::keyClicks(form.MemoTiFile, " EDITED");
    QVERIFY(utifilesedit::DIRTY);
    QTest::mouseClick(form.bbSave, Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QVERIFY(!utifilesedit::DIRTY);

    // "SECOND EDITED" has 13 bytes, so its length byte becomes 0x0D and the end mark moves to
    // 1+10+1+13 = 25, the new EOF byte. The sector count, flags, records per sector, record length
    // and level3 bytes stay as loaded.
    const QByteArray expected =
        tifilesHeader(1, 0x80, 3, 25, 80, "NOTES", 2) + sectors(QByteArray("\x0A"
                                                                           "FIRST LINE"
                                                                           "\x0D"
                                                                           "SECOND EDITED\xFF"));
    QCOMPARE(readAll(path), expected);
    // The first save keeps the bytes from before it under the same name plus ".bak".
    QCOMPARE(readAll(path + ".bak"), original);
    QCOMPARE(form.EdEOF->text(), QString("25"));
    QCOMPARE(form.EdNumSec->text(), QString("1"));

    // The empty last record of "HELLO" and an empty line; the older backup is replaced.
    form.MemoTiFile->setPlainText("HELLO\n");
    QTest::mouseClick(form.bbSave, Qt::LeftButton);
    QCOMPARE(readAll(path),
             tifilesHeader(1, 0x80, 3, 7, 80, "NOTES", 2) + sectors(QByteArray("\x05HELLO\x00\xFF", 8)));
    // The second save overwrites the ".bak" with the bytes of the first save, not with the
    // original.
    QCOMPARE(readAll(path + ".bak"), expected);
    QCOMPARE(form.EdEOF->text(), QString("7"));
    form.hide();
  }

  // Saving a file unedited gives it back byte for byte: a blank-padded name,
  // bytes after the end mark of the last sector. Records that are not text
  // (NUL, 0xA0, 0xFF) are shown in hex and read-only, and so are the record
  // length and organisation, which would cut or pad them.
  void unchangedFilesAreSavedByteForByte() {
    // Ten name bytes padded with blanks; the rename below must keep the blank padding.
    QByteArray name = "NOTES     ";
    // The 0x07 "GARBAGE" bytes after the 0xFF mark must still be there after a save without edits.
    QByteArray text = tifilesHeader(1, 0x80, 3, 12, 80, name) + sectors(QByteArray("\x0A"
                                                                                   "FIRST LINE"
                                                                                   "\xFF"
                                                                                   "\x07GARBAGE"));
    // One record of eight bytes (length byte 0x08) holding NUL, 0xA0 and 0xFF, which makes the
    // window show it in hex. The name is zero-padded, and the explicit length 10 keeps the bytes
    // after the first NUL.
    QByteArray binary = tifilesHeader(1, 0x80, 3, 11, 80, "MERGED") +
                        sectors(QByteArray("\x08\x00\x64\xA0\x20\xFF\xC8\x00\x00\xFF", 10));
    for (const QByteArray& original : {text, binary}) {
      // Both files go through the same steps; `hex` chooses what each one should show.
      const bool hex = original == binary;
      const QString path = write(hex ? "MERGED" : "NOTES", original);
      TFormTiFiles form;
      script(form);
      form.show();
      pick(form, path);
      QVERIFY(boxes_.isEmpty());
      QCOMPARE(form.LabelBinary->isVisible(), hex);
      QCOMPARE(form.MemoTiFile->isReadOnly(), hex);
      QCOMPARE(form.cbRecLen->isEnabled(), !hex);
      QCOMPARE(form.cbTiFilesOrg->isEnabled(), !hex);
      // The hex line shows the record's eight data bytes without its length byte.
      if (hex) QCOMPARE(memoLines(form), QStringList{"00 64 A0 20 FF C8 00 00"});
      QTest::mouseClick(form.bbSave, Qt::LeftButton);
      QVERIFY(boxes_.isEmpty());
      QCOMPARE(readAll(path), original);

      // A new name keeps the padding and the records keep their bytes.
      form.EdTiFileName->setText("OTHER");
      QTest::mouseClick(form.bbSave, Qt::LeftButton);
      const QByteArray saved = readAll(path);
      // Name bytes 16-25: the new name takes the padding the file already had, blanks for the text
      // file and zeros for the binary one.
      QCOMPARE(saved.mid(16, 10), hex ? QByteArray("OTHER\0\0\0\0\0", 10) : QByteArray("OTHER     "));
      // The first data bytes after the header are not touched by the rename.
      QCOMPARE(saved.mid(128, 10), original.mid(128, 10));
      // New leaves hex mode, so the record length and organisation can be changed again.
      QTest::mouseClick(form.bbNew, Qt::LeftButton);
      QVERIFY(form.cbRecLen->isEnabled() && form.cbTiFilesOrg->isEnabled());
      form.hide();
    }
  }

  // "New" starts an empty DISPLAY VARIABLE 80 file in the tree's folder.
  void newStartsADv80File() {
    TFormTiFiles form;
    script(form);
    form.show();
    // setTreePath succeeds for an existing folder and writes it into the path field.
    QVERIFY(form.setTreePath(dir_.path()));
    QCOMPARE(form.EdTreePath->text(), dir_.path());
    QTest::mouseClick(form.bbNew, Qt::LeftButton);
    QCOMPARE(form.cbRecLen->currentText(), QString("80"));
    QCOMPARE(form.cbTiFilesOrg->currentText(), QString("Variable"));
    // New names the file NEWFILE and puts it in the tree's folder.
    QCOMPARE(form.edTiFileNameWin->text(), dir_.filePath("NEWFILE"));
    QVERIFY(form.MemoTiFile->toPlainText().isEmpty() && !form.MemoTiFile->isReadOnly());
    form.MemoTiFile->setPlainText("HELLO\n");
    QTest::mouseClick(form.bbSave, Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    // The same bytes as the "HELLO\n" save above: sector count 1, flags 0x80, three records per
    // sector, EOF 7, length 80, with NEWFILE as the name.
    QCOMPARE(readAll(dir_.filePath("NEWFILE")),
             tifilesHeader(1, 0x80, 3, 7, 80, "NEWFILE") + sectors(QByteArray("\x05HELLO\x00\xFF", 8)));
    form.hide();
  }

  void pickingAnotherFileAsksAboutUnsavedChanges() {
    // Two one-record files, "AA" and "BB", so the text shows which one is loaded.
    const QByteArray a = tifilesHeader(1, 0x80, 3, 4, 80, "A") + sectors(QByteArray("\x02"
                                                                                    "AA\xFF"));
    const QByteArray b = tifilesHeader(1, 0x80, 3, 4, 80, "B") + sectors(QByteArray("\x02"
                                                                                    "BB\xFF"));
    const QString pa = write("A.DAT", a);
    const QString pb = write("B.DAT", b);
    TFormTiFiles form;
    script(form);
    form.show();
    pick(form, pa);
    // Unchanged: no question.
    pick(form, pb);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(memoLines(form), QStringList({"BB"}));

    // setPlainText marks the text as edited, just as typing does, so the next pick asks.
    form.MemoTiFile->setPlainText("BB CHANGED");
    // Discard: the question appears once, the file being left stays untouched with no backup, and
    // the picked file loads.
    answers_ << QMessageBox::Discard;
    pick(form, pa);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Confirmation"));
    // The question names the file being left, not the one picked.
    QCOMPARE(boxes_[0].text, "Save the changes to " + pb + "?");
    QCOMPARE(readAll(pb), b);
    QVERIFY(!QFile::exists(pb + ".bak"));
    QCOMPARE(memoLines(form), QStringList({"AA"}));
    QVERIFY(!utifilesedit::DIRTY);

    // Cancel stays with the changes, and the tree with the shown file.
    form.MemoTiFile->setPlainText("AA CHANGED");
    // Cancel: the pick is undone, the tree selects the shown file again, and neither the text nor
    // the file changes.
    answers_ << QMessageBox::Cancel;
    pick(form, pb);
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(memoLines(form), QStringList({"AA CHANGED"}));
    QCOMPARE(form.treePath(), pa);
    QCOMPARE(readAll(pa), a);

    // Save: the edit is written with a ".bak" of the old bytes before the picked file loads. "AA
    // CHANGED" has 10 bytes, so the end mark and the EOF are at 1+10 = 11.
    answers_ << QMessageBox::Save;
    pick(form, pb);
    QCOMPARE(boxes_.size(), 3);
    QCOMPARE(readAll(pa), tifilesHeader(1, 0x80, 3, 11, 80, "A") + sectors(QByteArray("\x0A"
                                                                                      "AA CHANGED\xFF")));
    QCOMPARE(readAll(pa + ".bak"), a);
    QCOMPARE(memoLines(form), QStringList({"BB"}));
    form.hide();
  }

  void changesThatCannotBeSavedStayInTheWindow() {
    const QString pa =
        write("KEEP.DAT", tifilesHeader(1, 0x80, 3, 4, 80, "K") + sectors(QByteArray("\x02"
                                                                                     "KK\xFF")));
    const QString pb =
        write("OTHER.DAT", tifilesHeader(1, 0x80, 3, 4, 80, "O") + sectors(QByteArray("\x02"
                                                                                      "OO\xFF")));
    TFormTiFiles form;
    script(form);
    form.show();
    pick(form, pa);
    form.MemoTiFile->setPlainText("KK CHANGED");
    // Record length 0 makes the save fail. The failure reaches the user as a second box, titled
    // "Error", after the "Confirmation".
    form.cbRecLen->setCurrentText("0");
    answers_ << QMessageBox::Save;
    pick(form, pb);
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(boxes_[1].title, QString("Error"));
    QCOMPARE(boxes_[1].text, QString("Division by zero"));
    // After the failed save the window stays with the edited text and its path, the edits flag
    // stays set, and no ".bak" exists because nothing was written.
    QCOMPARE(form.MemoTiFile->toPlainText(), QString("KK CHANGED"));
    QCOMPARE(form.edTiFileNameWin->text(), pa);
    QVERIFY(utifilesedit::DIRTY);
    QVERIFY(!QFile::exists(pa + ".bak"));
    form.hide();
  }

  void filesThatCannotBeShownAreReportedAndChangeNothing() {
    const QString good =
        write("GOOD", tifilesHeader(1, 0x80, 3, 4, 80, "GOOD") + sectors(QByteArray("\x02"
                                                                                    "OK\xFF")));
    // Flags 0x82 mark Internal, which loading refuses with the first message below.
    const QString internal = write("INT", tifilesHeader(1, 0x82, 3, 4, 80, "INT") + sectors("\x02XY\xFF"));
    // 100 bytes are fewer than a 128-byte header, so the format is reported as unknown.
    const QString shortFile = write("SHORT", QByteArray(100, 'x'));
    // 300 bytes are long enough for a header but hold neither known one; this message names the
    // path.
    const QString plain = write("PLAIN.TXT", QByteArray(300, 'x'));
    TFormTiFiles form;
    script(form);
    form.show();
    pick(form, good);
    const QList<QPair<QString, QString>> cases = {
        {internal, "Error: Internal format not supported yet."},
        {shortFile, "Error: Unknown file format."},
        {plain, "Error: " + plain + " has no TIFILES or V9T9 header."},
    };
    // Each failure gives exactly one "Error" box and leaves the good file's text, path and name in
    // place.
    for (const auto& [path, message] : cases) {
      boxes_.clear();
      pick(form, path);
      QCOMPARE(boxes_.size(), 1);
      QCOMPARE(boxes_[0].title, QString("Error"));
      QCOMPARE(boxes_[0].text, message);
      QCOMPARE(form.MemoTiFile->toPlainText(), QString("OK"));
      QCOMPARE(form.edTiFileNameWin->text(), good);
      QCOMPARE(form.EdTiFileName->text(), QString("GOOD"));
    }
    // Picking a folder loads nothing.
    boxes_.clear();
    // A folder in the tree is opened as a folder, not loaded: no box appears and the text keeps
    // "OK".
    pick(form, dir_.path());
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(form.MemoTiFile->toPlainText(), QString("OK"));
    form.hide();
  }

  void protectedMakesTheTextReadOnly() {
    // Flags 0x88 are 0x80 plus the bit the window shows as Protected.
    const QString path =
        write("LOCKED", tifilesHeader(1, 0x88, 3, 4, 80, "LOCKED") + sectors(QByteArray("\x02"
                                                                                        "LL\xFF")));
    TFormTiFiles form;
    script(form);
    form.show();
    QVERIFY(!form.MemoTiFile->isReadOnly());
    pick(form, path);
    QVERIFY(form.cbProtected->isChecked());
    QVERIFY(form.MemoTiFile->isReadOnly());
    form.MemoTiFile->setFocus();
    // Keys typed into the read-only text change nothing and do not set the edits flag.
    QTest::keyClicks(form.MemoTiFile, "typed");
    QCOMPARE(form.MemoTiFile->toPlainText(), QString("LL"));
    QVERIFY(!utifilesedit::DIRTY);
    // Unchecking the box turns editing back on through cbProtectedChange.
    form.cbProtected->setChecked(false);
    QVERIFY(!form.MemoTiFile->isReadOnly());
    // The flag is saved with the file.
    form.cbProtected->setChecked(true);
    QVERIFY(form.bbSaveClick());
    // Byte 10 of the saved header holds the flags; checking the box again writes 0x88 back.
    QCOMPARE(uint8_t(readAll(path).at(10)), uint8_t(0x88));
    form.hide();
  }

  // Builds a file in a window that has loaded nothing, by setting the fields and the path
  // directly.
  void displayFixedRecordsRoundTrip() {
    TFormTiFiles form;
    script(form);
    const QString path = dir_.filePath("FIX128");
    form.cbTiFilesOrg->setCurrentText("Fixed");
    form.cbRecLen->setCurrentText("128");
    form.EdTiFileName->setText("FIX128");
    form.edTiFileNameWin->setText(path);
    form.MemoTiFile->setPlainText("ONE\nTWO");
    QVERIFY(form.bbSaveClick());
    const QByteArray bytes = readAll(path);
    // Two 128-byte records fit in one 256-byte sector, so the file is the header plus one sector.
    QCOMPARE(bytes.size(), 128 + 256);
    // Fixed Display is written as flags 0x00, records per sector 256/128 = 2, and EOF 0.
    QCOMPARE(bytes.left(128), tifilesHeader(1, 0x00, 2, 0, 128, "FIX128"));
    // Each fixed record is padded to its length with blanks and has no length byte.
    QCOMPARE(bytes.mid(128),
             QByteArray("ONE").leftJustified(128, ' ') + QByteArray("TWO").leftJustified(128, ' '));
    QCOMPARE(form.EdNumSec->text(), QString("1"));
    QCOMPARE(form.EdRecSec->text(), QString("2"));
    QVERIFY(form.openFile(path));
    // Loaded back, the padding shows as trailing blanks on each line.
    QCOMPARE(memoLines(form),
             QStringList({QString("ONE").leftJustified(128, ' '), QString("TWO").leftJustified(128, ' ')}));

    // Slots after the last record come back as zero bytes and are written
    // back as they were.
    const QString df80 = write(
        "DF80", tifilesHeader(1, 0x00, 3, 0, 80, "DF80") + sectors(QByteArray("A").leftJustified(80, ' ')));
    // One 80-byte record in a sector with room for 256/80 = 3 (240 bytes, 16 left over); the rest
    // of the sector is zeros.
    const QByteArray before = readAll(df80);
    QVERIFY(form.openFile(df80));
    // All three slots of the sector come back as lines: the used one and two of NULs.
    QCOMPARE(memoLines(form).size(), 3);
    QCOMPARE(memoLines(form)[2], QString(80, QChar(0)));
    QVERIFY(form.bbSaveClick());
    // An unchanged save writes the zero slots back, so the bytes match the file as it was.
    QCOMPARE(readAll(df80), before);
  }

  void v9t9FilesLoadAndSaveInEitherLayout() {
    // A V9T9 header as the checks below read it: the name from byte 0, flags at 12, records per
    // sector at 13, the sector count in 14-15 high byte first, EOF at 16, and record length at 17.
    QByteArray v9(128, '\0');
    v9.replace(0, 4, "V9DV");
    v9[12] = char(0x80);
    v9[13] = 3;
    v9[15] = 1;   // one sector
    v9[16] = 4;   // EOF offset
    v9[17] = 80;  // record length
    const QString path = write("V9DV", v9 + sectors(QByteArray("\x02"
                                                               "V9\xFF")));
    TFormTiFiles form;
    script(form);
    QVERIFY(form.openFile(path));
    // The layout choice follows the header the file was loaded with.
    QCOMPARE(form.cbTiFilesV9T9->currentText(), QString("V9T9"));
    QCOMPARE(form.EdTiFileName->text(), QString("V9DV"));
    QCOMPARE(memoLines(form), QStringList({"V9"}));
    form.MemoTiFile->setPlainText("V9T9");
    QVERIFY(form.bbSaveClick());
    const QByteArray saved = readAll(path);
    QCOMPARE(saved.left(4), QByteArray("V9DV"));
    // "V9T9" is saved as 0x04, four bytes, then the end mark at offset 5, so byte 16 becomes 0x05;
    // 0x50 is the record length 80.
    QCOMPARE(saved.mid(12, 6), QByteArray("\x80\x03\x00\x01\x05\x50", 6));
    // The 0x00 after the end mark is sector padding.
    QCOMPARE(saved.mid(128, 7), QByteArray("\x04V9T9\xFF\x00", 7));
    // Switching the layout and saving writes the same fields as a TIFILES header, and a reload
    // detects that header.
    form.cbTiFilesV9T9->setCurrentText("TIFILES");
    QVERIFY(form.bbSaveClick());
    QCOMPARE(readAll(path).left(128), tifilesHeader(1, 0x80, 3, 5, 80, "V9DV"));
    QVERIFY(form.openFile(path));
    QCOMPARE(form.cbTiFilesV9T9->currentText(), QString("TIFILES"));
  }

  void diskShortcutsAreSetAndFollowed() {
    // The window is given this dialog, so the test can recognise it when execDialog receives it.
    TFormDSKx dskx;
    TFormTiFiles form(nullptr, &dskx);
    script(form);
    QCOMPARE(form.FormDSKx, &dskx);
    const QString disk = QDir(dir_.path()).filePath("disk2");
    QVERIFY(QDir().mkpath(disk));
    TFormTiFiles::Shortcuts in;
    in[0] = {"WORK", dir_.path().toStdString()};
    in[1] = {"DSK2", ""};
    in[2] = {"DSK3", ""};
    in[3] = {"DSK4", ""};
    form.setShortcuts(in);
    form.show();
    QCOMPARE(form.bbDSK[0]->text(), QString("WORK"));

    // A shortcut without a path asks for one.
    dialogAnswer_ = [&](QDialog* d) {
      auto* dialog = qobject_cast<TFormDSKx*>(d);
      if (!dialog) return int(QDialog::Rejected);
      if (dialog->windowTitle() != "Set Shortcut" || dialog->edLabel->text() != "DSK2" ||
          !dialog->edDir->text().isEmpty())
        return int(QDialog::Rejected);
      dialog->edLabel->setText("GAMES");
      dialog->edDir->setText(disk);
      return int(QDialog::Accepted);
    };
    // A left click on a shortcut without a path opens the dialog instead of going to a folder.
    QTest::mouseClick(form.bbDSK[1], Qt::LeftButton);
    QCOMPARE(dialogs_, 1);
    QCOMPARE(form.bbDSK[1]->text(), QString("GAMES"));
    QCOMPARE(QString::fromStdString(form.shortcuts()[1].Path), disk);
    QCOMPARE(QString::fromStdString(form.shortcuts()[1].Label), QString("GAMES"));

    // With a path the click goes there.
    QTest::mouseClick(form.bbDSK[1], Qt::LeftButton);
    // The shortcut now has a path, so the click goes to it and no second dialog opens.
    QCOMPARE(dialogs_, 1);
    QCOMPARE(form.treePath(), disk);
    QTest::mouseClick(form.bbDSK[0], Qt::LeftButton);
    QCOMPARE(form.treePath(), dir_.path());

    // The right button opens the dialog filled with the shortcut; Cancel keeps it.
    dialogAnswer_ = [&](QDialog* d) {
      auto* dialog = qobject_cast<TFormDSKx*>(d);
      if (dialog->edLabel->text() != "WORK" || dialog->edDir->text() != dir_.path())
        return int(QDialog::Accepted);
      dialog->edLabel->setText("NEVER");
      return int(QDialog::Rejected);
    };
    // The right button opens the dialog even though this shortcut has a path.
    QTest::mouseClick(form.bbDSK[0], Qt::RightButton);
    QCOMPARE(dialogs_, 2);
    QCOMPARE(form.bbDSK[0]->text(), QString("WORK"));
    QCOMPARE(form.shortcuts()[0].Label, std::string("WORK"));

    // A shortcut whose folder is gone says so.
    QVERIFY(QDir(disk).removeRecursively());
    QTest::mouseClick(form.bbDSK[1], Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Error"));
    QCOMPARE(form.treePath(), dir_.path());
    form.hide();
  }

  void theShortcutDialogCutsItsFields() {
    TFormDSKx dskx;
    QCOMPARE(dskx.windowTitle(), QString("Set Shortcut"));
    QCOMPARE(dskx.bbOK->text(), QString("&Ok"));
    QVERIFY(dskx.bbOK->isDefault());
    QCOMPARE(dskx.bbCancel->text(), QString("Cancel"));
    QCOMPARE(dskx.edLabel->toolTip(), QString("DSKx"));
    dskx.setShortcut({"A", "/x"});
    dskx.edLabel->setFocus();
    dskx.edLabel->selectAll();
    // Fourteen letters are typed and ten are kept: the label field cuts at ten.
    QTest::keyClicks(dskx.edLabel, "ABCDEFGHIJKLMN");
    QCOMPARE(dskx.shortcut().Label, std::string("ABCDEFGHIJ"));
    // The stub answers only for the expected title and start folder, so the Path check below also
    // proves that the browse button passes the current folder "/x".
    dskx.chooseDirectory = [](QWidget*, const QString& title, const QString& start) {
      return title == "Directory" && start == "/x" ? QString("/chosen") : QString();
    };
    QTest::mouseClick(dskx.edDirBrowse, Qt::LeftButton);
    QCOMPARE(dskx.shortcut().Path, std::string("/chosen"));
    // Cancelling the chooser keeps the folder.
    dskx.chooseDirectory = [](QWidget*, const QString&, const QString&) { return QString(); };
    QTest::mouseClick(dskx.edDirBrowse, Qt::LeftButton);
    QCOMPARE(dskx.edDir->text(), QString("/chosen"));
  }

  void showingTheWindowAppliesTheFontSizeAndClearsTheChangedFlag() {
    TFormTiFiles form;
    // Set before show, because the size is applied when the window is shown.
    form.setMemoFontSize(17);
    // Set by hand to show that showing the window clears it.
    utifilesedit::DIRTY = true;
    form.show();
    QCOMPARE(form.MemoTiFile->font().pointSize(), 17);
    QVERIFY(!utifilesedit::DIRTY);
    form.hide();
  }

  // Exit, Escape and the window's close button ask the main editor's
  // question; the caption marks unsaved edits. Discard leaves the file as
  // it was, and the window shows it so; Cancel keeps the window and the edit.
  void leavingTheWindowAsksAboutUnsavedEdits() {
    const QByteArray original = tifilesHeader(1, 0x80, 3, 4, 80, "N") + sectors(QByteArray("\x02"
                                                                                         "NN\xFF"));
    const QString path = write("LEAVE.DAT", original);
    // Each way of leaving runs the whole Cancel, Discard and Save sequence on a fresh window.
    struct Way {
      const char* name;
      std::function<void(TFormTiFiles&)> leave;
    };
    const Way ways[] = {
        {"Exit", [](TFormTiFiles& f) { QTest::mouseClick(f.bbExit, Qt::LeftButton); }},
        {"Escape", [](TFormTiFiles& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"close button", [](TFormTiFiles& f) { f.close(); }},
    };
    for (const Way& way : ways) {
      boxes_.clear();
      TFormTiFiles form;
      script(form);
      form.show();
      pick(form, path);
      // The caption names the loaded file; an edit adds "*".
      QCOMPARE(form.windowTitle(), "TIFILES Editor - " + path);
      QTextCursor c(form.MemoTiFile->document()->lastBlock());
      c.movePosition(QTextCursor::EndOfBlock);
      form.MemoTiFile->setTextCursor(c);
      // Typing " MORE" at the end of the only line gives "NN MORE".
      QTest::keyClicks(form.MemoTiFile, " MORE");
      QCOMPARE(form.windowTitle(), "TIFILES Editor - " + path + "*");

      answers_ << QMessageBox::Cancel;
      // Cancel keeps the window open and the edit in the text; the box asks about the shown path.
      way.leave(form);
      QVERIFY2(form.isVisible(), way.name);
      QCOMPARE(boxes_.size(), 1);
      QCOMPARE(boxes_[0].title, QString("Confirmation"));
      QCOMPARE(boxes_[0].text, "Save the changes to " + path + "?");
      QCOMPARE(memoLines(form), QStringList({"NN MORE"}));

      answers_ << QMessageBox::Discard;
      // Discard closes the window and puts back the loaded text and caption; the file on disk is
      // untouched.
      way.leave(form);
      QVERIFY2(!form.isVisible(), way.name);
      QCOMPARE(readAll(path), original);
      QVERIFY(!form.hasUnsavedEdits());
      QCOMPARE(memoLines(form), QStringList({"NN"}));
      QCOMPARE(form.windowTitle(), "TIFILES Editor - " + path);

      // Save writes the edit and closes.
      form.show();
      // The window is shown again and gets a new edit, then Save writes "SAVED" (0x05, five bytes,
      // end mark at 6) and closes the window.
      form.MemoTiFile->setPlainText("SAVED");
      answers_ << QMessageBox::Save;
      way.leave(form);
      QVERIFY2(!form.isVisible(), way.name);
      QCOMPARE(readAll(path).mid(128, 7), QByteArray("\x05SAVED\xFF"));
      QVERIFY(!form.hasUnsavedEdits());
      // Restores the original bytes so the next way starts from the same file.
      write("LEAVE.DAT", original);
    }

    // A changed header field is an edit too; New asks like the rest.
    boxes_.clear();
    TFormTiFiles form;
    script(form);
    form.show();
    pick(form, path);
    form.EdTiFileName->setFocus();
    // Typing "X" after "N" gives "NX": an edit to a header field counts as unsaved, like an edit
    // to a record.
    QTest::keyClicks(form.EdTiFileName, "X");
    QVERIFY(form.hasUnsavedEdits());
    answers_ << QMessageBox::Cancel;
    // New asks as well: Cancel keeps the file and the typed name.
    QTest::mouseClick(form.bbNew, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(form.edTiFileNameWin->text(), path);
    QCOMPARE(form.EdTiFileName->text(), QString("NX"));
    answers_ << QMessageBox::Discard;
    // Discard then starts the NEWFILE file and leaves the old file's bytes alone.
    QTest::mouseClick(form.bbNew, Qt::LeftButton);
    QCOMPARE(form.EdTiFileName->text(), QString("NEWFILE"));
    QCOMPARE(readAll(path), original);
    form.hide();
  }

  // Enter in the path field opens what it names: a folder in the tree, a
  // file in the editor; never the first disk button's Set Shortcut dialog.
  void thePathFieldOpensFoldersAndFiles() {
    // Two nested folders, so the tree has to expand to show the target.
    QDir(dir_.path()).mkpath("deep/er");
    const QString folder = dir_.filePath("deep/er");
    const QString file = QDir(folder).filePath("PATH.DAT");
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(tifilesHeader(1, 0x80, 3, 4, 80, "P") + sectors(QByteArray("\x02"
                                                                         "PP\xFF")));
    }
    TFormTiFiles form;
    script(form);
    form.show();
    QVERIFY(form.bbOpenPath->isVisible());
    // No button is auto-default, so Return in the path field cannot press a disk button and open
    // the Set Shortcut dialog.
    for (QPushButton* button : form.findChildren<QPushButton*>()) QVERIFY(!button->autoDefault());

    form.EdTreePath->setFocus();
    form.EdTreePath->setText(folder);
    // Return in the path field opens the folder: no dialog and no box appear, and both the tree
    // and lastFolder follow it. Listing is asynchronous, so the scroll is checked by polling.
    QTest::keyClick(form.EdTreePath, Qt::Key_Return);
    QCOMPARE(dialogs_, 0);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(form.treePath(), folder);
    QCOMPARE(form.lastFolder(), folder);
    // The tree shows the folder once it is listed.
    QTRY_VERIFY(form.DirTreeView->viewport()->rect().intersects(
        form.DirTreeView->visualRect(form.DirModel->index(folder))));

    form.EdTreePath->setText(file);
    // A file path opens the file in the editor instead.
    QTest::keyClick(form.EdTreePath, Qt::Key_Return);
    QCOMPARE(dialogs_, 0);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(form.edTiFileNameWin->text(), file);
    QCOMPARE(memoLines(form), QStringList({"PP"}));

    form.EdTreePath->setText(dir_.filePath("nothing/here"));
    // The button does what Return does. A path that is neither a folder nor a file gives one
    // "Error" box naming it, and the shown file stays.
    QTest::mouseClick(form.bbOpenPath, Qt::LeftButton);
    QCOMPARE(dialogs_, 0);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, "Error: " + dir_.filePath("nothing/here") + " is neither a folder nor a file.");
    QCOMPARE(memoLines(form), QStringList({"PP"}));
    form.hide();
  }

  void screenshot() {
    // Runs only when the screenshot folder variable is set; otherwise the test is skipped.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (shots.isEmpty()) QSKIP("VELMORA_SCREENSHOT_DIR not set");
    QTemporaryDir scratch;
    const QString disk = QDir(scratch.path()).filePath("DSK1");
    // The two subfolders plus the two files written below make the four rows waited for later.
    QVERIFY(QDir().mkpath(disk + "/GAMES") && QDir().mkpath(disk + "/TOOLS"));
    auto put = [&](const QString& name, const QByteArray& bytes) {
      QFile f(QDir(disk).filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    // One fixed 32-byte record, in a file that declares 256/32 = 8 records per sector.
    put("SCORES",
        tifilesHeader(1, 0x00, 8, 0, 32, "SCORES") + sectors(QByteArray("ANNA 1200").leftJustified(32, ' ')));
    // Variable records with length bytes 0x16 (22), 0x00 for an empty record, 0x1C (28) and 0x0E
    // (14).
    put("README",
        tifilesHeader(1, 0x80, 3, 68, 80, "README") + sectors(QByteArray("\x16"
                                                                         "VELMORA DEMO DATA FILE"
                                                                         "\x00"
                                                                         "\x1C"
                                                                         "DISPLAY VARIABLE 80 RECORDS:"
                                                                         "\x0E"
                                                                         "  ONE PER LINE\xFF",
                                                                         68)));
    TFormTiFiles form;
    script(form);
    TFormTiFiles::Shortcuts in;
    in[0] = {"WORK", disk.toStdString()};
    in[1] = {"GAMES", (disk + "/GAMES").toStdString()};
    in[2] = {"DSK3", ""};
    in[3] = {"DSK4", ""};
    form.setShortcuts(in);
    form.resize(900, 480);
    form.show();
    // Only the disk folder in the picture.
    form.DirTreeView->setRootIndex(form.DirModel->index(scratch.path()));
    form.setTreePath(disk);
    // The folder model lists asynchronously; waiting for its four rows makes the picture complete.
    QTRY_COMPARE(form.DirModel->rowCount(form.DirModel->index(disk)), 4);
    pick(form, QDir(disk).filePath("README"));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A short wait lets the last paints finish before the grab.
    QTest::qWait(100);
    QVERIFY(form.grab().save(shots + "/tifiles.png"));
    form.hide();
  }
};

// QTEST_MAIN supplies main() with a QApplication; the moc file is included because the test class
// is declared in this .cpp.
QTEST_MAIN(FormTiFilesTest)
#include "formtifiles_test.moc"
