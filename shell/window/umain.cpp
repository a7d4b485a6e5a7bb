#include "shell/window/umain.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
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
#include "chared/uticharset.h"
#include "highlighter/xblexer.h"
#include "import/uimport.h"
#include "shell/integration/uwinkeysend.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "shell/window/uabout.h"
#include "shell/window/udialogs.h"
#include "shell/window/uforms.h"
#include "shell/window/uhtmlexportmenu.h"
#include "shell/window/umanualviewer.h"
#include "shell/window/uprefs.h"
#include "tokenizer/utokenize.h"

TForm1* Form1 = nullptr;

namespace {

using utokenize::STATREC;

const char* const kSourceFilter = "Structured XB (*.sxb);;Velmora Project (*.xbp)";

// Marker numbers of the change bar.
constexpr int kMarkModified = 1;
constexpr int kMarkSaved = 2;
constexpr int kMarginNumbers = 0;
constexpr int kMarginMarks = 1;
constexpr int kMarginChanges = 2;
constexpr int kMarginFold = 3;

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Lines of a text view, the way a line list holds them: a final line break
// does not start another line.
std::vector<std::string> textLines(const QString& text, bool latin1) {
  QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
  return strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Writes lines to a file through a temporary file in the same folder that
// replaces the old file only when everything was written.
void writeLinesAtomically(const QString& path, const std::vector<std::string>& lines) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("Unable to create file " + ss(path));
  for (const std::string& line : lines) {
    file.write(line.data(), static_cast<qint64>(line.size()));
    file.write("\n", 1);
  }
  if (!file.commit()) throw std::runtime_error("Unable to write file " + ss(path) + ": " + ss(file.errorString()));
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Unable to open file " + ss(path));
  return file.readAll();
}

// The editor font: "Courier New" where it exists, else the system's
// fixed-pitch font.
QFont editorFont(int size) {
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(size);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QString colourName(uwincore::GaugeColour colour) {
  switch (colour) {
    case uwincore::GaugeColour::Red: return "#ff0000";
    case uwincore::GaugeColour::Yellow: return "#ffff00";
    default: return "#00ff00";
  }
}

}  // namespace

void reportException(const char* what) { udialogs::error(Form1, "Error", QString::fromLocal8Bit(what)); }

// ---------------------------------------------------------------------------
// Start-up

TForm1::TForm1(const QString& settingsFile, const QStringList& arguments, const QString& programDir,
               QWidget* parent)
    : QMainWindow(parent),
      log_([this](int32_t, const std::string& line) { Log->appendPlainText(QString::fromLatin1(line.c_str())); }, 3),
      programDir_(programDir) {
  Form1 = this;
  setObjectName("Form1");
  setWindowTitle("Velmora");
  setAcceptDrops(true);
  log_.countInto(&STATREC.Errors, &STATREC.Warnings);

  buildMenu();
  buildTabs();
  buildStatusBar();
  setUpEditor();
  setUpVarGrid();
  setUpEditing();

  // 1. The settings file, open until the window closes.
  PREFS.open(ss(settingsFile));
  uwincore::TStartupSettings start = uwincore::readStartup(PREFS);
  // 2. Font size of the editor, the XB view and the log.
  FONTSIZE = start.FontSize;
  applyFontSize();
  // 3. Geometry.
  move(start.Left, start.Top);
  resize(start.Width, start.Height);
  // 4. Assembler and data disks.
  ASSPATH = qs(start.AssPath);
  DATADSK = start.DataDsk;
  // 5. The highlighter is set up with the editor (setUpEditor).
  // 6. Packages of "./LIB".
  QDir::setCurrent(programDir_);
  listPackages();
  // 7. Empty state.
  SXBFILE.clear();
  Log->clear();
  log_.resetCounts();
  SynEdit1->clear();
  uTICharset::INITCSET();
  CharTab->reloadFromCharset();
  VXRLOADED = false;
  // 8. The file named on the command line.
  SXBFILE = arguments.isEmpty() ? QString() : arguments.first();
  if (!SXBFILE.isEmpty() && QFileInfo(SXBFILE).isFile()) {
    QString path = SXBFILE;
    SXBFILE.clear();
    LOADFILE(path);
  } else {
    SXBFILE.clear();
  }
  // 9. The gauge shapes; the first status refresh places them.
  int v = StatusBar1->width();
  Memstat1->setGeometry(v * 5 / 6 - 20, 4, v / 6, 24);
  Memstat2->setGeometry(v * 5 / 6 - 20, 4, 40, 24);
  // 11. The diagnostic listing is not offered.
  MnSpecial->setVisible(false);
  StatusBar1Resize();
  // Library choices rebuild the completion list from now on.
  connect(cbExt, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { UPDATEAUTOCOMPLETE(); }); });
  connect(EdFileLib, &QLineEdit::textChanged, this, [this] { guarded([this] { UPDATEAUTOCOMPLETE(); }); });
  connect(cbStandardLib, &QCheckBox::toggled, this, [this] { guarded([this] { UPDATEAUTOCOMPLETE(); }); });
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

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
  MenuExit = addItem(MenuFile, "MenuExit", "Exit", "Ctrl+E");

  MnEdit = named(bar->addMenu("Edit"), "MnEdit");
  MnFind = addItem(MnEdit, "MnFind", "Find", "Ctrl+F");
  MnFindNext = addItem(MnEdit, "MnFindNext", "Find Next", "F3");
  MnReplace = addItem(MnEdit, "MnReplace", "Replace", "Ctrl+R");
  MnRepIdent = addItem(MnEdit, "MnRepIdent", "Replace Identifier");
  MnEdit->addSeparator()->setObjectName("MnEditSplit2");
  MnHighlight = addItem(MnEdit, "MnHighlight", "Highlight");
  MnBeauty = addItem(MnEdit, "MnBeauty", "&Uppercase Beautifier", "Ctrl+U");
  MnComment = addItem(MnEdit, "MnComment", "Toggle Comment", "Ctrl+T");
  MenuUndo = addItem(MnEdit, "MenuUndo", "Undo");
  MnEdit->addSeparator()->setObjectName("MnEditSplit1");
  MenuPref = addItem(MnEdit, "MenuPref", "Preferences");
  MnSpecial = addItem(MnEdit, "MnSpecial", "Special Function");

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

  auto wire = [this](QAction* action, void (TForm1::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
  };
  wire(MenuNew, &TForm1::MenuNewClick);
  wire(MenuOpen, &TForm1::MenuOpenClick);
  wire(MenuImport, &TForm1::MenuImportClick);
  wire(MenuSave, &TForm1::MenuSaveClick);
  wire(MenuExit, &TForm1::MenuExitClick);
  wire(MenuUndo, &TForm1::MenuUndoClick);
  wire(MenuPref, &TForm1::MenuPrefClick);
  wire(MnFind, &TForm1::MnFindClick);
  wire(MnFindNext, &TForm1::FindDialog1Find);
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
  xb->setStyleSheet("QPlainTextEdit { background: white; }");
  xb->viewport()->installEventFilter(this);
  l2->addWidget(xb);
  PageControl1->addTab(TabSheet2, "XB");

  TabSheet3 = named(new QWidget(), "TabSheet3");
  auto* l3 = new QVBoxLayout(TabSheet3);
  l3->setContentsMargins(0, 0, 0, 0);
  Log = named(new QPlainTextEdit(TabSheet3), "Log");
  Log->setReadOnly(true);
  Log->setLineWrapMode(QPlainTextEdit::NoWrap);
  Log->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenuLog = named(new QMenu(this), "PopupMenuLog");
  MenuItemLogSave = PopupMenuLog->addAction("Save Log");
  MenuItemLogSave->setObjectName("MenuItemLogSave");
  MenuItemLogClear = PopupMenuLog->addAction("Clear Log");
  MenuItemLogClear->setObjectName("MenuItemLogClear");
  connect(Log, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuLog->popup(Log->mapToGlobal(at)); });
  connect(MenuItemLogSave, &QAction::triggered, this, [this] { guarded([this] { MenuItemLogSaveClick(); }); });
  connect(MenuItemLogClear, &QAction::triggered, this, [this] { guarded([this] { MenuItemLogClearClick(); }); });
  l3->addWidget(Log);
  PanelInt = named(new QWidget(TabSheet3), "PanelInt");
  PanelInt->setFixedHeight(40);
  BbIntLoad = named(new QPushButton("&Load", PanelInt), "BbIntLoad");
  BbIntRun = named(new QPushButton("&Run", PanelInt), "BbIntRun");
  BbIntCompile = named(new QPushButton("&Compile", PanelInt), "BbIntCompile");
  PanelInt->installEventFilter(this);
  PanelInt->hide();
  connect(BbIntLoad, &QPushButton::clicked, this, [this] { guarded([this] { BbIntLoadClick(); }); });
  connect(BbIntRun, &QPushButton::clicked, this, [this] { guarded([this] { BbIntRunClick(); }); });
  connect(BbIntCompile, &QPushButton::clicked, this, [this] { guarded([this] { BbIntCompileClick(); }); });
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
    return udialogs::fileDialog(this, "Open picture", "Pictures (*.png *.bmp *.jpg *.jpeg *.gif);;All files (*)",
                                QString(), false);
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
  ScrollBoxProject->setWidget(buildProjectTab());
  l4->addWidget(ScrollBoxProject);
  PageControl1->addTab(TabSheet4, "Project");

  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
}

QWidget* TForm1::buildProjectTab() {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  auto edit = [](QWidget* parent, const char* name, const char* hint) {
    auto* e = named(new QLineEdit(parent), name);
    if (hint) e->setToolTip(QString::fromLatin1(hint));
    return e;
  };

  GroupBox1 = named(new QGroupBox("Files ", page), "GroupBox1");
  auto* files = new QGridLayout(GroupBox1);
  EdFileSXB = edit(GroupBox1, "EdFileSXB", "Use File / Open to change primary file.");
  EdFileXBtxt = edit(GroupBox1, "EdFileXBtxt", "PC Text File of your Extended Basic Program.");
  EdFileXB = edit(GroupBox1, "EdFileXB",
                  "Machine-readable Extended Basic Program to store in a FIAD Disk or transfer to the TI.");
  EdFileXBM = edit(GroupBox1, "EdFileXBM",
                   "Merge-Format of your Extended Basic Program to store in a FIAD Disk, i.e. to use directly with "
                   "the ISABELLA Compiler.");
  EdFilePrj = edit(GroupBox1, "EdFilePrj", "Project File associated with the SXB-Program");
  EdFileVXR = edit(GroupBox1, "EdFileVXR", nullptr);
  EdFileCSet = edit(GroupBox1, "EdFileCSet", nullptr);
  for (QLineEdit* readOnly : {EdFileSXB, EdFilePrj}) {
    readOnly->setReadOnly(true);
    QPalette p = readOnly->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    readOnly->setPalette(p);
  }
  cbtkn = named(new QCheckBox("Write on Build", GroupBox1), "cbtkn");
  cbtkn->setChecked(true);
  cbMrg = named(new QCheckBox("Write on Build", GroupBox1), "cbMrg");
  cbMrg->setChecked(true);
  struct Row {
    const char* label;
    QLineEdit* field;
    QCheckBox* box;
  };
  const Row rows[] = {{"Structured XB ", EdFileSXB, nullptr},   {"Extended Basic Text", EdFileXBtxt, nullptr},
                      {"Extended Basic Token", EdFileXB, cbtkn}, {"Extended Basic Merge", EdFileXBM, cbMrg},
                      {"Velmora Project", EdFilePrj, nullptr},   {"Variable X-Ref", EdFileVXR, nullptr},
                      {"Char Definitions", EdFileCSet, nullptr}};
  int r = 0;
  for (const Row& row : rows) {
    files->addWidget(new QLabel(row.label, GroupBox1), r, 0);
    files->addWidget(row.field, r, 1);
    if (row.box) files->addWidget(row.box, r, 2);
    ++r;
  }
  files->setColumnStretch(1, 1);
  layout->addWidget(GroupBox1);

  GroupBox4 = named(new QGroupBox("Parameters ", page), "GroupBox4");
  auto* params = new QFormLayout(GroupBox4);
  auto number = [&](const char* name, const char* text, int digits) {
    auto* e = named(new QLineEdit(text, GroupBox4), name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString("[0-9 ]{0,%1}").arg(digits)), e));
    e->setMaxLength(digits);
    e->setMaximumWidth(80);
    return e;
  };
  MaskEdit1 = number("MaskEdit1", "100", 5);
  MaskEdit2 = number("MaskEdit2", "10", 4);
  MaskEdit3 = number("MaskEdit3", "20000", 5);
  MaskEdit4 = number("MaskEdit4", "30000", 5);
  params->addRow("Start Line Number", MaskEdit1);
  params->addRow("Increment", MaskEdit2);
  params->addRow("Generated GOSUB", MaskEdit3);
  params->addRow("SUB Routines", MaskEdit4);
  TrackBarVerbose = named(new QSlider(Qt::Horizontal, GroupBox4), "TrackBarVerbose");
  TrackBarVerbose->setRange(0, 5);
  TrackBarVerbose->setTickPosition(QSlider::TicksAbove);
  TrackBarVerbose->setPageStep(1);
  TrackBarVerbose->setMaximumWidth(200);
  TrackBarVerbose->setValue(3);
  TrackBarVerbose->setToolTip(qs(uwincore::verbosityName(3)));
  connect(TrackBarVerbose, &QSlider::valueChanged, this, &TForm1::TrackBarVerboseChange);
  params->addRow("Log-File Verbosity", TrackBarVerbose);
  cbDebug = named(new QCheckBox(" include debug lines", GroupBox4), "cbDebug");
  cbDebug->setChecked(true);
  params->addRow("Debug", cbDebug);
  cbMemBase = named(new QComboBox(GroupBox4), "cbMemBase");
  for (const char* choice : uproject::kMemBaseChoices) cbMemBase->addItem(choice);
  cbMemBase->setCurrentIndex(0);
  params->addRow("Memory Base", cbMemBase);
  cbTiBas = named(new QCheckBox("TI BASIC", GroupBox4), "cbTiBas");
  params->addRow("", cbTiBas);
  layout->addWidget(GroupBox4);

  GroupBoxLibraries = named(new QGroupBox("Libraries ", page), "GroupBoxLibraries");
  auto* libs = new QFormLayout(GroupBoxLibraries);
  cbExt = named(new QComboBox(GroupBoxLibraries), "cbExt");
  cbExt->addItem("");
  cbExt->setToolTip("Select Package from the LIB Directory");
  libs->addRow("Extension Package ", cbExt);
  EdFileLib = edit(GroupBoxLibraries, "EdFileLib", "Use your own Library with SUB routines");
  libs->addRow("User Library", EdFileLib);
  cbStandardLib = named(new QCheckBox("Standard Library", GroupBoxLibraries), "cbStandardLib");
  cbStandardLib->setChecked(true);
  libs->addRow("", cbStandardLib);
  cbLcLink = named(new QCheckBox("Lowercase LINK", GroupBoxLibraries), "cbLcLink");
  cbLcLink->setToolTip(
      "Uses lowercase in CALL LINK for compiling with an assembler library from an Extension Package");
  libs->addRow("", cbLcLink);
  layout->addWidget(GroupBoxLibraries);

  GroupBoxPostProcess = named(new QGroupBox("Post-Processing", page), "GroupBoxPostProcess");
  auto* post = new QFormLayout(GroupBoxPostProcess);
  EdCommand = edit(GroupBoxPostProcess, "EdCommand",
                   "Enter a command to be executed after the build process has been completed successfully.");
  post->addRow("Command", EdCommand);
  cbCommand = named(new QCheckBox("Active ", GroupBoxPostProcess), "cbCommand");
  post->addRow("", cbCommand);
  layout->addWidget(GroupBoxPostProcess);

  GroupBoxIntegration = named(new QGroupBox("Integration ", page), "GroupBoxIntegration");
  GroupBoxIntegration->setMinimumHeight(190);
  MemoIntLoad = named(new QPlainTextEdit(GroupBoxIntegration), "MemoIntLoad");
  MemoIntRun = named(new QPlainTextEdit(GroupBoxIntegration), "MemoIntRun");
  MemoIntCompile = named(new QPlainTextEdit(GroupBoxIntegration), "MemoIntCompile");
  CBIntAutoLoad = named(new QCheckBox("Auto-Load", GroupBoxIntegration), "CBIntAutoLoad");
  CBIntAutoRun = named(new QCheckBox("Auto-Run", GroupBoxIntegration), "CBIntAutoRun");
  CBIntAutoCompile = named(new QCheckBox("Auto-Compile", GroupBoxIntegration), "CBIntAutoCompile");
  for (QPlainTextEdit* memo : {MemoIntLoad, MemoIntRun, MemoIntCompile}) {
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->viewport()->installEventFilter(this);
  }
  for (QCheckBox* box : {CBIntAutoLoad, CBIntAutoRun, CBIntAutoCompile}) {
    connect(box, &QCheckBox::clicked, this, [this, box] { AutoBoxClick(box); });
  }
  GroupBoxIntegration->installEventFilter(this);
  GroupBoxIntegration->hide();
  layout->addWidget(GroupBoxIntegration);
  layout->addStretch();
  return page;
}

void TForm1::buildStatusBar() {
  QStatusBar* bar = statusBar();
  StatusBar1 = bar;
  bar->setObjectName("StatusBar1");
  bar->setMinimumHeight(32);
  bar->setSizeGripEnabled(false);
  const char* texts[] = {"Status", "Line", "Error: 0", "Warning: 0", "<>"};
  const int widths[] = {40, 100, 67, 80, 100};
  for (int i = 0; i < 5; ++i) {
    auto* panel = new QLabel(texts[i], bar);
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    panel->setFixedWidth(widths[i]);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(i == 0 ? QFrame::Raised : QFrame::Sunken);
    bar->addWidget(panel);
    StatusPanels[static_cast<size_t>(i)] = panel;
  }
  bar->setToolTip("No Build executed yet.");
  Memstat1 = named(new QFrame(bar), "MemStatus");
  Memstat1->setStyleSheet(QString("QFrame { background: %1; border: 1px solid grey; }")
                              .arg(palette().color(QPalette::Button).name()));
  Memstat2 = named(new QFrame(bar), "MemStatus2");
  Memstat2->setStyleSheet("QFrame { background: #00ff00; border: 1px solid grey; }");
  Memstat1->raise();
  Memstat2->raise();
}

void TForm1::setUpEditor() {
  QsciScintilla* ed = SynEdit1;
  ed->setUtf8(false);  // bytes as they are in the file
  ed->setEolMode(QsciScintilla::EolUnix);
  ed->setAutoIndent(true);
  ed->setIndentationsUseTabs(false);
  ed->setTabIndents(true);
  ed->setBackspaceUnindents(true);
  ed->setWhitespaceVisibility(QsciScintilla::WsVisible);
  ed->setEdgeMode(QsciScintilla::EdgeLine);
  ed->setEdgeColumn(140);
  ed->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  ed->setMatchedBraceForegroundColor(Qt::red);
  ed->SendScintilla(QsciScintilla::SCI_STYLESETBOLD, QsciScintilla::STYLE_BRACELIGHT, 1L);
  // The matching bracket is framed.
  ed->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, 8, QsciScintilla::INDIC_BOX);
  ed->SendScintilla(QsciScintilla::SCI_INDICSETFORE, 8, QColor(Qt::red));
  ed->SendScintilla(QsciScintilla::SCI_BRACEHIGHLIGHTINDICATOR, 1L, 8L);
  // Gutter: marks, line numbers (at least two digits), change bar, fold marks.
  ed->setMarginType(kMarginNumbers, QsciScintilla::NumberMargin);
  ed->setMarginWidth(kMarginNumbers, "0000");
  ed->setMarginsBackgroundColor(palette().color(QPalette::Button));
  ed->setMarginType(kMarginMarks, QsciScintilla::SymbolMargin);
  ed->setMarginWidth(kMarginMarks, 12);
  ed->setMarginMarkerMask(kMarginMarks, ~((1 << kMarkModified) | (1 << kMarkSaved)) & 0x01FFFFFF);
  ed->setMarginType(kMarginChanges, QsciScintilla::SymbolMargin);
  ed->setMarginWidth(kMarginChanges, 4);
  ed->setMarginMarkerMask(kMarginChanges, (1 << kMarkModified) | (1 << kMarkSaved));
  ed->markerDefine(QsciScintilla::FullRectangle, kMarkModified);
  ed->setMarkerBackgroundColor(QColor(0x80, 0x00, 0x80), kMarkModified);
  ed->markerDefine(QsciScintilla::FullRectangle, kMarkSaved);
  ed->setMarkerBackgroundColor(QColor(0x00, 0x80, 0x00), kMarkSaved);
  ed->setFolding(QsciScintilla::BoxedTreeFoldStyle, kMarginFold);
  ed->setFoldMarginColors(QColor(Qt::lightGray), QColor(Qt::lightGray));
  // The window's own commands keep their shortcuts inside the editor.
  for (char key : {'B', 'E', 'F', 'N', 'O', 'R', 'S', 'T', 'U'}) {
    ed->SendScintilla(QsciScintilla::SCI_CLEARCMDKEY, static_cast<unsigned long>(key + (QsciScintilla::SCMOD_CTRL << 16)));
  }
  SynXBSyn1 = new TSynXBSyn(ed);
  SynXBSyn1->setObjectName("SynXBSyn1");
  ed->setLexer(SynXBSyn1);

  connect(ed, &QsciScintilla::cursorPositionChanged, this, [this] { UPDATESTATUSEDIT(); });
  connect(ed, &QsciScintilla::selectionChanged, this, [this] { UPDATESTATUSEDIT(); });
  connect(ed, &QsciScintilla::textChanged, this, [this] { UPDATESTATUSEDIT(); });
  connect(ed, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
            markChangedLines(position, type, linesAdded);
          });
  ed->viewport()->installEventFilter(this);
}

void TForm1::markChangedLines(int position, int type, int linesAdded) {
  if (!(type & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT))) return;
  if (!(type & (QsciScintilla::SC_PERFORMED_USER | QsciScintilla::SC_PERFORMED_UNDO | QsciScintilla::SC_PERFORMED_REDO)))
    return;
  int first = static_cast<int>(SynEdit1->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position));
  int last = first + std::max(0, linesAdded);
  for (int line = first; line <= last && line < SynEdit1->lines(); ++line) {
    SynEdit1->markerDelete(line, kMarkSaved);
    SynEdit1->markerAdd(line, kMarkModified);
  }
}

void TForm1::markLinesSaved() {
  for (int line = SynEdit1->markerFindNext(0, 1 << kMarkModified); line >= 0;
       line = SynEdit1->markerFindNext(line + 1, 1 << kMarkModified)) {
    SynEdit1->markerDelete(line, kMarkModified);
    SynEdit1->markerAdd(line, kMarkSaved);
  }
}

void TForm1::applyFontSize() {
  QFont font = editorFont(FONTSIZE);
  SynEdit1->setFont(font);
  SynXBSyn1->setBaseFont(font);
  SynEdit1->setMarginsFont(font);
  xb->setFont(font);
  Log->setFont(font);
}

void TForm1::listPackages() {
  while (cbExt->count() > 1) cbExt->removeItem(1);
  auto lib = fileutil::findNoCase(ss(programDir_), "LIB");
  if (!lib || !fileutil::dirExists(*lib)) return;
  QDir dir(qs(*lib));
  QStringList names;
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
    if (info.suffix().compare("xbpkg", Qt::CaseInsensitive) == 0) names << info.fileName();
  }
  for (const QString& name : names) cbExt->addItem("./LIB/" + name);
}

// ---------------------------------------------------------------------------
// Showing, closing, dropping

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    FormShow();
  }
}

void TForm1::FormShow() {
  if (FormPrefs) {
    FormPrefs->setPrefs(uwincore::readPrefs(PREFS));
    DEFDEV = FormPrefs->deviceText();
    GroupBoxIntegration->setVisible(FormPrefs->target() != 0);
  }
  CharTab->selectSetTab(2);
  StatusBar1Resize();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    guarded([this] {
      if (PREFS.isOpen()) {
        uwincore::writeShutdown(PREFS, x(), y(), height(), width(), DATADSK);
        PREFS.close();
      }
    });
    guarded([this] {
      if (!SynEdit1->text().isEmpty()) SAVEFILE();
    });
  }
  event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  StatusBar1Resize();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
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

void TForm1::FilesDropped(const QStringList& files) {
  if (files.isEmpty()) return;
  const QString& path = files.first();
  if (udialogs::message(this, QMessageBox::Question, "Drop File", "Load file " + path + " ?",
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  SAVEFILE();
  LOADFILE(path);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == xb->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    xb->setReadOnly(false);  // editable until the next translation
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    for (QPlainTextEdit* memo : {MemoIntLoad, MemoIntRun, MemoIntCompile}) {
      if (watched == memo->viewport()) fillDefaultScript(memo);
    }
  } else if (watched == PanelInt && event->type() == QEvent::Resize) {
    layoutPanelInt();
  } else if (watched == GroupBoxIntegration && event->type() == QEvent::Resize) {
    layoutIntegration();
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

void TForm1::layoutPanelInt() {
  int a = (PanelInt->width() - 384) / 4;
  int y = (PanelInt->height() - 30) / 2;
  BbIntLoad->setGeometry(a, y, 128, 30);
  BbIntRun->setGeometry(2 * a + 128, y, 128, 30);
  BbIntCompile->setGeometry(3 * a + 256, y, 128, 30);
}

void TForm1::layoutIntegration() {
  int w = (GroupBoxIntegration->width() - 80) / 3;
  int top = 24;
  int memoHeight = GroupBoxIntegration->height() - top - 40;
  MemoIntLoad->setGeometry(10, top, w, memoHeight);
  MemoIntRun->setGeometry(w + 20, top, w, memoHeight);
  MemoIntCompile->setGeometry(2 * w + 30, top, w, memoHeight);
  int boxTop = top + memoHeight + 6;
  CBIntAutoLoad->setGeometry(20, boxTop, w, 24);
  CBIntAutoRun->setGeometry(w + 30, boxTop, w, 24);
  CBIntAutoCompile->setGeometry(2 * w + 40, boxTop, w, 24);
}

void TForm1::AutoBoxClick(QCheckBox* box) {
  if (!box->isChecked()) return;
  for (QCheckBox* other : {CBIntAutoLoad, CBIntAutoRun, CBIntAutoCompile}) {
    if (other != box) other->setChecked(false);
  }
}

// ---------------------------------------------------------------------------
// Log and status

void TForm1::WRITELOGLINE(int32_t level, const std::string& message) { log_.WRITELOGLINE(level, message); }

void TForm1::TrackBarVerboseChange(int position) {
  TrackBarVerbose->setToolTip(qs(uwincore::verbosityName(position)));
  log_.setVerbosity(position);
}

void TForm1::UPDATESTATUSEDIT() {
  int line = 0, index = 0;
  SynEdit1->getCursorPosition(&line, &index);
  StatusPanels[1]->setText(QString("Line %1  Col %2").arg(line + 1).arg(index + 1));
  int selected = SynEdit1->hasSelectedText() ? SynEdit1->selectedText().length() : 0;
  StatusPanels[4]->setText(selected > 0 ? QString("%1 char selected.").arg(selected) : QString());
}

void TForm1::StatusBar1Resize() {
  if (!StatusBar1 || !Memstat1) return;
  bool mem32k = PREFS.isOpen() ? uwincore::readMem32k(PREFS) : true;
  uwincore::TGauge g = uwincore::computeGauge(width(), STATREC.Size, mem32k);
  Memstat1->setGeometry(g.Left, 4, g.Width, 24);
  Memstat2->setGeometry(g.Left, 4, g.Filled, 24);
  Memstat2->setStyleSheet(QString("QFrame { background: %1; border: 1px solid grey; }").arg(colourName(g.Colour)));
  Memstat2->setProperty("gaugeColour", colourName(g.Colour));
  Memstat1->setToolTip(qs(g.Hint));
  Memstat2->setToolTip(qs(g.Hint));
  Memstat1->raise();
  Memstat2->raise();
  StatusPanels[2]->setText(QString("Errors: %1").arg(STATREC.Errors));
  StatusPanels[3]->setText(QString("Warnings: %1").arg(STATREC.Warnings));
}

QString TForm1::panelText(int panel) const {
  return panel >= 0 && panel < 5 ? StatusPanels[static_cast<size_t>(panel)]->text() : QString();
}

void TForm1::MenuItemLogSaveClick() {
  QString path = qs(fileutil::changeFileExt(ss(SXBFILE), ".log"));
  writeLinesAtomically(path, textLines(Log->toPlainText(), true));
  udialogs::showMessage(this, "Velmora", "Logfile " + path + " written.");
}

void TForm1::MenuItemLogClearClick() {
  Log->clear();
  log_.resetCounts();
}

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

std::vector<std::string> TForm1::editorLines() const { return textLines(SynEdit1->text(), true); }

uproject::TProject TForm1::projectFromFields() const {
  uproject::TProject p;
  p.FileSXB = ss(EdFileSXB->text());
  p.FileXBtxt = ss(EdFileXBtxt->text());
  p.FileXB = ss(EdFileXB->text());
  p.FileMerge = ss(EdFileXBM->text());
  p.FileVXRef = ss(EdFileVXR->text());
  p.FileCharSet = ss(EdFileCSet->text());
  p.BuildToken = cbtkn->isChecked();
  p.BuildMerge = cbMrg->isChecked();
  p.LineStart = ss(MaskEdit1->text());
  p.LineInc = ss(MaskEdit2->text());
  p.LineGOSUB = ss(MaskEdit3->text());
  p.LineSUB = ss(MaskEdit4->text());
  p.MemBase = ss(cbMemBase->currentText());
  p.TiBas = cbTiBas->isChecked();
  p.Verbose = TrackBarVerbose->value();
  p.Debug = cbDebug->isChecked();
  p.Package = ss(cbExt->currentText());
  p.User = ss(EdFileLib->text());
  p.Standard = cbStandardLib->isChecked();
  p.LCLink = cbLcLink->isChecked();
  p.Command = ss(EdCommand->text());
  p.Active = cbCommand->isChecked();
  auto script = [](const QPlainTextEdit* memo, const QCheckBox* box) {
    uproject::TScript s;
    s.Lines = textLines(memo->toPlainText(), false);
    s.Auto = box->isChecked();
    return s;
  };
  p.IntLoad = script(MemoIntLoad, CBIntAutoLoad);
  p.IntRun = script(MemoIntRun, CBIntAutoRun);
  p.IntCompile = script(MemoIntCompile, CBIntAutoCompile);
  return p;
}

void TForm1::fieldsFromProject(const uproject::TProject& p) {
  EdFileXBtxt->setText(qs(p.FileXBtxt));
  EdFileXB->setText(qs(p.FileXB));
  EdFileXBM->setText(qs(p.FileMerge));
  EdFileVXR->setText(qs(p.FileVXRef));
  EdFileCSet->setText(qs(p.FileCharSet));
  cbtkn->setChecked(p.BuildToken);
  cbMrg->setChecked(p.BuildMerge);
  MaskEdit1->setText(qs(p.LineStart));
  MaskEdit2->setText(qs(p.LineInc));
  MaskEdit3->setText(qs(p.LineGOSUB));
  MaskEdit4->setText(qs(p.LineSUB));
  cbMemBase->setCurrentIndex(cbMemBase->findText(qs(p.MemBase)));  // exact match, else nothing
  cbTiBas->setChecked(p.TiBas);
  cbDebug->setChecked(p.Debug);
  TrackBarVerbose->setValue(p.Verbose);
  EdFileLib->setText(qs(p.User));
  cbStandardLib->setChecked(p.Standard);
  cbLcLink->setChecked(p.LCLink);
  cbExt->setCurrentIndex(cbExt->findText(qs(p.Package)));
  EdCommand->setText(qs(p.Command));
  cbCommand->setChecked(p.Active);
  auto script = [](const uproject::TScript& s, QPlainTextEdit* memo, QCheckBox* box) {
    QStringList lines;
    for (const std::string& line : s.Lines) lines << qs(line);
    memo->setPlainText(lines.join('\n'));
    box->setChecked(s.Auto);
  };
  script(p.IntLoad, MemoIntLoad, CBIntAutoLoad);
  script(p.IntRun, MemoIntRun, CBIntAutoRun);
  script(p.IntCompile, MemoIntCompile, CBIntAutoCompile);
}

bool TForm1::LOADFILE(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    udialogs::error(this, "Error", "File " + path + " not found.");
    return false;
  }
  QByteArray bytes = readBytes(path);
  std::vector<std::string> lines = strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  SynEdit1->setText(QString::fromLatin1(QByteArray::fromStdString(strutil::join(lines, "\n"))));
  SynEdit1->markerDeleteAll(kMarkModified);
  SynEdit1->markerDeleteAll(kMarkSaved);
  SynEdit1->setModified(false);
  SynEdit1->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
  setWindowTitle("Velmora - " + path);
  Log->clear();
  SXBFILE = path;
  EdFileSXB->setText(path);
  QString projectFile = qs(uproject::projectFileFor(ss(path)));
  EdFilePrj->setText(projectFile);
  uproject::TProject project = uproject::loadProject(ss(projectFile), ss(path));
  fieldsFromProject(project);
  std::string cset = ss(EdFileCSet->text());
  if (!uTICharset::LOADCSET(cset)) WRITELOGLINE(2, "Charset File " + cset + " not loaded.");
  CharTab->reloadFromCharset();
  xb->clear();
  log_.resetCounts();
  WRITELOGLINE(-1, "File " + ss(path) + " loaded.");
  VXRLOADED = false;
  TabSheet6Show();
  return true;
}

std::vector<std::string> TForm1::defaultScript(const QPlainTextEdit* memo) const {
  std::string dev = ss(DEFDEV);
  if (memo == MemoIntLoad) return uintegration::defaultLoadScript(dev, ss(EdFileXB->text()));
  if (memo == MemoIntRun) return uintegration::defaultRunScript(dev, ss(EdFileXB->text()));
  return uintegration::defaultCompileScript(dev, ss(EdFileXB->text()), ss(EdFileXBM->text()), ss(ASSPATH));
}

void TForm1::fillDefaultScript(QPlainTextEdit* memo) {
  if (!memo->toPlainText().isEmpty()) return;
  QStringList lines;
  for (const std::string& line : defaultScript(memo)) lines << qs(line);
  memo->setPlainText(lines.join('\n'));
}

void TForm1::SAVEFILE() {
  if (SXBFILE.isEmpty()) {
    if (strutil::trim(ss(SynEdit1->text())).empty()) return;  // nothing to save
    QString path = udialogs::fileDialog(this, "Save new file", kSourceFilter, "sxb", true);
    if (!path.isEmpty()) {
      SXBFILE = path;
      setWindowTitle("Velmora - " + path);
      EdFileSXB->setText(path);
      QString projectFile = qs(uproject::projectFileFor(ss(path)));
      EdFilePrj->setText(projectFile);
      uproject::DerivedNames names = uproject::defaultFileNames(ss(path));
      EdFileXBtxt->setText(qs(names.XBtxt));
      EdFileXB->setText(qs(names.XB));
      EdFileXBM->setText(qs(names.Merge));
      EdFileVXR->setText(qs(names.VXRef));
      EdFileCSet->setText(qs(names.CharSet));
      MaskEdit1->setText("100");
      MaskEdit2->setText("10");
      TrackBarVerbose->setValue(2);
    }
  }
  if (SXBFILE.isEmpty()) {
    udialogs::warning(this, "Warning", "Save file cancelled.");
    throw SaveCancelled{};
  }
  // Trailing blanks are not kept.
  std::vector<std::string> lines = editorLines();
  for (std::string& line : lines) {
    size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
  }
  writeLinesAtomically(SXBFILE, lines);
  markLinesSaved();
  SynEdit1->setModified(false);
  writeLinesAtomically(EdFileXBtxt->text(), textLines(xb->toPlainText(), true));
  if (cbExt->currentIndex() < 0) cbExt->setCurrentIndex(0);
  CharTab->flushPendingEdits();
  uTICharset::SAVECSET(ss(EdFileCSet->text()));
  for (QPlainTextEdit* memo : {MemoIntLoad, MemoIntRun, MemoIntCompile}) fillDefaultScript(memo);
  uproject::saveProject(ss(EdFilePrj->text()), projectFromFields());
}

void TForm1::MenuOpenClick() {
  QString path = udialogs::fileDialog(this, "Open existing file", kSourceFilter, "sxb", false);
  if (path.isEmpty()) return;
  if (strutil::upper(fileutil::extractFileExt(ss(path))) == ".XBP") {
    std::string source = uproject::sourceOfProject(ss(path));
    // The default "<project>.SXB" also finds "<project>.sxb".
    if (!fileutil::fileExists(source)) {
      if (auto found = fileutil::findNoCase(fileutil::extractFilePath(source), fileutil::extractFileName(source)))
        source = *found;
    }
    path = qs(source);
  }
  LOADFILE(path);
  PageControl1->setCurrentIndex(0);
}

void TForm1::MenuSaveClick() { SAVEFILE(); }

void TForm1::MenuNewClick() {
  SAVEFILE();
  SXBFILE.clear();
  setWindowTitle("Velmora - New File");
  for (QLineEdit* field : {EdFileSXB, EdFilePrj, EdFileXBtxt, EdFileXB, EdFileXBM, EdFileVXR, EdFileCSet, EdFileLib,
                           EdCommand})
    field->clear();
  cbExt->setCurrentIndex(0);
  SynEdit1->clear();
  SynEdit1->markerDeleteAll(kMarkModified);
  SynEdit1->markerDeleteAll(kMarkSaved);
  xb->clear();
  Log->clear();
  for (QPlainTextEdit* memo : {MemoIntLoad, MemoIntRun, MemoIntCompile}) memo->clear();
  uTICharset::INITCSET();
  CharTab->reloadFromCharset();
  log_.resetCounts();
  UPDATEAUTOCOMPLETE();
}

void TForm1::MenuImportClick() {
  uimport::REGISTERDBG(log_.proc());
  SAVEFILE();
  // The dialog's own exec starts with the file choice, so it is not routed
  // through execForm (whose test hook would skip that choice).
  int result = FormImport->exec();
  WRITELOGLINE(5, "Modal Result: " + std::to_string(result));
  if (result != TFormImport::kMrOk) return;
  MenuNewClick();
  SynEdit1->setText(FormImport->sxbText());  // the transfer logs its own lines
}

void TForm1::MenuExitClick() { close(); }

void TForm1::MenuUndoClick() { SynEdit1->undo(); }

void TForm1::MnHexBinClick() { udialogs::execForm(FormHex2Bin); }
void TForm1::MnTiFilesEditClick() {
  // The disk shortcuts belong to the main window; the editor borrows them.
  FormTiFiles->setShortcuts(DATADSK);
  udialogs::execForm(FormTiFiles);
  DATADSK = FormTiFiles->shortcuts();
}

// ---------------------------------------------------------------------------
// Build

void TForm1::fillContext(ubuild::BuildContext& ctx) {
  ctx.project = projectFromFields();
  ctx.sxbFile = ss(SXBFILE);
  ctx.projectFile = ss(EdFilePrj->text());
  ctx.programDir = ss(programDir_);
  ctx.integrationTarget = FormPrefs ? FormPrefs->target() : 0;
  ctx.log = &log_;
  ctx.saveFile = [this, &ctx] {
    SAVEFILE();
    // The first save of a new text fills the file names.
    ctx.project = projectFromFields();
    ctx.sxbFile = ss(SXBFILE);
    ctx.projectFile = ss(EdFilePrj->text());
  };
  ctx.showXb = [this](const std::string& path) { showXbFile(path); };
  ctx.clearVxrLoaded = [this] { VXRLOADED = false; };
  ctx.clearLog = [this] { Log->clear(); };
  ctx.summarize = [this](const ubuild::BuildSummary& summary) { summarize(summary); };
  ctx.pause = [this](int ms) { pause(ms); };
  ctx.shortTime = [] { return ss(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat)); };
  ctx.shortDate = [] { return ss(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)); };
}

void TForm1::showXbFile(const std::string& path) {
  QFile file(qs(path));
  xb->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString());
  xb->setReadOnly(true);
}

void TForm1::summarize(const ubuild::BuildSummary& summary) {
  PageControl1->setCurrentWidget(TabSheet3);
  PanelInt->setVisible(summary.showIntegrationPanel);
  if (summary.showIntegrationPanel) PanelInt->setFocus();
  StatusBar1->setToolTip("Build time: " + QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  StatusBar1Resize();
  if (!summary.attention.empty()) udialogs::error(this, "Attention", qs(summary.attention));
}

void TForm1::pause(int milliseconds) {
  // The window keeps painting while it waits; input is held back so that
  // nothing else starts before the pause is over.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::MenuSXBtoXBClick() {
  ubuild::BuildContext ctx;
  fillContext(ctx);
  ubuild::MenuSXBtoXBClick(ctx);
}

void TForm1::MenuTokenizeClick() {
  // Short names typed on the Variables tab reach the tokenizer even when
  // the tab is still in front.
  if (PageControl1->currentWidget() == TabSheet6) TabSheet6Hide();
  ubuild::BuildContext ctx;
  fillContext(ctx);
  ubuild::MenuTokenizeClick(ctx);
}

void TForm1::MenuBuildClick() {
  if (PageControl1->currentWidget() == TabSheet6) TabSheet6Hide();
  ubuild::BuildContext ctx;
  fillContext(ctx);
  runAutoScript(ubuild::MenuBuildClick(ctx));
}

void TForm1::MenuTIdBitClick() {
  ubuild::BuildContext ctx;
  fillContext(ctx);
  ubuild::MenuTIdBitClick(ctx);
}

// ---------------------------------------------------------------------------
// Integration

void TForm1::runAutoScript(ubuild::AutoScript script) {
  switch (script) {
    case ubuild::AutoScript::Load: BbIntLoadClick(); break;
    case ubuild::AutoScript::Run: BbIntRunClick(); break;
    case ubuild::AutoScript::Compile: BbIntCompileClick(); break;
    default: break;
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

uintegration::ConfirmProc TForm1::confirmBox() {
  return [this](const std::string& title, const std::string& question) {
    return udialogs::message(this, QMessageBox::Question, qs(title), qs(question),
                             QMessageBox::Yes | QMessageBox::Cancel) == QMessageBox::Yes;
  };
}

bool TForm1::SENDCOMMAND(const std::vector<std::string>& lines) {
  return uintegration::SENDCOMMAND(lines, integrationSettings(), uwinkeysend::keySender(), log_.proc(), confirmBox());
}

void TForm1::integrationClick(uintegration::ScriptKind kind, QPlainTextEdit* memo) {
  uintegration::sendScript(kind, textLines(memo->toPlainText(), false), integrationSettings(),
                           uwinkeysend::keySender(), log_.proc(), confirmBox());
  Log->viewport()->update();
}

void TForm1::BbIntLoadClick() { integrationClick(uintegration::ScriptKind::Load, MemoIntLoad); }
void TForm1::BbIntRunClick() { integrationClick(uintegration::ScriptKind::Run, MemoIntRun); }
void TForm1::BbIntCompileClick() { integrationClick(uintegration::ScriptKind::Compile, MemoIntCompile); }

// ---------------------------------------------------------------------------
// Preferences and Help

void TForm1::MenuPrefClick() {
  FormPrefs->EdAssembler->setText(ASSPATH);
  FormPrefs->SpinEditFontSize->setValue(FONTSIZE);
  if (udialogs::execForm(FormPrefs) == QDialog::Accepted) FONTSIZE = FormPrefs->SpinEditFontSize->value();
  applyFontSize();
  uwincore::writePrefs(PREFS, FONTSIZE, FormPrefs->prefs(), ss(FormPrefs->EdAssembler->text()));
  DEFDEV = FormPrefs->deviceText();
  ASSPATH = FormPrefs->EdAssembler->text();
  GroupBoxIntegration->setVisible(FormPrefs->target() != 0);
}

void TForm1::MenuHelpManualClick() {
  WRITELOGLINE(2, "Opening Velmora manual.");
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
  if (!udialogs::openUrl(qs(uwincore::readWebsite(PREFS)))) WRITELOGLINE(2, "Failed.");
}

void TForm1::MenuHelpAboutClick() { udialogs::execForm(FormAbout); }
