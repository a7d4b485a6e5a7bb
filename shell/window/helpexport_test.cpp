// Help / Manual and Export's HTML pages, driven in the real window offscreen.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "htmlexport/html_check.h"
#include "shell/window/uapp.h"
#include "shell/window/udialogs.h"
#include "shell/window/umain.h"
#include "shell/window/umanualviewer.h"
#include "tokenizer/utokenize.h"

#include "shell/window/window_testing.h"

using namespace windowtesting;

// Tests that drive the real main window offscreen through Help / Manual and Export's HTML items,
// checking the manual viewer and the pages written to disk. Around each case, init and cleanup
// begin and end the scope, so each case gets its own folder for settings and output. Save dialogs
// are scripted: a file name queued before an export is the dialog's answer, and messages lists the
// dialogs shown of a kind. Each written page must pass htmlcheck::problem with an empty result
// before its markup is searched.
class HelpExportTest : public QObject {
  Q_OBJECT

  CaseScope scope_;

  // The settings file lies in the case's folder, so no case sees another's settings; arguments
  // reach the window as its command line, for example the demo source to open.
  void start(const QStringList& arguments = {}) { startWindow(scope_.path() + "/velmora.ini", arguments); }
  QString logText() const { return Form1->Log->toPlainText(); }
  // Read as std::string so the checks below can use find for exact markup.
  std::string page(const QString& path) const { return readBytes(path).toStdString(); }

 private slots:
  void init() { scope_.begin(); }
  void cleanup() { scope_.end(); }

  void manualShowsTheBuiltInMarkdownWithItsPictures() {
    start();
    Form1->MenuHelpManual->trigger();
    TFormManual* manual = umanualviewer::manualWindow();
    QVERIFY(manual && manual->isVisible());
    QVERIFY(!manual->isModal());
    const QString text = manual->browser()->toPlainText();
    // Rendered, not shown as Markdown source: headings lose their "#".
    QVERIFY(text.startsWith("Velmora manual"));
    for (const char* part : {"The window", "Structured Extended BASIC", "The Project tab", "velmora-cli",
                             "Ovra", "File formats"})
      QVERIFY2(text.contains(part), part);
    QCOMPARE(manual->browser()->document()->firstBlock().blockFormat().headingLevel(), 1);
    QCOMPARE(manual->browser()->document()->firstBlock().text(), QString("Velmora manual"));
    // The screenshots the text refers to travel with it.
    QVERIFY(!manual->browser()->loadResource(QTextDocument::ImageResource, QUrl("window-sxb.png")).isNull());
    // A second click raises the same window.
    Form1->MenuHelpManual->trigger();
    QCOMPARE(umanualviewer::manualWindow(), manual);
  }

  void aPdfManualBesideTheProgramComesFirst() {
    // The test program's name has no extension to replace.
    const QString beside = QCoreApplication::applicationFilePath() + ".pdf";
    // Written before start, so the PDF is already beside the program when Help / Manual is chosen.
    writeText(beside, "%PDF-1.4\n");
    start();
    Form1->MenuHelpManual->trigger();
    // Removed straight after the trigger; the checks below rely only on the message that was
    // recorded.
    QFile::remove(beside);
    QCOMPARE(messages(udialogs::Kind::Url), QStringList{"|" + QUrl::fromLocalFile(beside).toString()});
    // The built-in viewer either was never made or stays hidden when the PDF is offered.
    QVERIFY(!umanualviewer::manualWindow() || !umanualviewer::manualWindow()->isVisible());
  }

  void exportsTheSourceAndTheXbTextAsPages() {
    const QString demo = copyDemo(scope_.path());
    start({demo});
    auto* xbItem = Form1->findChild<QAction*>("MnHTMLXB");
    QVERIFY(xbItem);
    QVERIFY(Form1->MnHTML->isEnabled());

    // Nothing to export yet on the XB tab: a warning, no file, no dialog.
    xbItem->trigger();
    QVERIFY(logText().contains("Nothing to export"));
    QVERIFY(messages(udialogs::Kind::SaveFile).isEmpty());

    // The page holds what the editor holds now, unsaved edits included.
    Form1->SynEdit1->append("\nPRINT \"<&>\"");
    udialogs::queueFileName(scope_.path() + "/source.html");
    Form1->MnHTML->trigger();
    std::string source = page(scope_.path() + "/source.html");
    QCOMPARE(QString::fromStdString(htmlcheck::problem(source)), QString());
    QVERIFY(source.find("<h1>demo</h1>") != std::string::npos);
    QVERIFY(source.find("<span class=\"xb-string\">&quot;&lt;&amp;&gt;&quot;</span>") != std::string::npos);
    QVERIFY(logText().contains("HTML page " + scope_.path() + "/source.html written."));

    Form1->MenuSXBtoXB->trigger();
    udialogs::queueFileName(scope_.path() + "/xb.html");
    xbItem->trigger();
    std::string xb = page(scope_.path() + "/xb.html");
    QCOMPARE(QString::fromStdString(htmlcheck::problem(xb)), QString());
    QVERIFY(xb.find("<p class=\"file\">demo.xb</p>") != std::string::npos);
    QVERIFY(xb.find("<span class=\"xb-number\">100</span>") != std::string::npos);

    // Cancelling the dialog writes nothing.
    const int before = QDir(scope_.path()).entryList(QDir::Files).size();
    Form1->MnHTML->trigger();
    QCOMPARE(QDir(scope_.path()).entryList(QDir::Files).size(), before);
    // Three save dialogs: source.html, xb.html and this cancelled one; the empty XB export showed
    // none.
    QCOMPARE(messages(udialogs::Kind::SaveFile).size(), 3);
  }
};

int main(int argc, char** argv) {
  TVelmoraApplication app(argc, argv);
  HelpExportTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "helpexport_test.moc"
