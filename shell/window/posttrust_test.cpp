// A project's own post-processing command runs only after the user allowed
// it once for that project; a command typed in this session runs unasked.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/window/udialogs.h"
#include "shell/window/uforms.h"
#include "shell/window/umain.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/window_testing.h"

using namespace windowtesting;

class PostTrustTest : public QObject {
  Q_OBJECT

  CaseScope scope_;
  QString settings_;

  // The demo with a project file that names a command touching `mark`.
  QString demoWithCommand(const QString& mark) {
    QString demo = copyDemo(scope_.path());
    writeText(demo.chopped(4) + ".xbp", "[PostProc]\nCommand=touch \"" + mark + "\"\nActive=1\n");
    writeText(demo.chopped(4) + ".vxr", "");
    return demo;
  }
  int questions() const { return messages().filter("Confirmation|").size(); }
  void build() {
    udialogs::clearShown();
    Form1->MenuBuild->trigger();
  }

 private slots:
  void init() {
    scope_.begin();
    settings_ = scope_.path() + "/velmora.ini";
  }
  void cleanup() { scope_.end(); }

  void skippedCommandIsRememberedAndNotRun() {
    const QString mark = scope_.path() + "/ran mark";
    const QString demo = demoWithCommand(mark);
    startWindow(settings_, {demo});
    QCOMPARE(Form1->SXBFILE, demo);
    build();  // the scripted box takes its default: Skip
    QVERIFY2(questions() == 1, qPrintable(Form1->Log->toPlainText()));
    QVERIFY(messages().filter("Confirmation|").first().contains("touch \"" + mark + "\""));
    QVERIFY(!QFile::exists(mark));
    QVERIFY(Form1->Log->toPlainText().contains("Post Processing command skipped"));
    build();
    QCOMPARE(questions(), 0);
    QVERIFY(!QFile::exists(mark));
  }

  void allowedCommandRunsWithoutAskingAgainAfterARestart() {
    const QString mark = scope_.path() + "/ran";
    const QString demo = demoWithCommand(mark);
    startWindow(settings_, {demo});
    udialogs::clearShown();
    udialogs::queueButton(QMessageBox::Yes);  // "Run"
    Form1->MenuBuild->trigger();
    QVERIFY(QFile::exists(mark));
    QFile::remove(mark);
    Form1->close();
    destroyForms();

    startWindow(settings_, {demo});
    build();
    QCOMPARE(questions(), 0);
    QVERIFY(QFile::exists(mark));
  }

  void commandTypedInTheProjectTabRunsUnasked() {
    const QString demo = demoWithCommand(scope_.path() + "/from-file");
    const QString mark = scope_.path() + "/typed";
    startWindow(settings_, {demo});
    Form1->ProjectTab->EdCommand->setText("touch " + mark);
    build();
    QCOMPARE(questions(), 0);
    QVERIFY(QFile::exists(mark));
  }
};

QTEST_MAIN(PostTrustTest)
#include "posttrust_test.moc"
