// Files are written only when the user saves or builds, or when what they
// hold changed: opening and quitting leave unchanged projects alone (even
// in a folder nobody may write), the TIFILES editor's edits are asked about
// when the main window quits, the export commands say what they wrote, and
// a failed save tells the system's reason.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "shell/window/uforms.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/ustatuspanels.h"
#include "shell/window/window_testing.h"
#include "tifiles/formtifiles.h"

using namespace windowtesting;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Every file of a folder with its bytes and time stamp.
struct FileState {
  QByteArray bytes;
  QDateTime modified;
  bool operator==(const FileState&) const = default;
};
QMap<QString, FileState> folderState(const QString& folder) {
  QMap<QString, FileState> state;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
    state[info.fileName()] = {readBytes(info.filePath()), info.lastModified()};
  return state;
}

// Dates every file of the folder back, so that a rewrite with the same
// bytes shows in the time stamp.
void backdate(const QString& folder) {
  const QDateTime past(QDate(2001, 2, 3), QTime(4, 5, 6));
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
    QFile f(info.filePath());
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(past, QFileDevice::FileModificationTime));
  }
}

// A folder in which no file can be made: without write permission, or
// for root (who writes anyway) with the file system's immutable flag.
class LockedFolder {
 public:
  explicit LockedFolder(const QString& folder) : folder_(folder) {
    if (::geteuid() != 0) {
      locked_ = ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
      return;
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      locked_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
  }
  ~LockedFolder() {
    if (!locked_) return;
    if (::geteuid() != 0) {
      ::chmod(QFile::encodeName(folder_).constData(), 0755);
      return;
    }
    const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  }
  bool locked() const { return locked_; }
  // What the system says to a new file in the folder.
  QString reason() const {
    const QByteArray probe = QFile::encodeName(folder_ + "/probe");
    const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.constData());
      return QString();
    }
    return QString::fromLocal8Bit(std::strerror(errno));
  }

 private:
  QString folder_;
  bool locked_ = false;
};

// A DISPLAY VARIABLE 80 file of one record.
QByteArray dv80(const QByteArray& record) {
  QByteArray h(128, '\0');
  h.replace(0, 8, QByteArray("\x07TIFILES", 8));
  h[9] = 1;
  h[10] = char(0x80);
  h[11] = 3;
  h[12] = char(record.size() + 2);
  h[13] = 80;
  h.replace(16, 4, "DATA");
  QByteArray data = char(record.size()) + record + char(0xFF);
  data.append(QByteArray(256 - data.size(), '\0'));
  return h + data;
}

}  // namespace

class UnwantedWritesTest : public QObject {
  Q_OBJECT

  CaseScope scope_{false};  // the tests close the window themselves

  void start() { startWindow(scope_.settingsFile()); }
  void restart() {
    if (Form1) destroyForms();
    start();
  }
  QString path(const QString& name) const { return scope_.path() + "/" + name; }
  static QString folderOf(const QString& file) { return QFileInfo(file).absolutePath(); }
  void openWithMenu(const QString& file) {
    udialogs::queueFileName(file);
    Form1->MenuOpen->trigger();
    QCOMPARE(Form1->SXBFILE, file);
  }

 private slots:
  void init() { scope_.begin(); }
  void cleanup() { scope_.end(); }

  void openingAndQuittingLeaveUnchangedProjectsAlone() {
    // A source without a project: quitting creates nothing beside it.
    QDir().mkpath(path("lat"));
    writeBytes(path("lat/lat.sxb"), "PRINT 1\n");
    start();
    QVERIFY(Form1->LOADFILE(path("lat/lat.sxb")));
    QVERIFY(Form1->close());
    QCOMPARE(QDir(path("lat")).entryList(QDir::Files | QDir::Hidden), QStringList{"lat.sxb"});
    QCOMPARE(messages(), QStringList());

    // A built project, then another opened: not one byte or time stamp of
    // the first changes; then quitting leaves the second as it came.
    const QString one = copyDemo(path("one"));
    const QString two = copyDemo(path("two"));
    restart();
    QVERIFY(Form1->LOADFILE(one));
    Form1->MenuBuild->trigger();
    QCOMPARE(Form1->Log->toPlainText().contains("Errors:   0"), true);
    QVERIFY(QFile::exists(folderOf(one) + "/demo.xbp") && QFile::exists(folderOf(one) + "/demo.xb"));
    backdate(folderOf(one));
    const QMap<QString, FileState> before = folderState(folderOf(one));
    const QMap<QString, FileState> twoBefore = folderState(folderOf(two));
    openWithMenu(two);
    QCOMPARE(folderState(folderOf(one)), before);
    QVERIFY(Form1->close());
    QCOMPARE(folderState(folderOf(two)), twoBefore);
    QCOMPARE(messages(), QStringList());

    // A changed setting is a change: it is kept as before.
    restart();
    QVERIFY(Form1->LOADFILE(two));
    Form1->ProjectTab->MaskEdit1->setText("200");
    openWithMenu(one);
    QVERIFY(readText(folderOf(two) + "/demo.xbp").contains("LineStart=200"));
    QCOMPARE(folderState(folderOf(one)), before);
  }

  // The installed example opened where it lies: no edit, no write, and the
  // first quit goes through. A save there fails with the system's reason.
  void aFolderNobodyMayWriteQuitsAtOnce() {
    const QString demo = copyDemo(path("ro"));
    LockedFolder lock(folderOf(demo));
    if (!lock.locked()) QSKIP("this file system cannot lock a folder");
    const QString reason = lock.reason();
    QVERIFY(!reason.isEmpty());
    start();
    QVERIFY(Form1->LOADFILE(demo));
    QVERIFY(Form1->close());
    QCOMPARE(messages(), QStringList());

    restart();
    QVERIFY(Form1->LOADFILE(demo));
    Form1->SynEdit1->append("PRINT 2");
    udialogs::clearShown();
    Form1->MenuSave->trigger();
    QCOMPARE(messages().size(), 1);
    QVERIFY(messages().first().startsWith("Error|Unable to create file " + demo + ": "));
    QVERIFY2(messages().first().contains(reason), qPrintable(messages().first()));
    udialogs::queueButton(QMessageBox::Discard);
    QVERIFY(Form1->close());
  }

  // Quitting while the TIFILES editor holds edits asks the same question.
  void quittingAsksAboutTheTifilesEditorsEdits() {
    const QByteArray original = dv80("FIRST");
    const QString data = path("DATA");
    writeBytes(data, original);
    start();
    QVERIFY(formTiFiles()->openFile(data));
    formTiFiles()->MemoTiFile->setPlainText("FIRST EDITED");
    QVERIFY(formTiFiles()->hasUnsavedEdits());

    udialogs::queueButton(QMessageBox::Cancel);
    QVERIFY(!Form1->close());
    QCOMPARE(messages(), QStringList{"Confirmation|Save the changes to " + data + "?"});
    QCOMPARE(formTiFiles()->MemoTiFile->toPlainText(), QString("FIRST EDITED"));

    udialogs::queueButton(QMessageBox::Save);
    QVERIFY(Form1->close());
    QCOMPARE(readBytes(data).mid(128, 14), QByteArray("\x0C" "FIRST EDITED\xFF"));
  }

  // SXB to XB, Tokenize and TIdBit say what they wrote; TIdBit asks before
  // it replaces the XB text that a translation of the structured source wrote.
  void exportsSayWhatTheyWrote() {
    const QString demo = copyDemo(path("exp"));
    const QString base = demo.chopped(4);
    start();
    QVERIFY(Form1->LOADFILE(demo));
    Form1->MenuSXBtoXB->trigger();
    QCOMPARE(Form1->Status->message(), "SXB to XB: wrote " + base + ".xb");
    Form1->MenuTokenize->trigger();
    QCOMPARE(Form1->Status->message(), "Tokenize: wrote " + base + ", " + base + "-M");
    QVERIFY(QFile::exists(base) && QFile::exists(base + "-M"));

    const QByteArray translated = readBytes(base + ".xb");
    udialogs::clearShown();
    udialogs::queueButton(QMessageBox::No);  // "Cancel"
    Form1->MenuTIdBit->trigger();
    QCOMPARE(messages(), QStringList{"TIdBit|TIdBit writes " + base +
                                     ".xb, which holds the XB text of an earlier build. Do you want to "
                                     "replace it?"});
    QCOMPARE(readBytes(base + ".xb"), translated);

    udialogs::queueButton(QMessageBox::Yes);  // "Replace"
    Form1->MenuTIdBit->trigger();
    QVERIFY2(Form1->Status->message().startsWith("TIdBit"), qPrintable(Form1->Status->message()));
    QVERIFY(readBytes(base + ".xb") != translated);
    // Its own output is replaced again without a question.
    udialogs::clearShown();
    Form1->MenuTIdBit->trigger();
    QCOMPARE(messages(), QStringList());
  }
};

int main(int argc, char** argv) {
  TVelmoraApplication app(argc, argv);
  UnwantedWritesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "unwantedwrites_test.moc"
