// The Project tab's disk image field, offscreen in the real window: read
// from the project file, used by Build Project, written back by Save, left
// out of the file when empty, and emptied for a new text.
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "disk/diskfile.h"
#include "shell/window/udialogs.h"
#include "shell/window/uforms.h"
#include "shell/window/umain.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/window_testing.h"

using namespace windowtesting;

class ProjectDiskTest : public QObject {
  Q_OBJECT

  CaseScope scope_;

 private slots:
  void init() { scope_.begin(); }
  void cleanup() { scope_.end(); }

  void theDiskImageFieldRoundTripsThroughTheProjectFile() {
    const QString demo = copyDemo(scope_.path());
    const QString project = demo.chopped(4) + ".xbp";
    const QString image = QFileInfo(demo).absolutePath() + "/emulator disk.dsk";  // in the project's folder
    writeText(project, "[Files]\nDisk=" + image + "\n");
    startWindow(scope_.path() + "/velmora.ini", {demo});
    QLineEdit* field = Form1->ProjectTab->EdFileDisk;
    QCOMPARE(field->objectName(), QString("EdFileDisk"));
    QCOMPARE(field->text(), image);
    QCOMPARE(Form1->ProjectTab->projectFromFields().FileDisk, image.toStdString());

    // The build puts the program on the image named in the field.
    Form1->MenuBuild->trigger();
    std::string why;
    const std::optional<disk::DiskImage> disk = disk::loadImage(image.toStdString(), &why);
    QVERIFY2(disk, qPrintable(Form1->Log->toPlainText()));
    QVERIFY(!disk->files().empty());
    QVERIFY2(Form1->Log->toPlainText().contains("Disk image " + image),
             qPrintable(Form1->Log->toPlainText()));

    // Another image typed in is saved with the project; blanks around it go.
    const QString other = scope_.path() + "/other.dsk";
    field->setText("  " + other + " ");
    Form1->MenuSave->trigger();
    QVERIFY2(readText(project).contains("Disk=" + other + "\n"), qPrintable(readText(project)));
    // An empty field leaves the key out.
    field->clear();
    Form1->MenuSave->trigger();
    QVERIFY2(!readText(project).contains("Disk="), qPrintable(readText(project)));

    // A new text starts without one.
    field->setText(other);
    Form1->ProjectTab->clearForNewText();
    QCOMPARE(field->text(), QString());
  }
};

QTEST_MAIN(ProjectDiskTest)
#include "projectdisk_test.moc"
