// Drives the real main window offscreen: start-up, the Project tab, saving,
// building, the status bar, the log, the Preferences dialog and shut-down.
// Dialogs are answered through the scripted dialog layer.
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include "chared/chartab.h"
#include "shell/window/uapp.h"
#include "shell/window/uforms.h"
#include "shell/window/udialogs.h"
#include "shell/window/ulivecheck.h"
#include "shell/window/umain.h"
#include "shell/window/uintpanel.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/ustatuspanels.h"
#include "shell/window/umanualviewer.h"
#include "shell/window/uprefs.h"
#include "tifiles/formtifiles.h"
#include "tokenizer/utokenize.h"

#include "shell/window/window_testing.h"

using namespace windowtesting;

namespace {

// The INI file as section/key -> value.
QMap<QString, QString> iniValues(const QString& path) {
  // Parses the text line by line: a line starting with [ sets the section, and any other line
  // holding = is split at its first =, so a value keeps any later = signs. Lines before the first
  // section get keys such as "/Key", and a repeated key keeps its last value.
  QMap<QString, QString> values;
  QString section;
  for (const QString& line : readText(path).split('\n')) {
    if (line.startsWith('['))
      section = line.mid(1, line.indexOf(']') - 1);
    else if (line.contains('='))
      values[section + "/" + line.section('=', 0, 0)] = line.section('=', 1);
  }
  return values;
}

// An object whose event handler fails, as a command with an unexpected
// input/output error would.
class Failing : public QObject {
 public:
  // Throws for every event it is sent; the test below sends it one and expects the program to show
  // the error text and keep running.
  bool event(QEvent*) override { throw std::runtime_error("disk full"); }
};

}  // namespace

// Each slot starts a fresh main window through windowtesting, with the settings file in a new
// temporary folder. The window and its forms are reached through globals such as Form1 and
// FormPrefs, and counts through utokenize::STATREC; these outlive a single test, so cleanup tears
// the window down after each slot.
class WindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir* tmp_ = nullptr;
  // The settings path inside the temporary folder; a test writes this file before start() when the
  // window must open with given settings.
  QString settings_;

  // A fresh window as the program creates it, with the settings file in the
  // temporary folder.
  void start(const QStringList& arguments = {}) { startWindow(settings_, arguments); }
  // Closing lets the window write its shut-down settings and save the source before the forms are
  // destroyed. With no window, for example after an explicit stop(), it does nothing, so cleanup
  // may follow one.
  void stop() {
    if (Form1) {
      Form1->close();
      destroyForms();
    }
  }
  QString copyDemo() { return windowtesting::copyDemo(tmp_->path()); }
  QString logText() const { return Form1->Log->toPlainText(); }
  // Loads a source whose project was never built: the Variables tab's loader
  // tells in the log, not in a box, that the cross-reference file is missing.
  void loadUnbuilt(const QString& path) {
    // The expected note names the .vxr beside the source: /t/demo.sxb loses its four-character
    // ending and gives /t/demo.vxr. The message list is then cleared, so a test's later checks see
    // only its own messages.
    QVERIFY(Form1->LOADFILE(path));
    QCOMPARE(messages(), QStringList());
    QVERIFY(logText().contains("Variable cross-reference " + path.chopped(4) + ".vxr not found"));
    udialogs::clearShown();
  }

 private slots:
  // Runs before each slot: scripted dialogs answer instead of waiting for a user, and the form
  // hook of an earlier test is dropped so that its answers do not leak into this one.
  void init() {
    tmp_ = new QTemporaryDir();
    QVERIFY(tmp_->isValid());
    settings_ = tmp_->path() + "/velmora.ini";
    udialogs::setScripted(true);
    udialogs::clearShown();
    udialogs::setFormHook(nullptr);
  }
  // The window is stopped while the temporary folder still exists, because closing writes the
  // settings file and may save the source into that folder.
  void cleanup() {
    stop();
    delete tmp_;
    tmp_ = nullptr;
  }

  void startsWithDefaultsWithoutSettingsFile() {
    start();
    QCOMPARE(Form1->windowTitle(), QString("Velmora"));
    // The defaults, 800 x 640 at (1, 1), fitted onto the 800 x 800 test
    // screen: one pixel to the left so that the whole width shows.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    // The position comes from fitting onto the screen: 1 + 800 passes 800, so left moves to 0
    // while top stays at 1.
    QCOMPARE(Form1->pos(), QPoint(0, 1));
    QCOMPARE(Form1->size(), QSize(800, 640));
    QCOMPARE(Form1->FONTSIZE, 14);
    QCOMPARE(Form1->SynEdit1->lexer()->font(1).pointSize(), 14);
    QCOMPARE(Form1->Log->font().pointSize(), 14);
    QCOMPARE(Form1->DEFDEV, QString("DSK4"));
    QCOMPARE(FormPrefs->target(), 0);
    QCOMPARE(FormPrefs->EdIntDel->text(), QString("20"));
    QVERIFY(FormPrefs->CbMemoryExp->isChecked());
    // Target 0 (None) hides the integration group and panel; with Target=2 in the settings the
    // group shows, as a later test checks.
    QVERIFY(Form1->ProjectTab->GroupBoxIntegration->isHidden());
    QVERIFY(Form1->PanelInt->isHidden());
    QVERIFY(!Form1->MnSpecial->isVisible());
    // The tab order differs from the sheet names, with TabSheet4 last, and the Variables caption
    // ends in two blanks; both are compared exactly.
    const QStringList captions = {"SXB", "XB", "Log", "Char", "Variables  ", "Project"};
    const QStringList sheets = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet5", "TabSheet6", "TabSheet4"};
    for (int i = 0; i < captions.size(); ++i) {
      QCOMPARE(Form1->PageControl1->tabText(i), captions[i]);
      QCOMPARE(Form1->PageControl1->widget(i)->objectName(), sheets[i]);
    }
    // Clearing the editor at start-up already updates the caret panel.
    const QStringList panels = {"Status", "Line 1  Col 1", "Errors: 0", "Warnings: 0", ""};
    for (int i = 0; i < 5; ++i) QCOMPARE(Form1->panelText(i), panels[i]);
    QCOMPARE(Form1->StatusBar1->toolTip(), QString("No Build executed yet."));
    // An empty item, meaning no package, comes first, then ./LIB/FastScreen.xbpkg. A project
    // naming another package adds a third item, as aPackageThatIsNotInstalledStaysInTheProject
    // shows.
    QCOMPARE(Form1->ProjectTab->cbExt->count(), 2);
    QCOMPARE(Form1->ProjectTab->cbExt->itemText(0), QString());
    QCOMPARE(Form1->ProjectTab->cbExt->itemText(1), QString("./LIB/FastScreen.xbpkg"));
    QVERIFY(Form1->TabSheet5->findChild<TCharTab*>());
    QCOMPARE(Form1->SynEdit1->edgeColumn(), 140);
    QVERIFY(!Form1->SynEdit1->indentationsUseTabs());
  }

  void menuItemsHaveTheirCaptionsAndShortcuts() {
    start();
    struct Item {
      const char* name;
      const char* caption;
      const char* shortcut;
    };
    const Item items[] = {{"MenuNew", "New", "Ctrl+N"},
                          {"MenuOpen", "Open", "Ctrl+O"},
                          {"MenuImport", "Import", ""},
                          {"MenuSave", "Save", "Ctrl+S"},
                          {"MenuExit", "Exit", "Ctrl+E"},
                          {"MnFind", "Find", "Ctrl+F"},
                          {"MnFindNext", "Find Next", "F3"},
                          {"MnReplace", "Replace", "Ctrl+R"},
                          {"MnRepIdent", "Replace Identifier", ""},
                          {"MnHighlight", "Highlight", ""},
                          {"MnBeauty", "&Uppercase Beautifier", "Ctrl+U"},
                          {"MnComment", "Toggle Comment", "Ctrl+T"},
                          {"MenuUndo", "Undo", ""},
                          {"MenuPref", "Preferences", ""},
                          {"MnSpecial", "Special Function", ""},
                          {"MnHexBin", "Hex to BIN$", ""},
                          {"MnTiFilesEdit", "Edit TIFILES", ""},
                          {"MenuBuild", "Build Project", "Ctrl+B"},
                          {"MenuSXBtoXB", "SXB to XB", ""},
                          {"MenuTokenize", "Tokenize", ""},
                          {"MenuTIdBit", "TIdBit", ""},
                          {"MnHTML", "Source as HTML ", ""},
                          {"MenuHelpManual", "Manual", ""},
                          {"MenuHelpWebsite", "Website", ""},
                          {"MenuHelpAbout", "About Velmora", ""},
                          {"MenuItemLogSave", "Save Log", ""},
                          {"MenuItemLogClear", "Clear Log", ""}};
    // An empty shortcut string makes an empty QKeySequence, so those rows assert that the action
    // has no shortcut; a caption keeps its & wherever the action text holds one.
    for (const Item& item : items) {
      auto* action = Form1->findChild<QAction*>(item.name);
      QVERIFY2(action, item.name);
      QCOMPARE(action->text(), QString(item.caption));
      QCOMPARE(action->shortcut(), QKeySequence(QString(item.shortcut)));
    }
    // Undo and Replace only on the SXB tab.
    Form1->PageControl1->setCurrentIndex(2);
    QVERIFY(!Form1->MenuUndo->isEnabled());
    QVERIFY(!Form1->MnReplace->isEnabled());
    Form1->PageControl1->setCurrentIndex(0);
    QVERIFY(Form1->MenuUndo->isEnabled());
  }

  void startsWithTheSettingsFileAndCommandLineFile() {
    writeText(settings_,
              "[Font]\nSize=18\n[Window]\nLeft=10\nTop=20\nHeight=500\nWidth=700\n[Integration]\nTarget=2\n"
              "TargetID=MyEmu\nDelay=35\nDevice=9\n[Environment]\nMem32k=0\n[Assembler]\nPath=/opt/ovra\n");
    QString demo = copyDemo();
    start({demo});
    QCOMPARE(Form1->FONTSIZE, 18);
    QCOMPARE(Form1->xb->font().pointSize(), 18);
    QCOMPARE(Form1->pos(), QPoint(10, 20));
    QCOMPARE(Form1->size(), QSize(700, 500));
    QCOMPARE(Form1->ASSPATH, QString("/opt/ovra"));
    // Device=9 is the tenth choice, TIPI.
    QCOMPARE(Form1->DEFDEV, QString("TIPI"));
    QCOMPARE(FormPrefs->target(), 2);
    // isEnabledTo is measured only up to the group box, because the group itself is disabled on
    // this platform (see preferencesOkAndCancel). The check therefore shows only that Target 2
    // enables the ID field.
    QVERIFY(FormPrefs->EdIntStr->isEnabledTo(FormPrefs->GroupBoxIntegration));
    QCOMPARE(FormPrefs->EdIntStr->text(), QString("MyEmu"));
    QVERIFY(!FormPrefs->CbMemoryExp->isChecked());
    QVERIFY(!Form1->ProjectTab->GroupBoxIntegration->isHidden());
    QCOMPARE(Form1->SXBFILE, demo);
    QCOMPARE(Form1->windowTitle(), "Velmora - " + demo);
    // Mem32k=0 from the file gives the gauge the smaller total.
    QVERIFY(Form1->Status->Memstat1->toolTip().contains(" of 11840 bytes"));
  }

  void openingTheDemoFillsEveryFieldWithDefaults() {
    start();
    QString demo = copyDemo();
    QString base = demo.chopped(4);
    udialogs::queueFileName(demo);
    // The queued name answers the scripted open dialog, whose title and filter are recorded as one
    // text split by |.
    Form1->MenuOpen->trigger();
    // Sources, projects, XB texts and any file can be opened.
    QCOMPARE(messages(udialogs::Kind::OpenFile),
             QStringList{"Open existing file|Velmora files (*.sxb *.xbp *.xb *.txt);;Structured XB (*.sxb);;"
                         "Velmora Project (*.xbp);;XB text (*.xb *.txt);;All files (*)"});
    QCOMPARE(Form1->SXBFILE, demo);
    QCOMPARE(Form1->ProjectTab->EdFileSXB->text(), demo);
    // Every other file name is the source's path without .sxb plus a fixed ending; the XB file has
    // no ending and the merge file ends in -M.
    QCOMPARE(Form1->ProjectTab->EdFilePrj->text(), base + ".xbp");
    QCOMPARE(Form1->ProjectTab->EdFileXBtxt->text(), base + ".xb");
    QCOMPARE(Form1->ProjectTab->EdFileXB->text(), base);
    QCOMPARE(Form1->ProjectTab->EdFileXBM->text(), base + "-M");
    QCOMPARE(Form1->ProjectTab->EdFileVXR->text(), base + ".vxr");
    QCOMPARE(Form1->ProjectTab->EdFileCSet->text(), base + ".cset");
    // With no .xbp beside the demo, the fields show the defaults.
    QCOMPARE(Form1->ProjectTab->MaskEdit1->text(), QString("100"));
    QCOMPARE(Form1->ProjectTab->MaskEdit2->text(), QString("10"));
    QCOMPARE(Form1->ProjectTab->MaskEdit3->text(), QString("20000"));
    QCOMPARE(Form1->ProjectTab->MaskEdit4->text(), QString("30000"));
    QCOMPARE(Form1->ProjectTab->cbMemBase->currentText(), QString("auto"));
    QVERIFY(Form1->ProjectTab->cbtkn->isChecked() && Form1->ProjectTab->cbMrg->isChecked());
    QVERIFY(Form1->ProjectTab->cbDebug->isChecked() && Form1->ProjectTab->cbStandardLib->isChecked());
    QVERIFY(!Form1->ProjectTab->cbTiBas->isChecked() && !Form1->ProjectTab->cbLcLink->isChecked() &&
            !Form1->ProjectTab->cbCommand->isChecked());
    QCOMPARE(Form1->ProjectTab->TrackBarVerbose->value(), 3);
    QCOMPARE(Form1->ProjectTab->cbExt->currentText(), QString());
    QCOMPARE(Form1->windowTitle(), "Velmora - " + demo);
    QCOMPARE(Form1->PageControl1->currentIndex(), 0);
    QVERIFY(Form1->SynEdit1->text().contains("STAR CATCHER"));
    QVERIFY(logText().contains("File " + demo + " loaded."));
    // Nothing has been built yet, so the XB view stays empty.
    QVERIFY(Form1->xb->toPlainText().isEmpty());
  }

  void openingAProjectFileLoadsItsSource() {
    start();
    QString demo = copyDemo();
    QString project = demo.chopped(4) + ".xbp";
    writeText(project, "[Param]\nLineStart=500\nMemBase=AUTO\n");  // no Files/SXB: "<name>.SXB"
    udialogs::queueFileName(project);
    Form1->MenuOpen->trigger();
    // The source is found from the project's own name because Files/SXB is absent, and LineStart
    // 500 replaces the default of 100.
    QCOMPARE(Form1->SXBFILE, demo);
    QCOMPARE(Form1->ProjectTab->MaskEdit1->text(), QString("500"));
    QCOMPARE(Form1->ProjectTab->cbMemBase->currentIndex(), -1);  // "AUTO" is no item
  }

  // A package that is not installed here stays named by the project when it
  // is saved unedited; its item leaves the list with the project.
  void aPackageThatIsNotInstalledStaysInTheProject() {
    // In the first run the unknown package shows as the current text, and because nothing was
    // edited, closing writes it back unchanged.
    start();
    QString demo = copyDemo();
    QString project = demo.chopped(4) + ".xbp";
    writeText(project, "[Lib]\nPackage=./LIB/Elsewhere.xbpkg\n");
    loadUnbuilt(demo);
    QCOMPARE(Form1->ProjectTab->cbExt->currentText(), QString("./LIB/Elsewhere.xbpkg"));
    QVERIFY(Form1->close());
    QCOMPARE(iniValues(project)["Lib/Package"], QString("./LIB/Elsewhere.xbpkg"));

    start();
    loadUnbuilt(demo);
    // In a new run the package is added as a third item while that project is open. Loading a
    // project with an installed package, or choosing New, removes the item again.
    QCOMPARE(Form1->ProjectTab->cbExt->count(), 3);
    writeText(project, "[Lib]\nPackage=./LIB/FastScreen.xbpkg\n");
    loadUnbuilt(demo);
    QCOMPARE(Form1->ProjectTab->cbExt->currentText(), QString("./LIB/FastScreen.xbpkg"));
    QCOMPARE(Form1->ProjectTab->cbExt->count(), 2);
    writeText(project, "[Lib]\nPackage=./LIB/Elsewhere.xbpkg\n");
    loadUnbuilt(demo);
    Form1->MenuNew->trigger();
    QCOMPARE(Form1->ProjectTab->cbExt->currentText(), QString());
    QCOMPARE(Form1->ProjectTab->cbExt->count(), 2);
  }

  void openingAMissingFileShowsTheErrorAndKeepsTheProject() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    QString missing = tmp_->path() + "/nothing.sxb";
    udialogs::queueFileName(missing);
    Form1->MenuOpen->trigger();
    // The error box is recorded as "Error|text", and the open project stays as it was.
    QVERIFY(messages().contains("Error|File " + missing + " not found."));
    QCOMPARE(Form1->SXBFILE, demo);
  }

  // Problems are marked after a pause in typing, with their messages.
  void problemsAreMarkedWhileTyping() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    // The second line calls HCHAR with two arguments and the third calls an unknown subprogram.
    // setText only starts the pause timer; checkNow runs the check at once instead of waiting for
    // it.
    Form1->SynEdit1->setText("CALL CLEAR\nCALL HCHAR(1,2)\nCALL NOSUCH\nEND\n");
    QVERIFY(Form1->LiveCheck->timer()->isActive());  // a change only starts the pause
    Form1->LiveCheck->checkNow();
    // Reads the indicator value at the first character of a zero-based line; a nonzero value means
    // that line carries the mark.
    const auto indicatorAt = [](int indicator, int line) {
      const long pos = Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
      return Form1->SynEdit1->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, indicator, pos) != 0;
    };
    QVERIFY(!indicatorAt(TLiveCheck::kErrorIndicator, 0) && !indicatorAt(TLiveCheck::kWarningIndicator, 0));
    QVERIFY(indicatorAt(TLiveCheck::kErrorIndicator, 1));
    QVERIFY(indicatorAt(TLiveCheck::kWarningIndicator, 2));
    QVERIFY2(Form1->LiveCheck->messagesOfLine(2).startsWith("ERROR: SYNTAX ERROR in line 110 (SXB line 2): "
                                                            "CALL HCHAR(1,2)"),
             qPrintable(Form1->LiveCheck->messagesOfLine(2)));
    // Fixed: the marks go.
    Form1->SynEdit1->setText("CALL CLEAR\nCALL HCHAR(1,2,42)\nEND\n");
    Form1->LiveCheck->checkNow();
    QVERIFY(!indicatorAt(TLiveCheck::kErrorIndicator, 1));
    // The project's Check box off: nothing is marked.
    Form1->SynEdit1->setText("CALL HCHAR(1,2)\n");
    Form1->ProjectTab->cbCheck->setChecked(false);
    Form1->LiveCheck->checkNow();
    QVERIFY(Form1->LiveCheck->findings().empty());
    QVERIFY(!indicatorAt(TLiveCheck::kErrorIndicator, 0));
    // Ticking the box again marks the text without an edit.
    Form1->LiveCheck->timer()->stop();
    Form1->ProjectTab->cbCheck->setChecked(true);
    QVERIFY(Form1->LiveCheck->timer()->isActive());
    Form1->LiveCheck->checkNow();
    QVERIFY(indicatorAt(TLiveCheck::kErrorIndicator, 0));
  }

  void theCheckBoxTurnsTheBuildCheckOffInTheProject() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    QVERIFY(Form1->ProjectTab->cbCheck->isChecked());
    Form1->ProjectTab->cbCheck->setChecked(false);
    Form1->SynEdit1->append("\n");
    Form1->MenuSave->trigger();
    QCOMPARE(iniValues(Form1->ProjectTab->EdFilePrj->text())["Build/Check"], QString("0"));
    // Ticking the box again and then reloading shows that loading takes the value from the project
    // file, not from the box.
    Form1->ProjectTab->cbCheck->setChecked(true);
    loadUnbuilt(demo);
    QVERIFY(!Form1->ProjectTab->cbCheck->isChecked());
  }

  void savingWritesTheCompleteKeySetAndDefaultScripts() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    // Changes in several kinds of field (number, box, combo, text, slider and memo), plus a line
    // with blanks around it, show what saving keeps.
    Form1->ProjectTab->MaskEdit1->setText("200");
    Form1->ProjectTab->cbTiBas->setChecked(true);
    Form1->ProjectTab->cbMemBase->setCurrentText("Files(1)");
    Form1->ProjectTab->EdCommand->setText("echo %SXB%");
    Form1->ProjectTab->TrackBarVerbose->setValue(4);
    Form1->ProjectTab->MemoIntRun->setPlainText("RUN\n\nEND");
    Form1->SynEdit1->append("\n  PRINT 1   ");
    Form1->MenuSave->trigger();
    QMap<QString, QString> v = iniValues(Form1->ProjectTab->EdFilePrj->text());
    const QStringList keys = {
        "Files/XBtxt",      "Files/XB",        "Files/SXB",     "Files/Merge",     "Files/VXRef",
        "Files/CharSet",    "Build/Token",     "Build/Merge",   "Param/LineStart", "Param/LineInc",
        "Param/LineGOSUB",  "Param/LineSUB",   "Param/MemBase", "Param/TiBas",     "Param/Verbose",
        "Param/Debug",      "Lib/Package",     "Lib/User",      "Lib/Standard",    "Lib/LCLink",
        "PostProc/Command", "PostProc/Active", "IntLoad/Auto",  "IntRun/Auto",     "IntCompile/Auto"};
    for (const QString& key : keys) QVERIFY2(v.contains(key), qPrintable(key));
    QCOMPARE(v["Param/LineStart"], QString("200"));
    QCOMPARE(v["Param/TiBas"], QString("1"));
    QCOMPARE(v["Param/MemBase"], QString("Files(1)"));
    QCOMPARE(v["Param/Verbose"], QString("4"));
    QCOMPARE(v["PostProc/Command"], QString("echo %SXB%"));
    QCOMPARE(v["Files/SXB"], QString("demo.sxb"));  // relative to the project's folder
    // The default load script names the default device DSK4 and the base name of the source.
    QCOMPARE(v["IntLoad/Line0"], QString("OLD DSK4.demo :RET."));
    QCOMPARE(v["IntRun/Line0"], QString("RUN"));
    // The empty middle line of RUN, blank, END is not written, but END keeps its number 2, so
    // reloading gives RUN and END without the gap.
    QVERIFY(!v.contains("IntRun/Line1"));
    QCOMPARE(v["IntRun/Line2"], QString("END"));
    QCOMPARE(v["IntCompile/Line2"], QString("DSK4.demo-M :RET."));
    QVERIFY(!v.contains("IntCompile/Line7"));  // no assembler path
    // The source is written with trailing blanks trimmed, and no temporary
    // file stays behind.
    QString saved = readText(demo);
    // Only the trailing blanks go; the leading indent before PRINT 1 stays.
    QVERIFY(saved.endsWith("  PRINT 1\n"));
    // No file with .tmp in its name is left in the demo's folder after the save.
    QCOMPARE(QDir(tmp_->path() + "/demo").entryList(QDir::Files).filter(".tmp").size(), 0);
    // Loading it again gives back the fields.
    loadUnbuilt(demo);
    QCOMPARE(Form1->ProjectTab->MaskEdit1->text(), QString("200"));
    QCOMPARE(Form1->ProjectTab->cbMemBase->currentText(), QString("Files(1)"));
    QCOMPARE(Form1->ProjectTab->MemoIntRun->toPlainText(), QString("RUN\nEND"));
  }

  void newAndSaveOfANewText() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    Form1->MenuNew->trigger();
    QCOMPARE(Form1->windowTitle(), QString("Velmora - New File"));
    QVERIFY(Form1->SXBFILE.isEmpty());
    for (QLineEdit* field :
         {Form1->ProjectTab->EdFileSXB, Form1->ProjectTab->EdFilePrj, Form1->ProjectTab->EdFileXBtxt,
          Form1->ProjectTab->EdFileXB, Form1->ProjectTab->EdFileXBM, Form1->ProjectTab->EdFileVXR,
          Form1->ProjectTab->EdFileCSet, Form1->ProjectTab->EdFileLib, Form1->ProjectTab->EdCommand})
      QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
    QVERIFY(Form1->SynEdit1->text().isEmpty() && logText().isEmpty());
    // The error count is global, and New puts it back to 0 so that old counts do not carry over to
    // the new text.
    QCOMPARE(utokenize::STATREC.Errors, 0);

    // Blanks only: nothing happens, no message.
    Form1->SynEdit1->setText("   \n  ");
    udialogs::clearShown();
    Form1->MenuSave->trigger();
    QVERIFY(udialogs::shown().isEmpty());

    // Cancelled dialog: the warning, nothing written.
    Form1->SynEdit1->setText("PRINT 1");
    // No file name is queued, so the scripted save dialog comes back without one and the window
    // reports a cancel.
    Form1->MenuSave->trigger();
    QCOMPARE(messages(udialogs::Kind::SaveFile),
             QStringList{"Save new file|Structured XB (*.sxb);;Velmora Project (*.xbp)"});
    QCOMPARE(messages(), QStringList{"Warning|Save file cancelled."});
    // The dialog offers a name in the folder of the project open before.
    for (const udialogs::Shown& shown : udialogs::shown())
      if (shown.kind == udialogs::Kind::SaveFile)
        QCOMPARE(shown.folder, QFileInfo(demo).absolutePath() + "/new.sxb");

    // First save: file names derived, 100/10 and verbosity 2; GOSUB base kept.
    Form1->ProjectTab->MaskEdit1->setText("7");
    Form1->ProjectTab->MaskEdit3->setText("9000");
    QString fresh = tmp_->path() + "/fresh.sxb";
    udialogs::queueFileName(fresh);
    Form1->MenuSave->trigger();
    QCOMPARE(Form1->SXBFILE, fresh);
    QCOMPARE(Form1->windowTitle(), "Velmora - " + fresh);
    QCOMPARE(Form1->ProjectTab->EdFileXB->text(), tmp_->path() + "/fresh");
    QCOMPARE(Form1->ProjectTab->MaskEdit1->text(), QString("100"));
    QCOMPARE(Form1->ProjectTab->MaskEdit3->text(), QString("9000"));
    QCOMPARE(Form1->ProjectTab->TrackBarVerbose->value(), 2);
    // The saved source gets a closing line break after PRINT 1, and the project file is written
    // beside it.
    QCOMPARE(readText(fresh), QString("PRINT 1\n"));
    QVERIFY(QFile::exists(tmp_->path() + "/fresh.xbp"));
  }

  void buildingTheDemoWritesEveryFileAndTheSummary() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    QString base = demo.chopped(4);
    // The command uses %sxb% in lower case; the log line "-> done <path>" shows that it was
    // replaced by the full source path.
    Form1->ProjectTab->EdCommand->setText("echo done %sxb%");
    Form1->ProjectTab->cbCommand->setChecked(true);
    Form1->MenuBuild->trigger();
    // The build outputs are the .xb text, the XB file with no ending, its -M merge file and the
    // .vxr cross-reference.
    for (const QString& file : {base + ".xb", base, base + "-M", base + ".vxr"})
      QVERIFY2(QFile::exists(file), qPrintable(file));
    QString log = logText();
    QVERIFY(log.startsWith(
        "Build Process started.\nStep 1: Convert Structured Extended Basic to Standard Extended Basic."));
    QVERIFY(log.contains("Step 2: Save Standard Extended Basic in TI internal format."));
    QVERIFY2(log.contains("Errors:   0\nWarnings: 0"), qPrintable(log));
    QVERIFY(log.contains("Exectuting Post Processing command."));
    QVERIFY(log.contains("-> done " + demo));
    QVERIFY(messages().isEmpty());
    // After the build, the Log tab (index 2) is the current one.
    QCOMPARE(Form1->PageControl1->currentIndex(), 2);
    QVERIFY(Form1->PanelInt->isHidden());  // no integration target
    QVERIFY(Form1->StatusBar1->toolTip().startsWith("Build time: "));
    QCOMPARE(Form1->panelText(2), QString("Errors: 0"));
    QVERIFY(utokenize::STATREC.Size > 0);
    // The gauge hint uses the size the build left in utokenize::STATREC, measured against 24488
    // bytes because Mem32k is on by default.
    QVERIFY(Form1->Status->Memstat1->toolTip().startsWith(
        QString("Program size: %1 of 24488 bytes").arg(utokenize::STATREC.Size)));
    QVERIFY(Form1->xb->isReadOnly());
    QVERIFY(Form1->xb->toPlainText().startsWith("100 "));
    const QStringList shownLines = Form1->xb->toPlainText().split('\n');
    const QStringList fileLines = readText(base + ".xb").split('\n');
    // value(i) gives an empty string past the file's end, so a view with more lines than the file
    // fails the comparison instead of reading out of range.
    for (int i = 0; i < shownLines.size(); ++i) QCOMPARE(shownLines[i], fileLines.value(i));
  }

  void aBuildWithOneTranslatorErrorStopsBeforePostProcessing() {
    // With a target chosen, the check further down shows that the integration panel still stays
    // hidden after a failed build.
    QString settings = "[Integration]\nTarget=1\n";
    writeText(settings_, settings);
    start();
    QString source = tmp_->path() + "/bad.sxb";
    // The unclosed [ in IN[1,2 gives exactly one translator error.
    writeText(source, "  X=1\n  IF X IN[1,2 THEN PRINT 1\n  END\n");
    QVERIFY(Form1->LOADFILE(source));
    Form1->ProjectTab->EdCommand->setText("echo never");
    Form1->ProjectTab->cbCommand->setChecked(true);
    Form1->MenuBuild->trigger();
    QVERIFY2(logText().contains("Errors:   1\n"), qPrintable(logText()));
    QCOMPARE(Form1->panelText(2), QString("Errors: 1"));
    // The status bar tells; a box only when Preferences ask for one.
    QCOMPARE(Form1->Status->message(), QString("Build failed"));
    QVERIFY(!messages().contains("Attention|Errors: 1,  Warnings: 0."));
    QVERIFY(!logText().contains("Exectuting"));
    QVERIFY(Form1->PanelInt->isHidden());

    // The hook ticks the error-box preference and accepts, as a user would, so the next build
    // shows the box.
    udialogs::setFormHook([](QDialog* form) {
      static_cast<TFormPrefs*>(form)->CbErrorBox->setChecked(true);
      return int(QDialog::Accepted);
    });
    Form1->MenuPref->trigger();
    Form1->MenuBuild->trigger();
    QVERIFY(messages().contains("Attention|Errors: 1,  Warnings: 0."));
    // Another project starts without the old build's counts and result.
    QString good = tmp_->path() + "/good.sxb";
    writeText(good, "PRINT 1\n");
    QVERIFY(Form1->LOADFILE(good));
    QCOMPARE(Form1->panelText(2), QString("Errors: 0"));
    QCOMPARE(Form1->Status->message(), QString());
  }

  void aConversionErrorEndsTheCommandInTheErrorBox() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    // An empty MaskEdit2 makes SXB to XB fail before anything is written.
    Form1->ProjectTab->MaskEdit2->setText("");
    Form1->MenuSXBtoXB->trigger();
    QCOMPARE(messages().size(), 1);
    QVERIFY(messages().first().startsWith("Error|"));
    QVERIFY(!QFile::exists(demo.chopped(4) + ".xb"));
    QVERIFY(!QFile::exists(demo.chopped(4) + ".xbp"));  // ended before saving
  }

  void memoryGaugeFollowsSizeAndSetting_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("mem32k");
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("hint");
    // Fill widths are the share of the 120-pixel frame: 23000 of 24488 is 112.7 and 23100 is
    // 113.2, so both give 113; 23300 is 114.2, so 114; 20000 of 11840 passes the frame and is held
    // at 120.
    QTest::newRow("empty") << 0 << true << 3 << "#00ff00"
                           << "Program size: 0 of 24488 bytes (0% used)";
    QTest::newRow("empty 16k") << 0 << false << 3 << "#00ff00"
                               << "Program size: 0 of 11840 bytes (0% used)";
    QTest::newRow("94 yellow") << 23000 << true << 113 << "#ffff00"
                               << "Program size: 23000 of 24488 bytes (94% used)";
    QTest::newRow("94.33") << 23100 << true << 113 << "#ffff00"
                           << "Program size: 23100 of 24488 bytes (94% used)";
    QTest::newRow("95 red") << 23300 << true << 114 << "#ff0000"
                            << "Program size: 23300 of 24488 bytes (95% used)";
    QTest::newRow("over") << 20000 << false << 120 << "#ff0000"
                          << "Program size: 20000 of 11840 bytes (169% used)";
  }
  void memoryGaugeFollowsSizeAndSetting() {
    QFETCH(int, size);
    QFETCH(bool, mem32k);
    QFETCH(int, filled);
    QFETCH(QString, colour);
    QFETCH(QString, hint);
    // Mem32k is read at start-up, so the file is written before start(); an empty file leaves the
    // default, which is on.
    writeText(settings_, mem32k ? "" : "[Environment]\nMem32k=0\n");
    start();
    // Setting the shared size directly and calling StatusBar1Resize redraws the gauge without a
    // build. The size is put back to 0 at the end because STATREC outlives the test.
    utokenize::STATREC.Size = size;
    Form1->StatusBar1Resize();
    QCOMPARE(Form1->width(), 800);
    auto* frame = Form1->findChild<QFrame*>("MemStatus");
    auto* fill = Form1->findChild<QFrame*>("MemStatus2");
    QVERIFY(frame && fill);
    // At 800 pixels the frame starts at 640 and is 120 wide, as uwincore's gauge computes, and the
    // fill shares its left edge.
    QCOMPARE(frame->geometry(), QRect(640, 4, 120, 24));
    QCOMPARE(fill->geometry(), QRect(640, 4, filled, 24));
    QCOMPARE(fill->property("gaugeColour").toString(), colour);
    QCOMPARE(frame->toolTip(), hint);
    QCOMPARE(fill->toolTip(), hint);
    utokenize::STATREC.Size = 0;
  }

  void verbosityDecidesWhatIsShownNotWhatIsCounted() {
    start();
    // Verbosity starts at 3, and the label shows the level together with its name.
    QCOMPARE(Form1->ProjectTab->LabelVerbose->text(), QString("3 Verbose"));
    Form1->ProjectTab->TrackBarVerbose->setValue(0);
    QCOMPARE(Form1->ProjectTab->TrackBarVerbose->toolTip(), QString("Error"));
    QCOMPARE(Form1->ProjectTab->LabelVerbose->text(), QString("0 Error"));
    Form1->MenuItemLogClear->trigger();
    // At level 0 only lines of level 0 or below reach the log, with -1 used for a heading. The
    // warning and the debug line are kept out of view, but the warning and the error are both
    // still counted.
    Form1->WRITELOGLINE(1, "a warning");
    Form1->WRITELOGLINE(5, "debugging");
    Form1->WRITELOGLINE(-1, "heading");
    Form1->WRITELOGLINE(0, "an error");
    QCOMPARE(logText(), QString("heading\nan error"));
    QCOMPARE(utokenize::STATREC.Warnings, 1);
    QCOMPARE(utokenize::STATREC.Errors, 1);
    QCOMPARE(Form1->panelText(2), QString("Errors: 0"));  // until the next status refresh
    Form1->StatusBar1Resize();
    QCOMPARE(Form1->panelText(3), QString("Warnings: 1"));
    Form1->ProjectTab->TrackBarVerbose->setValue(5);
    QCOMPARE(Form1->ProjectTab->TrackBarVerbose->toolTip(), QString("Unbelievable Verbose"));
    // Clearing the log also resets the warning count.
    Form1->MenuItemLogClear->trigger();
    QCOMPARE(utokenize::STATREC.Warnings, 0);
    // Lines are cut to 255 characters, so 300 x's show as 255.
    Form1->WRITELOGLINE(5, std::string(300, 'x'));
    QCOMPARE(logText(), QString(255, 'x'));
  }

  // At the usual 800 x 640 nothing is cut: the status panels hold their
  // texts, the message ends before the gauge, and the Char tab's tools fit
  // without scrolling sideways.
  void nothingIsCutAtTheUsualSize() {
    start();
    QCOMPARE(Form1->size(), QSize(800, 640));
    // A message far longer than the bar and a large caret position push the bar past its usual
    // texts.
    Form1->Status->showMessage("A long note about the file that was just loaded and what is odd in it, "
                               "far longer than the room the status bar has for it");
    Form1->Status->showCaret(20042, 5, 123);
    Form1->StatusBar1Resize();
    QApplication::processEvents();
    for (QLabel* panel : Form1->Status->StatusPanels)
      QVERIFY2(panel->width() >= panel->sizeHint().width(), qPrintable(panel->text()));
    const QRect message = Form1->Status->StatusMessage->geometry();
    QVERIFY(message.width() > 0);
    // The message must end to the left of the gauge's first pixel, so the gauge never covers it.
    QVERIFY2(message.right() < Form1->Status->Memstat1->x(),
             qPrintable(QString("message ends at %1, gauge starts at %2")
                            .arg(message.right())
                            .arg(Form1->Status->Memstat1->x())));
    QVERIFY(Form1->Status->Memstat1->geometry().right() < Form1->statusBar()->width());

    Form1->PageControl1->setCurrentWidget(Form1->TabSheet5);
    QApplication::processEvents();
    auto* tools = Form1->CharTab->findChild<QScrollArea*>("CharToolsScroll");
    QVERIFY(tools);
    // A horizontal scroll maximum of 0 means the tools fit the width.
    QCOMPARE(tools->horizontalScrollBar()->maximum(), 0);
    for (const char* name : {"BtnErase", "tbGrid", "bbBgImage", "ColorBoxFG", "ColorBoxBG"}) {
      auto* w = Form1->CharTab->findChild<QWidget*>(name);
      QVERIFY2(w && w->isVisible(), name);
      QVERIFY2(w->width() >= w->sizeHint().width(), name);
      // The widget's bottom-right pixel, mapped into the viewport, must lie inside it, so no tool
      // is clipped.
      const QPoint right = w->mapTo(tools->viewport(), QPoint(w->width() - 1, w->height() - 1));
      QVERIFY2(tools->viewport()->rect().contains(right), name);
    }

    Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
    QApplication::processEvents();
    QLabel* level = Form1->ProjectTab->LabelVerbose;
    // The verbosity label on the Project tab must also get its full width.
    QVERIFY(level->isVisible() && level->width() >= level->sizeHint().width());
  }

  // The Log tab shows the starts of its lines after a source was loaded,
  // however long they are.
  void theLogOpensAtTheLineStarts() {
    start();
    // A 150-character file name makes the load message longer than the log is wide.
    const QString longName = tmp_->path() + "/" + QString(150, 'n') + ".sxb";
    writeText(longName, "PRINT 1\n");
    QVERIFY(Form1->LOADFILE(longName));
    Form1->WRITELOGLINE(1, "Warning: " + std::string(300, 'w'));
    Form1->PageControl1->setCurrentWidget(Form1->TabSheet3);
    QApplication::processEvents();
    // A maximum above 0 shows that the lines are wider than the view, and a value of 0 means the
    // view stays at their left ends.
    QVERIFY(Form1->Log->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(Form1->Log->horizontalScrollBar()->value(), 0);
  }

  void statusShowsCaretAndSelection() {
    start();
    Form1->SynEdit1->setText("PRINT 1\nPRINT 22");
    Form1->SynEdit1->setCursorPosition(1, 3);
    QCOMPARE(Form1->panelText(1), QString("Line 2  Col 4"));
    QCOMPARE(Form1->panelText(4), QString());
    // Selecting columns 0 to 5 of the first line counts 5 characters.
    Form1->SynEdit1->setSelection(0, 0, 0, 5);
    QCOMPARE(Form1->panelText(4), QString("5 char selected."));
  }

  void logIsSavedBesideTheSource() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    // The log file takes the source's path with .log in place of .sxb, and its text is what the
    // Log tab holds.
    Form1->MenuItemLogSave->trigger();
    QString logFile = demo.chopped(4) + ".log";
    QVERIFY(readText(logFile).startsWith("File " + demo + " loaded.\nVariable cross-reference "));
    QCOMPARE(messages(), QStringList{"Velmora|Logfile " + logFile + " written."});
  }

  void preferencesOkAndCancel() {
    start();
    // Accepting applies the font size at once to the editor's lexer and the dialog's example, and
    // writes the device as its index, so TIPI is stored as 9.
    udialogs::setFormHook([](QDialog* form) {
      auto* prefs = static_cast<TFormPrefs*>(form);
      prefs->SpinEditFontSize->setValue(18);
      prefs->CbDevice->setCurrentText("TIPI");
      return int(QDialog::Accepted);
    });
    Form1->MenuPref->trigger();
    QCOMPARE(Form1->FONTSIZE, 18);
    QCOMPARE(Form1->SynEdit1->lexer()->font(1).pointSize(), 18);
    QCOMPARE(FormPrefs->LabelExample->font().pointSize(), 18);
    QCOMPARE(Form1->DEFDEV, QString("TIPI"));
    QMap<QString, QString> v = iniValues(settings_);
    QCOMPARE(v["Font/Size"], QString("18"));
    QCOMPARE(v["Integration/Device"], QString("9"));
    // Unchanged values are written too, such as Mem32k 1 and the default target ID.
    QCOMPARE(v["Environment/Mem32k"], QString("1"));
    QCOMPARE(v["Integration/TargetID"], QString("TIWndClass"));

    int shownSize = 0;
    // The cancel hook records the size the dialog opened with, then changes the size and the
    // device, and fires editingFinished on an invalid delay as leaving the field would.
    udialogs::setFormHook([&shownSize](QDialog* form) {
      auto* prefs = static_cast<TFormPrefs*>(form);
      shownSize = prefs->SpinEditFontSize->value();
      prefs->SpinEditFontSize->setValue(22);
      prefs->CbDevice->setCurrentText("DSK2");
      prefs->EdIntDel->setText("abc");
      emit prefs->EdIntDel->editingFinished();
      return int(QDialog::Rejected);
    });
    Form1->MenuPref->trigger();
    QCOMPARE(shownSize, 18);        // shown with the current size
    QCOMPARE(Form1->FONTSIZE, 18);  // only the font size is discarded
    // The device chosen before cancelling still lands, as DSK2 and index 1 in the file, while the
    // font size does not; the delay abc is not written, so 20 stays.
    QCOMPARE(Form1->DEFDEV, QString("DSK2"));
    v = iniValues(settings_);
    QCOMPARE(v["Font/Size"], QString("18"));
    QCOMPARE(v["Integration/Device"], QString("1"));
    QCOMPARE(v["Integration/Delay"], QString("20"));
    // On this platform the integration group is disabled, and its title says why.
    QVERIFY(!FormPrefs->GroupBoxIntegration->isEnabled());
    QCOMPARE(FormPrefs->GroupBoxIntegration->title(), QString("Integration - Only available in Windows"));
  }

  void closingWritesGeometryAndSavesTheSource() {
    start();
    QString demo = copyDemo();
    loadUnbuilt(demo);
    // The move and resize stand for the user's changes. Closing writes the new geometry and the
    // data-disk shortcuts, saves the changed source and writes the project file beside it.
    Form1->move(30, 40);
    Form1->resize(900, 700);
    Form1->SynEdit1->append("\n// closing");
    Form1->close();
    QMap<QString, QString> v = iniValues(settings_);
    QCOMPARE(v["Window/Left"], QString("30"));
    QCOMPARE(v["Window/Top"], QString("40"));
    QCOMPARE(v["Window/Width"], QString("900"));
    QCOMPARE(v["Window/Height"], QString("700"));
    QCOMPARE(v["DataDSK/DSK1"], QString("DSK1"));
    QVERIFY(readText(demo).endsWith("// closing\n"));
    QVERIFY(QFile::exists(demo.chopped(4) + ".xbp"));
  }

  void droppingFilesAsksForTheFirstOnly() {
    start();
    QString demo = copyDemo();
    QString other = tmp_->path() + "/other.sxb";
    writeText(other, "PRINT 2\n");
    // The queued No answers the single question asked about the first of three dropped files; the
    // second file and the duplicate raise no question and load nothing.
    udialogs::queueButton(QMessageBox::No);
    Form1->FilesDropped({demo, other, other});
    QCOMPARE(messages(), QStringList{"Drop File|Load file " + demo + " ?"});
    QVERIFY(Form1->SXBFILE.isEmpty());
    // With Yes the first file is loaded and the second is ignored.
    udialogs::queueButton(QMessageBox::Yes);
    Form1->FilesDropped({demo, other});
    QCOMPARE(Form1->SXBFILE, demo);
  }

  void xbViewBecomesEditableOnDoubleClick() {
    start();
    QVERIFY(Form1->xb->isReadOnly());
    // The XB tab, index 1, is made current so that the view is visible for the double click.
    Form1->PageControl1->setCurrentIndex(1);
    QTest::mouseDClick(Form1->xb->viewport(), Qt::LeftButton);
    QVERIFY(!Form1->xb->isReadOnly());
  }

  void autoBoxesExcludeEachOther() {
    start();
    Form1->ProjectTab->CBIntAutoLoad->setChecked(true);
    Form1->ProjectTab->CBIntAutoCompile->setChecked(true);
    // click() is used for Run, as a user would click it. It clears the other two boxes, and a
    // second click clears Run while the others stay off.
    Form1->ProjectTab->CBIntAutoRun->click();
    QVERIFY(Form1->ProjectTab->CBIntAutoRun->isChecked());
    QVERIFY(!Form1->ProjectTab->CBIntAutoLoad->isChecked() &&
            !Form1->ProjectTab->CBIntAutoCompile->isChecked());
    Form1->ProjectTab->CBIntAutoRun->click();
    QVERIFY(!Form1->ProjectTab->CBIntAutoRun->isChecked() && !Form1->ProjectTab->CBIntAutoLoad->isChecked());
  }

  void anExceptionInTheEventLoopShowsTheErrorBoxAndGoesOn() {
    start();
    Failing failing;
    QEvent event(QEvent::User);
    // The exception does not end the test: it becomes an error box showing its what() text, and
    // the window stays visible.
    QCoreApplication::sendEvent(&failing, &event);
    QCOMPARE(messages(), QStringList{"Error|disk full"});
    QVERIFY(Form1->isVisible());
  }

  void helpOpensTheWebsiteFromTheSettingsAndTheBuiltInManual() {
    // The Website value under [Help] in the settings file replaces the built-in default, and the
    // address goes to the scripted URL opener, recorded after a |.
    writeText(settings_, "[Help]\nWebsite=https://example.net/velmora\n");
    start();
    Form1->MenuHelpWebsite->trigger();
    QCOMPARE(messages(udialogs::Kind::Url), QStringList{"|https://example.net/velmora"});
    QVERIFY(logText().contains("Calling Velmora Website."));
    Form1->MenuItemLogClear->trigger();
    Form1->MenuHelpManual->trigger();  // no PDF beside the test program: the manual built in
    QVERIFY(logText().contains("Opening Velmora manual."));
    QVERIFY(!logText().contains("not found"));
    // Opening the built-in manual counts no error and leaves its window visible.
    QCOMPARE(utokenize::STATREC.Errors, 0);
    QVERIFY(umanualviewer::manualWindow() && umanualviewer::manualWindow()->isVisible());
  }

  void editorColoursTokensByKind() {
    start();
    QsciScintilla* ed = Form1->SynEdit1;
    // Offsets in the text: PRINT is at 0, the string at 6, 12 at 10 and the comment from 13; on
    // the second line CALL is at 20 and CLEAR at 25.
    ed->setText("PRINT \"A\" 12 ! note\nCALL CLEAR");
    // Styles the whole text now, with -1 meaning the end, so the styles can be read without
    // waiting for a paint.
    ed->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
    auto styleAt = [ed](long pos) { return int(ed->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos)); };
    QCOMPARE(styleAt(0), 2);   // PRINT: reserved word
    QCOMPARE(styleAt(6), 5);   // "A": string
    QCOMPARE(styleAt(10), 3);  // 12: number
    QCOMPARE(styleAt(13), 0);  // ! note: comment
    QCOMPARE(styleAt(20), 2);  // CALL
    QCOMPARE(styleAt(25), 1);  // CLEAR: identifier
    auto* lexer = ed->lexer();
    // Style numbers map to fixed looks: 0 is the comment (teal, bold and italic), 1 the identifier
    // (red), 2 the reserved word (bold), 3 the number (navy) and 5 the string (purple); 6 gets
    // green.
    QCOMPARE(lexer->color(0), QColor(0x00, 0x80, 0x80));
    QVERIFY(lexer->font(0).bold() && lexer->font(0).italic());
    QCOMPARE(lexer->color(1), QColor(Qt::red));
    QVERIFY(lexer->font(2).bold());
    QCOMPARE(lexer->color(3), QColor(0x00, 0x00, 0x80));
    QCOMPARE(lexer->color(5), QColor(0x80, 0x00, 0x80));
    QCOMPARE(lexer->color(6), QColor(0x00, 0x80, 0x00));
  }

  // File / Import: the chosen XB file's SXB text lands in a new program.
  void importThroughTheFileMenuStartsANewProgram() {
    start();
    const QString xbFile = tmp_->path() + "/old.xb";
    writeText(xbFile, "100 PRINT \"HI\"\n110 GOTO 100\n");
    udialogs::queueFileName(xbFile);
    // The zero-delay timer runs at the next pass of an event loop, so it presses the import
    // dialog's OK button once MenuImportClick has the dialog open; the queued name answers the
    // file question.
    QTimer::singleShot(0, [] { formImport()->findChild<QPushButton*>("BitBtnOK")->click(); });
    Form1->MenuImportClick();
    QCOMPARE(Form1->windowTitle(), QString("Velmora - New File*"));  // not saved yet
    // A label definition comes with an empty line before it.
    QCOMPARE(Form1->SynEdit1->text(), QString("\nLABEL00100:\n  PRINT \"HI\"\n  GOTO LABEL00100\n"));
    // GOTO 100 becomes a jump to the label LABEL00100, and the four lines counted are the empty
    // line, the label and the two statements.
    QVERIFY2(logText().contains("Lines transfered to SXB: 4"), qPrintable(logText()));
  }

  // The Load button runs the script through the key-sending layer; with no
  // target chosen there is no window to type into.
  void integrationButtonsRunTheScripts() {
    start();
    loadUnbuilt(copyDemo());
    Form1->ProjectTab->MemoIntLoad->setPlainText("OLD DSK4.DEMO :RET.");
    Form1->BbIntLoadClick();
    for (const char* line :
         {"Integration: Send LOAD command.",
          "Warning: Window Handle for Integration not found. Emulator running?", "LOAD command failed."}) {
      QVERIFY2(logText().contains(line), line);
    }
    // One warning, said once in the status bar too, and the log shows it.
    QCOMPARE(utokenize::STATREC.Warnings, 1);
    QCOMPARE(Form1->panelText(3), QString("Warnings: 1"));
    QCOMPARE(Form1->Status->message(),
             QString("LOAD command not sent: Window Handle for Integration not found. Emulator running?"));
    // After the warning the log is scrolled to its end, so the newest lines show.
    QScrollBar* bar = Form1->Log->verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
  }

  // The side dialogs are made on first use, once, as children of the main
  // window and wired to the dialog layer: start-up makes none of them.
  void sideDialogsAreMadeOnFirstUse() {
    start();
    QVERIFY(!FormAbout && !FormImport && !FormHighlight && !FormHex2Bin && !FormRepIdent && !FormTiFiles);
    int shownEditors = 0;
    udialogs::setFormHook([&shownEditors](QDialog* form) {
      if (qobject_cast<TFormTiFiles*>(form)) ++shownEditors;
      return int(QDialog::Rejected);
    });
    // The hook counts how often the editor is shown and rejects it, so each call returns at once.
    Form1->MnTiFilesEditClick();
    TFormTiFiles* editor = FormTiFiles;
    QVERIFY(editor);
    QCOMPARE(editor->parent(), Form1);
    // The editor gets its message box, dialog runner and folder chooser from the main window, and
    // so does its disk form.
    QVERIFY(editor->messageBox && editor->execDialog && editor->FormDSKx->chooseDirectory);
    Form1->MnTiFilesEditClick();
    QCOMPARE(FormTiFiles, editor);
    QCOMPARE(shownEditors, 2);
    // formImport() and formHex2Bin() make their dialog on the first call and leave the global set,
    // so the FormImport and FormHex2Bin checks that follow reach it.
    QCOMPARE(formImport()->parent(), Form1);
    QVERIFY(FormImport->messageBox && FormImport->chooseFile);
    QVERIFY(formHex2Bin()->messageBox && FormHex2Bin->setClipboardText);
    // stop() destroys the forms and sets their globals back to null.
    stop();
    QVERIFY(!FormTiFiles && !FormImport && !FormHex2Bin);
  }

  // The TIFILES editor borrows the four disk shortcuts and hands back what
  // the user set.
  void tifilesEditorBorrowsTheDiskShortcuts() {
    start();
    // DATADSK holds the four shortcuts; index 1 is set before the editor opens, to show that the
    // editor reads from it.
    Form1->DATADSK[1] = {"WORK", "/tmp"};
    std::string seen;
    udialogs::setFormHook([&seen](QDialog* form) {
      auto* editor = qobject_cast<TFormTiFiles*>(form);
      if (!editor) return int(QDialog::Rejected);
      seen = editor->shortcuts()[1].Label;
      auto shortcuts = editor->shortcuts();
      // The shortcuts are changed through setShortcuts, and accepting hands them back into
      // DATADSK.
      shortcuts[2] = {"NEW", "/var"};
      editor->setShortcuts(shortcuts);
      return int(QDialog::Accepted);
    });
    Form1->MnTiFilesEditClick();
    QCOMPARE(seen, std::string("WORK"));
    QCOMPARE(Form1->DATADSK[2].Label, std::string("NEW"));
    QCOMPARE(Form1->DATADSK[2].Path, std::string("/var"));

    // The folder the tree showed last is where it starts again, also in
    // the next run of the program, whatever project is open.
    const QString folder = tmp_->path() + "/data";
    QDir().mkpath(folder);
    udialogs::setFormHook([folder](QDialog* form) {
      // Even a rejected editor keeps the folder its tree showed last.
      qobject_cast<TFormTiFiles*>(form)->setTreePath(folder);
      return int(QDialog::Rejected);
    });
    Form1->MnTiFilesEditClick();
    QCOMPARE(formTiFiles()->lastFolder(), folder);
    // stop() and start() make a new window from the same settings file, and a project is loaded,
    // so the folder survives only through what the first window stored.
    stop();
    start();
    loadUnbuilt(copyDemo());
    QString startedAt;
    udialogs::setFormHook([&startedAt](QDialog* form) {
      startedAt = qobject_cast<TFormTiFiles*>(form)->treePath();
      return int(QDialog::Rejected);
    });
    Form1->MnTiFilesEditClick();
    QCOMPARE(startedAt, folder);
  }
};

// QTest::qExec runs each private slot in declaration order, and each row of the _data slot
// separately, with init and cleanup around each one, inside the program's own application class.
int main(int argc, char** argv) {
  TVelmoraApplication app(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
