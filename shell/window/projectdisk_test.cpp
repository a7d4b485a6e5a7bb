// The Project tab's disk image and assembly fields, offscreen in the real
// window: read from the project file, used by Build Project, written back by
// Save, left out of the file when empty, and emptied for a new text.
#include <QComboBox>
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

  // The assembly source and its form: read from the project, saved back,
  // both keys left out when the field is emptied, cleared for a new text.
  void theAssemblyFieldsRoundTripThroughTheProjectFile() {
    const QString demo = copyDemo(scope_.path());
    const QString project = demo.chopped(4) + ".xbp";
    const QString source = scope_.path() + "/code.a99";
    writeText(project, "[Files]\nAssembly=" + source + "\n[Build]\nAssemblyForm=XB\n");
    startWindow(scope_.path() + "/velmora.ini", {demo});
    TProjectTab* tab = Form1->ProjectTab;
    QCOMPARE(tab->EdFileAsm->objectName(), QString("EdFileAsm"));
    QCOMPARE(tab->EdFileAsm->text(), source);
    QCOMPARE(tab->cbAsmForm->currentText(), QString("xb"));
    QCOMPARE(tab->projectFromFields().FileAssembly, source.toStdString());
    QCOMPARE(tab->projectFromFields().AssemblyForm, std::string("xb"));

    tab->cbAsmForm->setCurrentIndex(tab->cbAsmForm->findText("cart"));
    Form1->MenuSave->trigger();
    QVERIFY2(readText(project).contains("AssemblyForm=cart\n"), qPrintable(readText(project)));
    tab->EdFileAsm->clear();
    Form1->MenuSave->trigger();
    QVERIFY2(!readText(project).contains("Assembly"), qPrintable(readText(project)));

    tab->EdFileAsm->setText(source);
    tab->clearForNewText();
    QCOMPARE(tab->EdFileAsm->text(), QString());
    QCOMPARE(tab->cbAsmForm->currentText(), QString("image"));
  }
};

QTEST_MAIN(ProjectDiskTest)
#include "projectdisk_test.moc"
