// A project's own post-processing command runs only after the user allowed
// it once for that project; a command typed in this session runs unasked.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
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

  // A project file that sends the XB text out of its folder.
  QString demoWritingOutside(const QString& outside) {
    QString demo = copyDemo(scope_.path());
    writeText(demo.chopped(4) + ".xbp", "[Files]\nXBtxt=" + outside + "\n");
    writeText(demo.chopped(4) + ".vxr", "");
    return demo;
  }
  int outputQuestions() const { return messages().filter("writes these files outside its folder").size(); }

  void outsideOutputIsRefusedUntilAllowedAndTheAnswerIsKept() {
    const QString victim = scope_.path() + "/victim.txt";
    writeText(victim, "mine");
    const QString demo = demoWritingOutside("../victim.txt");
    startWindow(settings_, {demo});
    build();  // the scripted box takes its default: Refuse
    QCOMPARE(outputQuestions(), 1);
    QVERIFY(messages().filter("Confirmation|").first().contains("victim.txt"));
    QCOMPARE(readText(victim), QString("mine"));
    QVERIFY(Form1->Log->toPlainText().contains("Error: The project names an output outside its folder: "));
    build();
    QCOMPARE(outputQuestions(), 0);
    QCOMPARE(readText(victim), QString("mine"));
    Form1->close();
    destroyForms();

    // Another set of paths is asked about anew; "Write" is kept over a restart.
    const QString other = scope_.path() + "/other.txt";
    writeText(demo.chopped(4) + ".xbp", "[Files]\nXBtxt=../other.txt\n");
    startWindow(settings_, {demo});
    udialogs::clearShown();
    udialogs::queueButton(QMessageBox::Yes);  // "Write"
    Form1->MenuBuild->trigger();
    QCOMPARE(outputQuestions(), 1);
    QVERIFY(readText(other).startsWith("100 "));
    Form1->close();
    destroyForms();
    QFile::remove(other);
    startWindow(settings_, {demo});
    build();
    QCOMPARE(outputQuestions(), 0);
    QVERIFY(QFile::exists(other));
  }

  // A save writes the character sets too: a set named outside the folder is
  // not written over unless allowed.
  void saveKeepsACharacterSetOutsideTheFolder() {
    const QString victim = scope_.path() + "/victim.cset";
    writeText(victim, "");
    const QString demo = copyDemo(scope_.path());
    writeText(demo.chopped(4) + ".xbp", "[Files]\nCharSet=../victim.cset\n");
    startWindow(settings_, {demo});
    udialogs::clearShown();
    Form1->MenuSave->trigger();  // the scripted box takes its default: Refuse
    QCOMPARE(outputQuestions(), 1);
    QCOMPARE(readText(victim), QString(""));
    QVERIFY(Form1->Log->toPlainText().contains("Error: The project names an output outside its folder: "));
  }

  void outputPathTypedInTheProjectTabIsWrittenUnasked() {
    const QString demo = copyDemo(scope_.path());
    writeText(demo.chopped(4) + ".vxr", "");
    const QString typed = scope_.path() + "/typed.xb";
    startWindow(settings_, {demo});
    Form1->ProjectTab->EdFileXBtxt->selectAll();
    QTest::keyClicks(Form1->ProjectTab->EdFileXBtxt, typed);
    build();
    QCOMPARE(outputQuestions(), 0);
    QVERIFY2(readText(typed).startsWith("100 "), qPrintable(Form1->Log->toPlainText()));
  }

  // "Write" was said for the files the names reached: a link in the project's
  // folder that now points elsewhere is asked about anew.
  void answerForAnOutputDoesNotFollowAMovedLink() {
    const QString demo = demoWritingOutside("out/demo.xb");
    QDir().mkpath(scope_.path() + "/allowed");
    QDir().mkpath(scope_.path() + "/elsewhere");
    const QString link = QFileInfo(demo).absolutePath() + "/out";
    QVERIFY(QFile::link(scope_.path() + "/allowed", link));
    startWindow(settings_, {demo});
    udialogs::clearShown();
    udialogs::queueButton(QMessageBox::Yes);  // "Write"
    Form1->MenuBuild->trigger();
    QCOMPARE(outputQuestions(), 1);
    QVERIFY(readText(scope_.path() + "/allowed/demo.xb").startsWith("100 "));

    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(scope_.path() + "/elsewhere", link));
    build();  // the scripted box takes its default: Refuse
    QCOMPARE(outputQuestions(), 1);
    QVERIFY(!QFile::exists(scope_.path() + "/elsewhere/demo.xb"));
  }

  // A name typed for one project is that project's: a project opened later
  // that names the same file outside its folder is asked about.
  void typedOutputPathDoesNotCarryOverToTheNextProject() {
    const QString first = copyDemo(scope_.path() + "/mine");
    writeText(first.chopped(4) + ".vxr", "");
    const QString typed = scope_.path() + "/typed.xb";
    startWindow(settings_, {first});
    Form1->ProjectTab->EdFileXBtxt->selectAll();
    QTest::keyClicks(Form1->ProjectTab->EdFileXBtxt, typed);
    QTest::keyClick(Form1->ProjectTab->EdFileXBtxt, Qt::Key_Return);  // the edit is finished
    build();
    QCOMPARE(outputQuestions(), 0);
    QVERIFY(readText(typed).startsWith("100 "));

    const QString other = copyDemo(scope_.path() + "/downloaded");
    writeText(other.chopped(4) + ".xbp", "[Files]\nXBtxt=" + typed + "\n");
    writeText(other.chopped(4) + ".vxr", "");
    QVERIFY(Form1->LOADFILE(other));
    writeText(typed, "mine");
    build();  // the scripted box takes its default: Refuse
    QCOMPARE(outputQuestions(), 1);
    QCOMPARE(readText(typed), QString("mine"));
  }
};

QTEST_MAIN(PostTrustTest)
#include "posttrust_test.moc"
