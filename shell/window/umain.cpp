/*
 * The main window builds the menus, the tabs and the editor, and sends each command to the source
 * files, build, integration and dialog helpers, with the Log view and the status bar reporting the
 * results. The constructor's order matters: buildTabs creates the editor, the log and the Project
 * tab that setUpEditor and setUpParts wire up, and Status must exist before the parts are handed
 * to TSourceFiles. Window-wide values such as PREFS, STATREC, SXBFILE, FONTSIZE, ASSPATH, DATADSK
 * and VXRLOADED are shared with those helpers: builds and log counts write into them, and the
 * status bar reads them. Problems found by a build reach the editor in two ways: as marks on the
 * source lines, and through F8 and Shift+F8, which jump between the lines the log names.
 */
#include "shell/window/umain.h"

#include "shell/umessagesource.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "chared/chartab.h"
#include "screens/window/screentab.h"
#include "chared/uticharset.h"
#include "highlighter/xblexer.h"
#include "import/uimport.h"
#include "shell/integration/uwinkeysend.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "shell/window/uabout.h"
#include "shell/window/udialogs.h"
#include "shell/window/ueditorsetup.h"
#include "shell/window/ufolding.h"
#include "shell/window/uintpanel.h"
#include "shell/window/uposttrust.h"
#include "shell/window/ulivecheck.h"
#include "shell/window/ulognav.h"
#include "shell/window/ulogview.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/ustatuspanels.h"
#include "shell/window/uforms.h"
#include "shell/window/uhtmlexportmenu.h"
#include "shell/window/umanualviewer.h"
#include "shell/window/uprefs.h"
#include "shell/window/wintext.h"
#include "tokenizer/utokenize.h"
#include "translator/usxb2xb.h"

// Set by the constructor and cleared by the destructor, but only while it still points to that
// window. reportException uses it as the parent of its error box, so before a window exists the
// box has no parent.
TForm1* Form1 = nullptr;

namespace {

using wintext::named;
using wintext::qs;
using wintext::ss;

using utokenize::STATREC;

// Lines of a text view, the way a line list holds them: a final line break
// does not start another line.
std::vector<std::string> textLines(const QString& text, bool latin1) {
  // Latin-1 matches how log lines were turned into text (fromLatin1), so a saved log holds the
  // same bytes. Integration scripts are typed text and go out as UTF-8.
  QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
  return strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Writes lines to a file through a temporary file in the same folder that
// replaces the old file only when everything was written.
void writeLinesAtomically(const QString& path, const std::vector<std::string>& lines) {
  // QSaveFile writes to a temporary file and renames it only on commit. A throw before commit
  // leaves the old file untouched. Every line, the last one included, ends in "\n".
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("Unable to create file " + ss(path));
  for (const std::string& line : lines) {
    file.write(line.data(), static_cast<qint64>(line.size()));
    file.write("\n", 1);
  }
  if (!file.commit())
    throw std::runtime_error("Unable to write file " + ss(path) + ": " + ss(file.errorString()));
}

}  // namespace

void reportException(const char* what) {
  udialogs::error(Form1, "Error", QString::fromLocal8Bit(what));
}

// ---------------------------------------------------------------------------
// Start-up

TForm1::TForm1(const QString& settingsFile, const QStringList& arguments, const QString& programDir,
               QWidget* parent)
    : QMainWindow(parent),
      log_(
          [this](int32_t level, const std::string& line) {
            // Every line the log writer lets through is appended to the Log view, together with
            // the source line umessagesource finds in it.
            Log->appendLine(level, QString::fromLatin1(line.c_str()), umessagesource::sourceLineOf(line));
          },
          3),
      programDir_(programDir) {
  Form1 = this;
  setObjectName("Form1");
  setWindowTitle("Velmora");
  setAcceptDrops(true);
  // The writer counts errors and warnings straight into STATREC, which the status bar shows.
  // resetCounts sets those counts back to zero.
  log_.countInto(&STATREC.Errors, &STATREC.Warnings);

  // Each step uses widgets made by the steps before it: setUpParts needs SynEdit1, Log and
  // ProjectTab from buildTabs, and it needs Status.
  buildMenu();
  buildTabs();
  Status = new TStatusPanels(statusBar());
  StatusBar1 = Status->StatusBar1;
  setUpEditor();
  setUpParts();
  setUpVarGrid();
  setUpEditing();

  // 1. The settings file, open until the window closes.
  PREFS.open(ss(settingsFile));
  // The settings are read only after PREFS is open. Every later PREFS read and write checks
  // isOpen, because closeEvent closes it.
  uwincore::TStartupSettings start = uwincore::readStartup(PREFS);
  fillRecentMenu();
  uabout::setUpWebsiteItem(MenuHelpWebsite, uwincore::readWebsite(PREFS));
  // 2. Font size of the editor, the XB view and the log.
  FONTSIZE = start.FontSize;
  applyFontSize();
  // 3. Geometry, fitted onto the screen the window opens on.
  QScreen* screen = QGuiApplication::screenAt(QPoint(start.Left, start.Top));
  // screenAt gives no screen when the saved corner lies on no screen that is attached now. The
  // primary screen is then used; if there is none at all, the geometry is not clamped.
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect free = screen->availableGeometry();
    uwincore::clampToScreen(start, free.left(), free.top(), free.width(), free.height());
  }
  move(start.Left, start.Top);
  resize(start.Width, start.Height);
  // 4. Assembler and data disks.
  ASSPATH = qs(start.AssPath);
  DATADSK = start.DataDsk;
  // 5. The highlighter is set up with the editor (setUpEditor).
  // 6. Packages of "./LIB".
  QDir::setCurrent(programDir_);
  ProjectTab->listPackages(programDir_);
  // 7. Empty state.
  SXBFILE.clear();
  Log->clear();
  // Clearing the view alone would leave the old error and warning counts in STATREC.
  log_.resetCounts();
  SynEdit1->clear();
  uTICharset::INITCSET();
  CharTab->reloadFromCharset();
  VXRLOADED = false;
  // 8. The file named on the command line.
  SynEdit1->setModified(false);
  // Only the first argument is opened, and an empty first argument is ignored.
  if (!arguments.isEmpty() && !arguments.first().isEmpty()) {
    const QString path = arguments.first();
    guarded([&] { Files->openFromCommandLine(path); });
  }
  // 9. The gauge shapes; the first status refresh places them.
  Status->placeInitialGauge();
  // 11. The diagnostic listing is not offered.
  MnSpecial->setVisible(false);
  // Status exists by now, and PREFS is open, so the memory setting is read from the file instead
  // of falling back to true.
  StatusBar1Resize();
  // Library choices rebuild the completion list from now on.
  connect(ProjectTab, &TProjectTab::librariesChanged, this,
          [this] { guarded([this] { UPDATEAUTOCOMPLETE(); }); });
}

TForm1::~TForm1() {
  // A window that is not the one in Form1 leaves the pointer alone.
  if (Form1 == this) Form1 = nullptr;
}

// A null shortcut leaves the item without one. Callers pass null by leaving out the last argument.
QAction* TForm1::addItem(QMenu* menu, const char* name, const char* caption, const char* shortcut) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(name);
  if (shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
  return action;
}

void TForm1::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  MenuFile = named(bar->addMenu("File"), "MenuFile");
  MenuNew = addItem(MenuFile, "MenuNew", "New", "Ctrl+N");
  MenuOpen = addItem(MenuFile, "MenuOpen", "Open", "Ctrl+O");
  MenuImport = addItem(MenuFile, "MenuImport", "Import");
  MenuSave = addItem(MenuFile, "MenuSave", "Save", "Ctrl+S");
  MenuSaveAs = addItem(MenuFile, "MenuSaveAs", "Save As...", "Ctrl+Shift+S");
  MenuRecent = named(MenuFile->addMenu("Recent Files"), "MenuRecent");
  MenuExit = addItem(MenuFile, "MenuExit", "Exit", "Ctrl+E");
  // Replaces the single Ctrl+E shortcut given above, so that both keys close the window.
  MenuExit->setShortcuts({QKeySequence("Ctrl+E"), QKeySequence("Ctrl+Q")});

  MnEdit = named(bar->addMenu("Edit"), "MnEdit");
  MnFind = addItem(MnEdit, "MnFind", "Find", "Ctrl+F");
  MnFindNext = addItem(MnEdit, "MnFindNext", "Find Next", "F3");
  MnFindPrev = addItem(MnEdit, "MnFindPrev", "Find Previous", "Shift+F3");
  MnReplace = addItem(MnEdit, "MnReplace", "Replace", "Ctrl+R");
  MnRepIdent = addItem(MnEdit, "MnRepIdent", "Replace Identifier");
  MnEdit->addSeparator()->setObjectName("MnEditSplit2");
  MnHighlight = addItem(MnEdit, "MnHighlight", "Highlight");
  MnBeauty = addItem(MnEdit, "MnBeauty", "&Uppercase Beautifier", "Ctrl+U");
  MnComment = addItem(MnEdit, "MnComment", "Toggle Comment", "Ctrl+T");
  MenuUndo = addItem(MnEdit, "MenuUndo", "Undo");
  MnEdit->addSeparator()->setObjectName("MnEditSplit1");
  MnNextProblem = addItem(MnEdit, "MnNextProblem", "Next Problem", "F8");
  MnPrevProblem = addItem(MnEdit, "MnPrevProblem", "Previous Problem", "Shift+F8");
  MenuPref = addItem(MnEdit, "MenuPref", "Preferences");
  MnSpecial = addItem(MnEdit, "MnSpecial", "Special Function");

  MnView = named(bar->addMenu("View"), "MnView");
  MnShowWhitespace = addItem(MnView, "MnShowWhitespace", "Show Whitespace");
  MnShowWhitespace->setCheckable(true);
  connect(MnShowWhitespace, &QAction::toggled, this, [this](bool on) {
    SynEdit1->setWhitespaceVisibility(on ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
  });

  MnUtil = named(bar->addMenu("Util"), "MnUtil");
  MnHexBin = addItem(MnUtil, "MnHexBin", "Hex to BIN$");
  MnTiFilesEdit = addItem(MnUtil, "MnTiFilesEdit", "Edit TIFILES");

  MenuExport = named(bar->addMenu("Export"), "MenuExport");
  MenuBuild = addItem(MenuExport, "MenuBuild", "Build Project", "Ctrl+B");
  MenuSXBtoXB = addItem(MenuExport, "MenuSXBtoXB", "SXB to XB");
  MenuTokenize = addItem(MenuExport, "MenuTokenize", "Tokenize");
  MenuTIdBit = addItem(MenuExport, "MenuTIdBit", "TIdBit");
  MnHTML = addItem(MenuExport, "MnHTML", "Source as HTML ");
  uhtmlexportmenu::install(this);

  // Help sits at the right end of the menu bar.
  auto* helpBar = new QMenuBar(bar);
  helpBar->setObjectName("MainMenu1Right");
  MenuHelp = named(helpBar->addMenu("Help"), "MenuHelp");
  MenuHelpManual = addItem(MenuHelp, "MenuHelpManual", "Manual");
  MenuHelpWebsite = addItem(MenuHelp, "MenuHelpWebsite", "Website");
  MenuHelpAbout = addItem(MenuHelp, "MenuHelpAbout", "About Velmora");
  bar->setCornerWidget(helpBar, Qt::TopRightCorner);

  // Each item's triggered signal calls its member handler through guarded. The handler pointer is
  // captured by value, once per item.
  auto wire = [this](QAction* action, void (TForm1::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
  };
  wire(MenuNew, &TForm1::MenuNewClick);
  wire(MenuOpen, &TForm1::MenuOpenClick);
  wire(MenuImport, &TForm1::MenuImportClick);
  wire(MenuSave, &TForm1::MenuSaveClick);
  wire(MenuSaveAs, &TForm1::MenuSaveAsClick);
  wire(MenuExit, &TForm1::MenuExitClick);
  wire(MenuUndo, &TForm1::MenuUndoClick);
  wire(MenuPref, &TForm1::MenuPrefClick);
  wire(MnNextProblem, &TForm1::MnNextProblemClick);
  wire(MnPrevProblem, &TForm1::MnPrevProblemClick);
  wire(MnFind, &TForm1::MnFindClick);
  // Find Next runs the find dialog's search directly, with the last search settings.
  wire(MnFindNext, &TForm1::FindDialog1Find);
  wire(MnFindPrev, &TForm1::MnFindPrevClick);
  wire(MnReplace, &TForm1::MnReplaceClick);
  wire(MnRepIdent, &TForm1::MnRepIdentClick);
  wire(MnHighlight, &TForm1::MnHighlightClick);
  wire(MnBeauty, &TForm1::MnBeautyClick);
  wire(MnComment, &TForm1::MnCommentClick);
  wire(MnSpecial, &TForm1::MnSpecialClick);
  wire(MnHexBin, &TForm1::MnHexBinClick);
  wire(MnTiFilesEdit, &TForm1::MnTiFilesEditClick);
  wire(MenuBuild, &TForm1::MenuBuildClick);
  wire(MenuSXBtoXB, &TForm1::MenuSXBtoXBClick);
  wire(MenuTokenize, &TForm1::MenuTokenizeClick);
  wire(MenuTIdBit, &TForm1::MenuTIdBitClick);
  wire(MenuHelpManual, &TForm1::MenuHelpManualClick);
  wire(MenuHelpWebsite, &TForm1::MenuHelpWebsiteClick);
  wire(MenuHelpAbout, &TForm1::MenuHelpAboutClick);
}

void TForm1::buildTabs() {
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  setCentralWidget(PageControl1);

  TabSheet1 = named(new QWidget(), "TabSheet1");
  auto* l1 = new QVBoxLayout(TabSheet1);
  l1->setContentsMargins(0, 0, 0, 0);
  SynEdit1 = named(new QsciScintilla(TabSheet1), "SynEdit1");
  l1->addWidget(SynEdit1);
  PageControl1->addTab(TabSheet1, "SXB");

  TabSheet2 = named(new QWidget(), "TabSheet2");
  auto* l2 = new QVBoxLayout(TabSheet2);
  l2->setContentsMargins(0, 0, 0, 0);
  xb = named(new QPlainTextEdit(TabSheet2), "xb");
  xb->setReadOnly(true);
  xb->setLineWrapMode(QPlainTextEdit::NoWrap);
  // White under a light colour scheme; a dark one keeps its own colours so
  // that the text stays readable.
  if (palette().color(QPalette::Base).lightness() >= 128)
    xb->setStyleSheet("QPlainTextEdit { background: white; }");
  // The filter makes the XB view editable on a double click; showXbFile sets it back to read-only.
  xb->viewport()->installEventFilter(this);
  l2->addWidget(xb);
  PageControl1->addTab(TabSheet2, "XB");

  TabSheet3 = named(new QWidget(), "TabSheet3");
  auto* l3 = new QVBoxLayout(TabSheet3);
  l3->setContentsMargins(0, 0, 0, 0);
  Log = named(new TLogView(TabSheet3), "Log");
  connect(Log, &TLogView::sourceLineRequested, this, [this](int line) { goToSourceLine(line); });
  Log->setReadOnly(true);
  Log->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The Log's context menu is the window's own: the click point is mapped to screen coordinates
  // for popup.
  Log->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenuLog = named(new QMenu(this), "PopupMenuLog");
  MenuItemLogSave = PopupMenuLog->addAction("Save Log");
  MenuItemLogSave->setObjectName("MenuItemLogSave");
  MenuItemLogClear = PopupMenuLog->addAction("Clear Log");
  MenuItemLogClear->setObjectName("MenuItemLogClear");
  connect(Log, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuLog->popup(Log->mapToGlobal(at)); });
  connect(MenuItemLogSave, &QAction::triggered, this,
          [this] { guarded([this] { MenuItemLogSaveClick(); }); });
  connect(MenuItemLogClear, &QAction::triggered, this,
          [this] { guarded([this] { MenuItemLogClearClick(); }); });
  l3->addWidget(Log);
  PanelInt = new TIntegrationPanel(TabSheet3);
  connect(PanelInt, &TIntegrationPanel::loadClicked, this, [this] { guarded([this] { BbIntLoadClick(); }); });
  connect(PanelInt, &TIntegrationPanel::runClicked, this, [this] { guarded([this] { BbIntRunClick(); }); });
  connect(PanelInt, &TIntegrationPanel::compileClicked, this,
          [this] { guarded([this] { BbIntCompileClick(); }); });
  l3->addWidget(PanelInt);
  PageControl1->addTab(TabSheet3, "Log");

  // The character editor of the Char tab.
  TabSheet5 = named(new QWidget(), "TabSheet5");
  auto* l5 = new QVBoxLayout(TabSheet5);
  l5->setContentsMargins(0, 0, 0, 0);
  CharTab = named(new TCharTab(TabSheet5), "CharTab");
  CharTab->askYesNo = [this](const QString& title, const QString& text) {
    return udialogs::message(this, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  CharTab->showMessage = [this](const QString& title, const QString& text) {
    udialogs::showMessage(this, title, text);
  };
  CharTab->choosePicture = [this] {
    return udialogs::fileDialog(this, "Open picture",
                                "Pictures (*.png *.bmp *.jpg *.jpeg *.gif);;All files (*)", QString(), false);
  };
  l5->addWidget(CharTab);
  PageControl1->addTab(TabSheet5, "Char");

  TabSheet6 = named(new QWidget(), "TabSheet6");
  auto* l6 = new QVBoxLayout(TabSheet6);
  GBvar = named(new QGroupBox("Options", TabSheet6), "GBvar");
  auto* gbl = new QHBoxLayout(GBvar);
  BnPreScan = named(new QPushButton("PreScan List", GBvar), "BnPreScan");
  gbl->addWidget(BnPreScan);
  gbl->addStretch();
  l6->addWidget(GBvar);
  SGvar = named(new QTableWidget(TabSheet6), "SGvar");
  l6->addWidget(SGvar);
  PageControl1->addTab(TabSheet6, "Variables  ");

  TabSheet4 = named(new QWidget(), "TabSheet4");
  auto* l4 = new QVBoxLayout(TabSheet4);
  l4->setContentsMargins(0, 0, 0, 0);
  ScrollBoxProject = named(new QScrollArea(TabSheet4), "ScrollBoxProject");
  ScrollBoxProject->setWidgetResizable(true);
  ProjectTab = new TProjectTab();
  ProjectTab->setObjectName("ProjectTab");
  ScrollBoxProject->setWidget(ProjectTab);
  l4->addWidget(ScrollBoxProject);
  PageControl1->addTab(TabSheet4, "Project");

  // The Screen tab, last so that the tabs before it keep their places:
  // screens drawn with the Char tab's characters.
  ScreenTab = named(new TScreenTab(), "ScreenTab");
  ScreenTab->showMessage = [this](const QString& title, const QString& text) {
    udialogs::showMessage(this, title, text);
  };
  ScreenTab->chooseFile = [this](const QString& title, const QString& filter, bool save) {
    return udialogs::fileDialog(this, title, filter, save ? "xblib" : QString(), save);
  };
  ScreenTab->insertAtCaret = [this](const QString& text) { SynEdit1->insert(text); };
  ScreenTab->selectedSourceText = [this] { return SynEdit1->selectedText(); };
  ScreenTab->flushCharEdits = [this] { CharTab->flushPendingEdits(); };
  PageControl1->addTab(ScreenTab, "Screen");

  // Connected only after every tab exists, so the handler can compare indexes with TabSheet6's.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
}

void TForm1::setUpEditor() {
  QsciScintilla* ed = SynEdit1;
  ueditorsetup::setUpSourceEditor(ed, palette().color(QPalette::Button));
  SynXBSyn1 = new TSynXBSyn(ed);
  SynXBSyn1->setObjectName("SynXBSyn1");
  ed->setLexer(SynXBSyn1);

  connect(ed, &QsciScintilla::cursorPositionChanged, this, [this] { UPDATESTATUSEDIT(); });
  connect(ed, &QsciScintilla::selectionChanged, this, [this] { UPDATESTATUSEDIT(); });
  // foldingDue_ folds many textChanged signals from one pass of the event loop (a paste, a
  // replace-all) into a single updateFolding once the loop is idle.
  connect(ed, &QsciScintilla::textChanged, this, [this] {
    UPDATESTATUSEDIT();
    // Fold levels follow the text once the event loop is idle again.
    if (!foldingDue_) {
      foldingDue_ = true;
      QTimer::singleShot(0, this, [this] { updateFolding(); });
    }
  });
  // Scintilla's raw notification supplies the position, the kind of change and the number of lines
  // added, which markChangedLines uses to mark changed lines.
  connect(ed, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
            ueditorsetup::markChangedLines(SynEdit1, position, type, linesAdded);
          });
  // The viewport filter refreshes the caret panel after mouse and key releases, and takes over
  // file drops (see eventFilter).
  ed->viewport()->installEventFilter(this);
}

void TForm1::setUpParts() {
  connect(ProjectTab, &TProjectTab::verbosityChanged, this, &TForm1::TrackBarVerboseChange);
  // The check reads the Project tab through projectFromFields each time it runs, so it always uses
  // the current fields.
  LiveCheck = new TLiveCheck(SynEdit1, [this] { return projectFromFields(); }, ss(programDir_), this);
  // The Check box shows or clears the marks after the pause, without an edit.
  connect(ProjectTab->cbCheck, &QCheckBox::toggled, LiveCheck->timer(), qOverload<>(&QTimer::start));
  ProjectTab->scriptDefaults = [this] { return TProjectTab::ScriptDefaults{DEFDEV, ASSPATH}; };
  PanelInt->settings = [this] { return integrationSettings(); };
  PanelInt->log = log_.proc();
  TSourceFiles::Parts parts;
  parts.window = this;
  parts.editor = SynEdit1;
  parts.xb = xb;
  parts.log = Log;
  parts.project = ProjectTab;
  parts.chars = CharTab;
  parts.screens = ScreenTab;
  parts.status = Status;
  parts.logWriter = &log_;
  parts.sourcePath = &SXBFILE;
  // TSourceFiles gets pointers to every part it loads into and saves from. Status and all the tabs
  // must already exist here.
  Files = new TSourceFiles(parts, this);
  PostTrust = std::make_unique<TPostProcessingTrust>(this, PREFS);
  Files->afterLoad = [this] {
    VXRLOADED = false;
    loadVarTable(false);
    // The counts and the result of the last build belong to the old project;
    // what the load itself reported (odd characters) stays.
    if (Status->message().startsWith("Build ")) Status->showMessage(QString());
    StatusBar1Resize();
  };
  Files->afterNewText = [this] { UPDATEAUTOCOMPLETE(); };
  Files->onNamed = [this](const QString& path) { rememberRecent(path); };
  Files->allowOutsideOutputs = [this](const std::vector<std::string>& paths) {
    return PostTrust->allowOutputs(ss(ProjectTab->EdFilePrj->text()), paths, ProjectTab->typedPaths());
  };
  // File dialogs start in the open project's folder (or the one open last),
  // else the home folder.
  udialogs::setStartFolder([this] { return Files->startFolder(); });
}

// The lexer keeps its own base font, and the margins their own, so each is set beside the editor's
// font, or the styled text and line numbers would keep the old size.
void TForm1::applyFontSize() {
  QFont font = ueditorsetup::editorFont(FONTSIZE);
  SynEdit1->setFont(font);
  SynXBSyn1->setBaseFont(font);
  SynEdit1->setMarginsFont(font);
  xb->setFont(font);
  Log->setFont(font);
}

// ---------------------------------------------------------------------------
// Showing, closing, dropping

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // FormShow runs on the first show only; later shows (after minimising, say) leave the
  // preferences alone.
  if (!shownOnce_) {
    shownOnce_ = true;
    FormShow();
  }
}

void TForm1::FormShow() {
  // Without a preferences form, DEFDEV and the integration group keep their current state.
  if (FormPrefs) {
    FormPrefs->setPrefs(uwincore::readPrefs(PREFS));
    DEFDEV = FormPrefs->deviceText();
    ProjectTab->GroupBoxIntegration->setVisible(FormPrefs->target() != 0);
  }
  CharTab->selectSetTab(2);
  StatusBar1Resize();
}

// closed_ lets a close that is already decided pass straight through when Qt delivers the event
// again.
void TForm1::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  // Unsaved edits are saved, discarded or kept as the user answers; a save
  // that is cancelled or fails keeps the window open with its text. A
  // failed save of an unedited project is reported once; the next close
  // goes ahead.
  // Records edited in the TIFILES editor are asked about first.
  if (FormTiFiles && !FormTiFiles->mayLeaveFile()) {  // an editor never opened holds nothing
    event->ignore();
    return;
  }
  const bool edits = Files->hasUnsavedEdits();
  bool keepOpen = false;
  try {
    // With edits, prepareToReplace runs every time. Without edits it runs until it fails once: the
    // first close reports the failure and stays open, and it sets autoSaveFailed_, so the second
    // close skips the call and closes.
    if (edits || !autoSaveFailed_) keepOpen = !Files->prepareToReplace();
  } catch (const SaveCancelled&) {
    keepOpen = true;
  } catch (const std::exception& e) {
    reportException(e.what());
    keepOpen = true;
    if (!edits) autoSaveFailed_ = true;
  }
  if (keepOpen) {
    event->ignore();
    return;
  }
  closed_ = true;
  // PREFS is closed here. From then on, StatusBar1Resize and recentFiles take their fallbacks
  // instead of reading the file.
  guarded([this] {
    if (PREFS.isOpen()) {
      uwincore::writeShutdown(PREFS, x(), y(), height(), width(), DATADSK);
      PREFS.close();
    }
  });
  event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  StatusBar1Resize();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL is accepted while dragging; dropEvent then keeps only local files and ignores a drop
  // that has none.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  guarded([&] { FilesDropped(files); });
}

// Only the first dropped file is loaded, after a Yes and after the current text is saved or given
// up.
void TForm1::FilesDropped(const QStringList& files) {
  if (files.isEmpty()) return;
  const QString& path = files.first();
  if (udialogs::message(this, QMessageBox::Question, "Drop File", "Load file " + path + " ?",
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  if (!Files->prepareToReplace()) return;
  Files->LOADFILE(path);
}

// Returning true consumes an event. Ctrl+Space then opens completion without typing a space, and a
// dropped file is loaded instead of its URL being pasted as text.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == xb->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    // The view stays editable until showXbFile loads the next XB text and sets it back to
    // read-only.
    xb->setReadOnly(false);  // editable until the next translation
  } else if (watched == SGvar && event->type() == QEvent::Resize) {
    VarGridResize();
  } else if (watched == SynEdit1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
      guarded([this] { SynCompletion1Execute(); });
      return true;
    }
  } else if (watched == SynEdit1->viewport() &&
             (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)) {
    UPDATESTATUSEDIT();
  } else if (watched == SynEdit1->viewport() && event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (drag->mimeData()->hasUrls()) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (watched == SynEdit1->viewport() && event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->mimeData()->hasUrls()) {
      dropEvent(drop);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Log and status

void TForm1::WRITELOGLINE(int32_t level, const std::string& message) {
  log_.WRITELOGLINE(level, message);
}

void TForm1::TrackBarVerboseChange(int position) {
  log_.setVerbosity(position);
}

// Scintilla counts lines and columns from 0, while the status bar shows them from 1. The selection
// size is the number of QString characters.
void TForm1::UPDATESTATUSEDIT() {
  int line = 0, index = 0;
  SynEdit1->getCursorPosition(&line, &index);
  int selected = SynEdit1->hasSelectedText() ? SynEdit1->selectedText().length() : 0;
  Status->showCaret(line + 1, index + 1, selected);
}

// After PREFS is closed, the status bar assumes 32K memory.
void TForm1::StatusBar1Resize() {
  if (!Status) return;
  bool mem32k = PREFS.isOpen() ? uwincore::readMem32k(PREFS) : true;
  Status->refresh(width(), STATREC.Size, mem32k, STATREC.Errors, STATREC.Warnings);
}

QString TForm1::panelText(int panel) const {
  return Status->panelText(panel);
}

void TForm1::MenuItemLogSaveClick() {
  // The log is saved beside the source file, with the extension .log, and is replaced only when
  // all of it was written.
  QString path = qs(fileutil::changeFileExt(ss(SXBFILE), ".log"));
  writeLinesAtomically(path, textLines(Log->toPlainText(), true));
  udialogs::showMessage(this, "Velmora", "Logfile " + path + " written.");
}

void TForm1::MnNextProblemClick() {
  goToProblem(true);
}

void TForm1::MnPrevProblemClick() {
  goToProblem(false);
}

void TForm1::goToProblem(bool forward) {
  // From the caret in the source to the next source line a problem names;
  // only when no problem names a line are the log's messages stepped through.
  std::vector<int> lines;
  for (const auto& problem : Log->problemLines())
    if (problem.second <= SynEdit1->lines()) lines.push_back(problem.second);
  int caretLine = 0, index = 0;
  SynEdit1->getCursorPosition(&caretLine, &index);
  if (const std::optional<int> line = ulognav::problemLineFrom(lines, caretLine + 1, forward)) {
    Log->selectProblemOnLine(*line);
    goToSourceLine(*line);
    return;
  }
  // Only when no problem names a line inside the text does the log step through its messages.
  if (!Log->goToProblem(forward)) Status->showMessage("No errors or warnings in the log.");
}

// The flag is cleared first, so an edit made while this runs schedules another pass. Levels are
// sent only for lines both lists have, because the text can change between the signal and this
// call.
void TForm1::updateFolding() {
  foldingDue_ = false;
  const std::vector<int> levels = ufolding::foldLevels(Files->editorLines());
  const int count = std::min(static_cast<int>(levels.size()), SynEdit1->lines());
  for (int line = 0; line < count; ++line)
    SynEdit1->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line),
                            static_cast<long>(levels[static_cast<size_t>(line)]));
}

void TForm1::markProblems() {
  ueditorsetup::showProblemMarks(SynEdit1, Log->problemLines());
}

// Lines outside 1..lines() are ignored. The selection covers the whole line without its line
// break: a line "A=1\r\n" selects 3 characters.
void TForm1::goToSourceLine(int line) {
  if (line < 1 || line > SynEdit1->lines()) return;
  PageControl1->setCurrentWidget(TabSheet1);
  const int length = SynEdit1->text(line - 1).remove('\n').remove('\r').length();
  SynEdit1->setSelection(line - 1, 0, line - 1, length);
  SynEdit1->ensureLineVisible(line - 1);
  SynEdit1->setFocus();
}

void TForm1::MenuItemLogClearClick() {
  Log->clear();
  log_.resetCounts();
}

// currentTab_ holds the index that was current before this change, so leaving the Variables tab
// runs TabSheet6Hide and entering it runs TabSheet6Show. Re-selecting the same tab runs neither.
void TForm1::PageControl1Change(int index) {
  MenuUndo->setEnabled(index == 0);
  MnReplace->setEnabled(index == 0);
  const int previous = currentTab_;
  currentTab_ = index;
  if (previous == PageControl1->indexOf(TabSheet6) && index != previous) guarded([this] { TabSheet6Hide(); });
  if (PageControl1->widget(index) == TabSheet6 && index != previous) guarded([this] { TabSheet6Show(); });
}

// ---------------------------------------------------------------------------
// Project and source

std::vector<std::string> TForm1::editorLines() const {
  return Files->editorLines();
}

uproject::TProject TForm1::projectFromFields() const {
  return ProjectTab->projectFromFields();
}

bool TForm1::LOADFILE(const QString& path) {
  return Files->LOADFILE(path);
}
void TForm1::SAVEFILE() {
  Files->SAVEFILE();
}

void TForm1::MenuOpenClick() {
  Files->open();
  PageControl1->setCurrentIndex(0);
}

void TForm1::MenuSaveClick() {
  SAVEFILE();
}

void TForm1::MenuNewClick() {
  if (!Files->prepareToReplace()) return;
  Files->startNewText();
}

void TForm1::MenuSaveAsClick() {
  Files->saveAs();
}

QStringList TForm1::recentFiles() const {
  QStringList list;
  if (PREFS.isOpen())
    for (const std::string& path : uwincore::readRecent(PREFS)) list << qs(path);
  return list;
}

void TForm1::rememberRecent(const QString& path) {
  if (!PREFS.isOpen()) return;
  // The list holds absolute paths, so a file named relatively still matches its existing entry.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const std::vector<std::string> recent = uwincore::readRecent(PREFS);
  const std::vector<std::string> updated = uwincore::withRecent(recent, ss(absolute));
  // Every save and build names the file again: the settings are written
  // only when the list changes.
  if (updated == recent) return;
  uwincore::writeRecent(PREFS, updated);
  fillRecentMenu();
}

void TForm1::fillRecentMenu() {
  MenuRecent->clear();
  const QStringList recent = recentFiles();
  for (int i = 0; i < recent.size(); ++i) {
    // The accelerator digit is (i + 1) % 10: the first nine items get 1 to 9, and the tenth gets
    // 0.
    QAction* item = MenuRecent->addAction(QString("&%1 %2").arg((i + 1) % 10).arg(recent[i]));
    item->setObjectName(QString("MenuRecent%1").arg(i));
    const QString path = recent[i];
    // Each item keeps its own copy of the path; fillRecentMenu clears and rebuilds all the items
    // each time it runs.
    connect(item, &QAction::triggered, this, [this, path] { guarded([&] { openRecent(path); }); });
  }
  MenuRecent->setEnabled(!recent.isEmpty());
}

void TForm1::openRecent(const QString& path) {
  // A file that is gone is only reported; nothing is replaced.
  if (QFileInfo(path).isFile() && !Files->prepareToReplace()) return;
  if (Files->LOADFILE(path)) PageControl1->setCurrentIndex(0);
}

void TForm1::MenuImportClick() {
  uimport::REGISTERDBG(log_.proc());
  // The dialog's own exec starts with the file choice, so it is not routed
  // through execForm (whose test hook would skip that choice). Nothing is
  // saved or replaced before the user confirms it.
  TFormImport* import = formImport();
  int result = import->exec();
  // The dialog's result is logged at level 5 before it is acted on.
  WRITELOGLINE(5, "Modal Result: " + std::to_string(result));
  if (result != TFormImport::kMrOk) return;
  // The current text is saved or given up only after the import is confirmed; refusing here leaves
  // the editor unchanged.
  if (!Files->prepareToReplace()) return;
  Files->startNewText();
  SynEdit1->setText(import->sxbText());  // the transfer logs its own lines
  Files->markImported(QString::fromStdString(uimport::XBFILE));
}

void TForm1::MenuExitClick() {
  close();
}

void TForm1::MenuUndoClick() {
  SynEdit1->undo();
}

void TForm1::MnHexBinClick() {
  udialogs::execForm(formHex2Bin());
}
void TForm1::MnTiFilesEditClick() {
  TFormTiFiles* editor = formTiFiles();
  // The disk shortcuts belong to the main window; the editor borrows them.
  editor->setShortcuts(DATADSK);
  // The tree starts where the user left it (also in an earlier run), else
  // at the project's folder.
  QString folder = editor->lastFolder();
  if (folder.isEmpty() && PREFS.isOpen()) folder = qs(PREFS.readText("TiFiles", "Folder", ""));
  // When the remembered folder cannot be shown, the tree falls back to the source file's folder,
  // if there is a source file.
  if (!editor->setTreePath(folder) && !SXBFILE.isEmpty()) editor->setTreePath(QFileInfo(SXBFILE).absolutePath());
  udialogs::execForm(editor);
  DATADSK = editor->shortcuts();
  // An empty folder is not written, so an earlier saved folder survives a session that never moved
  // the tree.
  if (PREFS.isOpen() && !editor->lastFolder().isEmpty())
    PREFS.writeText("TiFiles", "Folder", ss(editor->lastFolder()));
}

// ---------------------------------------------------------------------------
// Build

void TForm1::fillContext(ubuild::BuildContext& ctx) {
  // The callbacks that capture ctx by reference hold only while ctx lives. Each caller keeps ctx
  // on its stack for the one ubuild call.
  ctx.project = projectFromFields();
  ctx.sxbFile = ss(SXBFILE);
  ctx.projectFile = ss(ProjectTab->EdFilePrj->text());
  ctx.programDir = ss(programDir_);
  ctx.integrationTarget = FormPrefs ? FormPrefs->target() : 0;
  ctx.log = &log_;
  // The slider's current verbosity is handed to the tokenizer and translator at each build, not
  // when the slider moves.
  utokenize::setLogVerbosity(log_.verbosity());
  usxb2xb::setLogVerbosity(log_.verbosity());
  // After the save, the fields are read again: the first save of a new text is what fills in the
  // file names.
  ctx.saveFile = [this, &ctx] {
    SAVEFILE();
    // The first save of a new text fills the file names.
    ctx.project = projectFromFields();
    ctx.sxbFile = ss(SXBFILE);
    ctx.projectFile = ss(ProjectTab->EdFilePrj->text());
  };
  ctx.showXb = [this](const std::string& path) { showXbFile(path); };
  ctx.clearVxrLoaded = [this] { VXRLOADED = false; };
  ctx.clearLog = [this] { Log->clear(); };
  ctx.summarize = [this](const ubuild::BuildSummary& summary) { summarize(summary); };
  ctx.pause = [this](int ms) { pause(ms); };
  ctx.shortTime = [] { return ss(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat)); };
  ctx.shortDate = [] { return ss(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)); };
  ctx.trustPostProcessing = [this, &ctx](const std::string& command) {
    return PostTrust->allow(ctx.projectFile, command, ProjectTab->loadedCommand);
  };
  ctx.trustOutsidePaths = [this, &ctx](const std::vector<std::string>& paths) {
    return PostTrust->allowOutputs(ctx.projectFile, paths, ProjectTab->typedPaths());
  };
}

void TForm1::showXbFile(const std::string& path) {
  QFile file(qs(path));
  // A file that cannot be opened leaves the XB view empty. Its bytes are read as Latin-1.
  xb->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString());
  xb->setReadOnly(true);
}

void TForm1::summarize(const ubuild::BuildSummary& summary) {
  PageControl1->setCurrentWidget(TabSheet3);
  PanelInt->setVisible(summary.showIntegrationPanel);
  if (summary.showIntegrationPanel) PanelInt->setFocus();
  Status->showBuildTime(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  StatusBar1Resize();
  markProblems();
  // The counts are in the status bar; a box only for errors, and only when
  // the user asked for one in Preferences.
  if (summary.errors > 0) {
    Status->showMessage("Build failed", true);
  } else {
    Status->showMessage(summary.warnings > 0 ? QString("Build finished with warnings")
                                             : QString("Build finished"));
  }
  // The Attention box appears only with errors, a non-empty attention text and the Preferences
  // setting on.
  if (summary.errors > 0 && !summary.attention.empty() && uwincore::readErrorBox(PREFS))
    udialogs::error(this, "Attention", qs(summary.attention));
}

// The local loop runs timers and painting but holds back mouse and key input until the single-shot
// timer quits it.
void TForm1::pause(int milliseconds) {
  // The window keeps painting while it waits; input is held back so that
  // nothing else starts before the pause is over.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Only errors logged by this command count: with 2 errors before and 5 after, the message reads
// "failed: 3 errors".
void TForm1::reportExport(const QString& command, int errorsBefore, const QStringList& written) {
  const int errors = log_.errors() - errorsBefore;
  if (errors > 0) {
    Status->showMessage(QString("%1 failed: %2 errors (see the Log tab)").arg(command).arg(errors), true);
  } else {
    Status->showMessage(command + ": wrote " + written.join(", "));
  }
  StatusBar1Resize();
}

void TForm1::MenuSXBtoXBClick() {
  ubuild::BuildContext ctx;
  fillContext(ctx);
  const int errorsBefore = log_.errors();
  // SXB to XB and Build write XB text of their own, so TIdBit asks again before it replaces the
  // file.
  tidbitOutput_.clear();
  ubuild::MenuSXBtoXBClick(ctx);
  reportExport("SXB to XB", errorsBefore, {qs(ctx.project.FileXBtxt)});
}

void TForm1::MenuTokenizeClick() {
  // Short names typed on the Variables tab reach the tokenizer even when
  // the tab is still in front.
  if (PageControl1->currentWidget() == TabSheet6) TabSheet6Hide();
  ubuild::BuildContext ctx;
  fillContext(ctx);
  const int errorsBefore = log_.errors();
  ubuild::MenuTokenizeClick(ctx);
  QStringList written;
  if (ctx.project.BuildToken) written << qs(ctx.project.FileXB);
  if (ctx.project.BuildMerge) written << qs(ctx.project.FileMerge);
  reportExport("Tokenize", errorsBefore, written);
}

void TForm1::MenuBuildClick() {
  tidbitOutput_.clear();
  if (PageControl1->currentWidget() == TabSheet6) TabSheet6Hide();
  ubuild::BuildContext ctx;
  fillContext(ctx);
  // The build's result names the integration script to run next, if any.
  runAutoScript(ubuild::MenuBuildClick(ctx));
}

void TForm1::MenuTIdBitClick() {
  // The XB text of a build from the structured source is not replaced by
  // the TIdBit translation without a word.
  const QString xbText = ProjectTab->EdFileXBtxt->text();
  // Written by the last TIdBit run means no question: after TIdBit wrote X, a second TIdBit writes
  // X again silently; after a Build, tidbitOutput_ is empty and an existing X prompts first.
  const bool ownOutput = !tidbitOutput_.isEmpty() && fileutil::sameFile(ss(xbText), ss(tidbitOutput_));
  if (!xbText.isEmpty() && QFileInfo(xbText).isFile() && !ownOutput &&
      !udialogs::choose(this, "TIdBit",
                        "TIdBit writes " + xbText +
                            ", which holds the XB text of an earlier build. Do you want to replace it?",
                        "Replace", "Cancel", false))
    return;
  ubuild::BuildContext ctx;
  fillContext(ctx);
  const int errorsBefore = log_.errors();
  ubuild::MenuTIdBitClick(ctx);
  tidbitOutput_ = qs(ctx.project.FileXBtxt);
  reportExport("TIdBit", errorsBefore, {tidbitOutput_});
}

// ---------------------------------------------------------------------------
// Integration

void TForm1::runAutoScript(ubuild::AutoScript script) {
  // Any other value runs no script.
  switch (script) {
    case ubuild::AutoScript::Load:
      BbIntLoadClick();
      break;
    case ubuild::AutoScript::Run:
      BbIntRunClick();
      break;
    case ubuild::AutoScript::Compile:
      BbIntCompileClick();
      break;
    default:
      break;
  }
}

uintegration::Settings TForm1::integrationSettings() const {
  uintegration::Settings settings;
  if (FormPrefs) {
    settings.targetKind = FormPrefs->target();
    settings.targetIdentifier = ss(FormPrefs->EdIntStr->text());
    settings.delayText = ss(FormPrefs->EdIntDel->text());
  }
  settings.assemblerPath = ss(ASSPATH);
  // The assembler writes its files beside the source it is given.
  settings.workingDir = ss(QFileInfo(SXBFILE).absolutePath());
  return settings;
}

void TForm1::integrationClick(uintegration::ScriptKind kind, QPlainTextEdit* memo) {
  // The script is the memo's lines, sent as UTF-8; the text that comes back describes any problem.
  const QString problem = PanelInt->sendScript(kind, textLines(memo->toPlainText(), false));
  // What went wrong is said where it is seen, and the log shows its end.
  Status->showMessage(problem, !problem.isEmpty());
  Log->showEnd();
  StatusBar1Resize();
}

void TForm1::BbIntLoadClick() {
  integrationClick(uintegration::ScriptKind::Load, ProjectTab->MemoIntLoad);
}
void TForm1::BbIntRunClick() {
  integrationClick(uintegration::ScriptKind::Run, ProjectTab->MemoIntRun);
}
void TForm1::BbIntCompileClick() {
  integrationClick(uintegration::ScriptKind::Compile, ProjectTab->MemoIntCompile);
}

// ---------------------------------------------------------------------------
// Preferences and Help

void TForm1::MenuPrefClick() {
  // The dialog opens showing the current assembler path and font size.
  FormPrefs->EdAssembler->setText(ASSPATH);
  FormPrefs->SpinEditFontSize->setValue(FONTSIZE);
  if (udialogs::execForm(FormPrefs) == QDialog::Accepted) FONTSIZE = FormPrefs->SpinEditFontSize->value();
  applyFontSize();
  uwincore::writePrefs(PREFS, FONTSIZE, FormPrefs->prefs(), ss(FormPrefs->EdAssembler->text()));
  DEFDEV = FormPrefs->deviceText();
  ASSPATH = FormPrefs->EdAssembler->text();
  ProjectTab->GroupBoxIntegration->setVisible(FormPrefs->target() != 0);
}

void TForm1::MenuHelpManualClick() {
  WRITELOGLINE(2, "Opening Velmora manual.");
  // The manual is looked for as the executable's path with the extension .pdf. Inside a macOS
  // bundle, the bundle's inner folders are cut out, so ".../Velmora.app/Contents/MacOS/Velmora"
  // looks for ".../Velmora.pdf" beside the bundle.
  QString path = qs(fileutil::changeFileExt(ss(QCoreApplication::applicationFilePath()), ".pdf"));
  path.remove("Velmora.app/Contents/MacOS/", Qt::CaseInsensitive);
  if (QFileInfo(path).isFile()) {
    udialogs::openUrl(QUrl::fromLocalFile(path).toString());
  } else if (!umanualviewer::showManual(this)) {  // docs/manual.md, built in
    WRITELOGLINE(0, "Manual " + ss(path) + " not found.");
  }
}

void TForm1::MenuHelpWebsiteClick() {
  WRITELOGLINE(2, "Calling Velmora Website.");
  // The address is read from the settings at each click.
  const QString address = qs(uwincore::readWebsite(PREFS));
  if (!udialogs::openUrl(address)) {
    WRITELOGLINE(2, "Failed.");
    Status->showMessage("No web browser could open " + address, true);
  }
}

void TForm1::MenuHelpAboutClick() {
  udialogs::execForm(formAbout());
}
