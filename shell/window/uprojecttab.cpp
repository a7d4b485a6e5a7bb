/*
 * Builds the Project tab's five groups and moves a project's settings between the widgets and
 * uproject::TProject. It also records which output-path fields the user edited in this session
 * (typed_, reported by typedPaths). It keeps the command as the project file gave it
 * (loadedCommand), so a typed command can be told apart from the project's. The integration group
 * positions its three script memos by hand on each resize, and double-clicking an empty memo fills
 * it with a default script. Loading a project or clearing for new text empties typed_. The package
 * combo box always keeps an empty first item, followed by the packages found in LIB.
 */
#include "shell/window/uprojecttab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "shell/integration/uintegration.h"
#include "shell/window/uwincore.h"
#include "shell/window/wintext.h"

namespace {

using wintext::named;
using wintext::qs;
using wintext::ss;

QLineEdit* edit(QWidget* parent, const char* name, const char* hint) {
  auto* e = named(new QLineEdit(parent), name);
  // A null hint leaves the field without a tooltip.
  if (hint) e->setToolTip(QString::fromLatin1(hint));
  return e;
}

// A script memo's lines; a final line break does not start another line.
std::vector<std::string> memoLines(const QPlainTextEdit* memo) {
  // The text goes through UTF-8 bytes, so strutil::splitLines works on a byte view.
  QByteArray bytes = memo->toPlainText().toUtf8();
  return strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Marks the item of a package that a project names but that is not in LIB.
constexpr int kNotInstalledRole = Qt::UserRole + 1;

}  // namespace

TProjectTab::TProjectTab(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  buildFiles();
  buildParameters();
  buildLibraries();
  buildPostProcessing();
  buildIntegration();
  // The groups are added in this order, after all five build steps have created them.
  for (QWidget* group : {static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(GroupBox4),
                         static_cast<QWidget*>(GroupBoxLibraries), static_cast<QWidget*>(GroupBoxPostProcess),
                         static_cast<QWidget*>(GroupBoxIntegration)})
    layout->addWidget(group);
  layout->addStretch();
  // Any change to the package, the user library or the standard-library box emits
  // librariesChanged.
  connect(cbExt, &QComboBox::currentIndexChanged, this, &TProjectTab::librariesChanged);
  connect(EdFileLib, &QLineEdit::textChanged, this, &TProjectTab::librariesChanged);
  connect(cbStandardLib, &QCheckBox::toggled, this, &TProjectTab::librariesChanged);
  for (QLineEdit* field : outputFields()) {
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
      // Only fields the user edited count, because setText() resets isModified(). Both the raw and
      // the trimmed text are inserted, so " out.xb " adds " out.xb " and "out.xb".
      if (field->isModified()) typed_.insert({ss(field->text()), strutil::trim(ss(field->text()))});
    });
  }
}

std::vector<QLineEdit*> TProjectTab::outputFields() const {
  // These six fields are the outputs. The source, project, assembly and library fields are not
  // among them.
  return {EdFileXBtxt, EdFileXB, EdFileXBM, EdFileVXR, EdFileCSet, EdFileDisk};
}

std::set<std::string> TProjectTab::typedPaths() const {
  // A copy is taken so the method stays const while it adds fields that have not yet finished
  // editing.
  std::set<std::string> typed = typed_;
  // A field still being edited when a build starts.
  for (QLineEdit* field : outputFields())
    if (field->isModified()) typed.insert({ss(field->text()), strutil::trim(ss(field->text()))});
  // A field cleared to blank or whitespace would add the empty string; removing it keeps "" out of
  // the result.
  typed.erase(std::string());
  return typed;
}

void TProjectTab::buildFiles() {
  GroupBox1 = named(new QGroupBox("Files ", this), "GroupBox1");
  auto* files = new QGridLayout(GroupBox1);
  EdFileSXB = edit(GroupBox1, "EdFileSXB", "Use File / Open to change primary file.");
  EdFileXBtxt = edit(GroupBox1, "EdFileXBtxt", "PC Text File of your Extended Basic Program.");
  EdFileXB = edit(GroupBox1, "EdFileXB",
                  "Machine-readable Extended Basic Program to store in a FIAD Disk or transfer to the TI.");
  EdFileXBM =
      edit(GroupBox1, "EdFileXBM",
           "Merge-Format of your Extended Basic Program to store in a FIAD Disk, i.e. to use directly with "
           "the ISABELLA Compiler.");
  EdFilePrj = edit(GroupBox1, "EdFilePrj", "Project File associated with the SXB-Program");
  EdFileVXR = edit(GroupBox1, "EdFileVXR", nullptr);
  EdFileCSet = edit(GroupBox1, "EdFileCSet", nullptr);
  EdFileDisk = edit(GroupBox1, "EdFileDisk",
                    "Optional disk image (.dsk): every build also puts the program and the MERGE file on it, "
                    "replacing older versions. Empty for none.");
  EdFileDisk->setPlaceholderText("none");
  EdFileAsm = edit(GroupBox1, "EdFileAsm",
                   "Optional assembly source: every build then assembles it with Ovra in the form beside it "
                   "(image: E/A 5 program files, cart: ROM image, bin: raw binary, xb: code inside an XB "
                   "program); image and xb files also go on the disk image. Empty for none.");
  EdFileAsm->setPlaceholderText("none");
  cbAsmForm = named(new QComboBox(GroupBox1), "cbAsmForm");
  for (const char* form : uproject::kAssemblyForms) cbAsmForm->addItem(form);
  cbAsmForm->setToolTip(EdFileAsm->toolTip());
  // The source and project names are shown read-only, with the window color as background.
  // showSourceNames fills them.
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
  // Each row takes the next grid row, in this order. The assembly row follows last, with the form
  // combo box in column 2.
  const Row rows[] = {
      {"Structured XB ", EdFileSXB, nullptr},    {"Extended Basic Text", EdFileXBtxt, nullptr},
      {"Extended Basic Token", EdFileXB, cbtkn}, {"Extended Basic Merge", EdFileXBM, cbMrg},
      {"Velmora Project", EdFilePrj, nullptr},   {"Variable X-Ref", EdFileVXR, nullptr},
      {"Char Definitions", EdFileCSet, nullptr}, {"Disk Image", EdFileDisk, nullptr}};
  int r = 0;
  for (const Row& row : rows) {
    files->addWidget(new QLabel(row.label, GroupBox1), r, 0);
    files->addWidget(row.field, r, 1);
    if (row.box) files->addWidget(row.box, r, 2);
    ++r;
  }
  files->addWidget(new QLabel("Assembly", GroupBox1), r, 0);
  files->addWidget(EdFileAsm, r, 1);
  files->addWidget(cbAsmForm, r, 2);
  files->setColumnStretch(1, 1);
}

void TProjectTab::buildParameters() {
  GroupBox4 = named(new QGroupBox("Parameters ", this), "GroupBox4");
  auto* params = new QFormLayout(GroupBox4);
  // Each field accepts digits and spaces up to `digits` characters. For example, 5 gives the
  // pattern "[0-9 ]{0,5}". The validator is parented to its field.
  auto number = [&](const char* name, const char* text, int digits) {
    auto* e = named(new QLineEdit(text, GroupBox4), name);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString("[0-9 ]{0,%1}").arg(digits)), e));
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
  // Levels 0 to 5, with 3 as the default. The value is set before the connection and before
  // LabelVerbose exists, so no change signal reaches showVerbosity while the label is unset. The
  // label is filled explicitly below.
  TrackBarVerbose->setValue(3);
  TrackBarVerbose->setToolTip(qs(uwincore::verbosityName(3)));
  connect(TrackBarVerbose, &QSlider::valueChanged, this, &TProjectTab::TrackBarVerboseChange);
  // The level as a number and a name beside the slider.
  LabelVerbose = named(new QLabel(GroupBox4), "LabelVerbose");
  auto* verboseRow = new QHBoxLayout();
  verboseRow->addWidget(TrackBarVerbose);
  verboseRow->addWidget(LabelVerbose, 1);
  params->addRow("Log-File Verbosity", verboseRow);
  showVerbosity(TrackBarVerbose->value());
  cbDebug = named(new QCheckBox(" include debug lines", GroupBox4), "cbDebug");
  cbDebug->setChecked(true);
  params->addRow("Debug", cbDebug);
  cbMemBase = named(new QComboBox(GroupBox4), "cbMemBase");
  for (const char* choice : uproject::kMemBaseChoices) cbMemBase->addItem(choice);
  cbMemBase->setCurrentIndex(0);
  params->addRow("Memory Base", cbMemBase);
  cbTiBas = named(new QCheckBox("TI BASIC", GroupBox4), "cbTiBas");
  params->addRow("", cbTiBas);
  cbCheck = named(new QCheckBox(" check as the TI would", GroupBox4), "cbCheck");
  cbCheck->setChecked(true);
  cbCheck->setToolTip(
      "Build Project checks the translated program for what the TI would report when a line is typed, when "
      "RUN starts or when a line runs; errors stop the build. Turn it off for a program that relies on a quirk.");
  params->addRow("Check", cbCheck);
}

void TProjectTab::buildLibraries() {
  GroupBoxLibraries = named(new QGroupBox("Libraries ", this), "GroupBoxLibraries");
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
}

void TProjectTab::buildPostProcessing() {
  GroupBoxPostProcess = named(new QGroupBox("Post-Processing", this), "GroupBoxPostProcess");
  auto* post = new QFormLayout(GroupBoxPostProcess);
  EdCommand = edit(GroupBoxPostProcess, "EdCommand",
                   "Enter a command to be executed after the build process has been completed successfully.");
  post->addRow("Command", EdCommand);
  cbCommand = named(new QCheckBox("Active ", GroupBoxPostProcess), "cbCommand");
  post->addRow("", cbCommand);
}

void TProjectTab::buildIntegration() {
  GroupBoxIntegration = named(new QGroupBox("Integration ", this), "GroupBoxIntegration");
  // The group has no layout manager; layoutIntegration positions its children, and this height
  // leaves room for them.
  GroupBoxIntegration->setMinimumHeight(190);
  MemoIntLoad = named(new QPlainTextEdit(GroupBoxIntegration), "MemoIntLoad");
  MemoIntRun = named(new QPlainTextEdit(GroupBoxIntegration), "MemoIntRun");
  MemoIntCompile = named(new QPlainTextEdit(GroupBoxIntegration), "MemoIntCompile");
  CBIntAutoLoad = named(new QCheckBox("Auto-Load", GroupBoxIntegration), "CBIntAutoLoad");
  CBIntAutoRun = named(new QCheckBox("Auto-Run", GroupBoxIntegration), "CBIntAutoRun");
  CBIntAutoCompile = named(new QCheckBox("Auto-Compile", GroupBoxIntegration), "CBIntAutoCompile");
  for (QPlainTextEdit* memo : {MemoIntLoad, MemoIntRun, MemoIntCompile}) {
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Mouse events of a QPlainTextEdit go to its viewport, so the double-click filter is installed
    // there.
    memo->viewport()->installEventFilter(this);
  }
  for (QCheckBox* box : {CBIntAutoLoad, CBIntAutoRun, CBIntAutoCompile}) {
    connect(box, &QCheckBox::clicked, this, [this, box] { AutoBoxClick(box); });
  }
  // The filter also watches this group's resize events to position the memos again.
  GroupBoxIntegration->installEventFilter(this);
  GroupBoxIntegration->hide();
}

bool TProjectTab::eventFilter(QObject* watched, QEvent* event) {
  // A double-click on a memo's viewport fills that memo only when it is empty. The event is still
  // passed on afterwards.
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (QPlainTextEdit* memo : {MemoIntLoad, MemoIntRun, MemoIntCompile}) {
      if (watched == memo->viewport()) fillDefaultScript(memo);
    }
  } else if (watched == GroupBoxIntegration && event->type() == QEvent::Resize) {
    layoutIntegration();
  }
  return QWidget::eventFilter(watched, event);
}

void TProjectTab::layoutIntegration() {
  // Three equal columns. For example, at width 680 and height 190, w is 200: the memos start at x
  // 10, 220 and 430 and are 126 high, and the boxes sit at y 156, each 10 pixels right of its
  // memo.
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

void TProjectTab::AutoBoxClick(QCheckBox* box) {
  // Unchecking a box changes nothing else. Checking one clears the other two, so clicks leave at
  // most one auto action. setChecked() does not emit clicked, so this does not recurse.
  if (!box->isChecked()) return;
  for (QCheckBox* other : {CBIntAutoLoad, CBIntAutoRun, CBIntAutoCompile}) {
    if (other != box) other->setChecked(false);
  }
}

void TProjectTab::showVerbosity(int position) {
  TrackBarVerbose->setToolTip(qs(uwincore::verbosityName(position)));
  // For example, position 3 shows "3 " followed by that level's name.
  LabelVerbose->setText(QString("%1 %2").arg(position).arg(qs(uwincore::verbosityName(position))));
}

void TProjectTab::TrackBarVerboseChange(int position) {
  showVerbosity(position);
  // The label is updated before the signal goes out.
  emit verbosityChanged(position);
}

uproject::TProject TProjectTab::projectFromFields() const {
  uproject::TProject p;
  p.FileSXB = ss(EdFileSXB->text());
  p.FileXBtxt = ss(EdFileXBtxt->text());
  p.FileXB = ss(EdFileXB->text());
  p.FileMerge = ss(EdFileXBM->text());
  p.FileVXRef = ss(EdFileVXR->text());
  p.FileCharSet = ss(EdFileCSet->text());
  // Disk image and assembly paths are trimmed, so a field holding only spaces yields an empty
  // path. The other file names are taken as typed.
  p.FileDisk = strutil::trim(ss(EdFileDisk->text()));
  p.FileAssembly = strutil::trim(ss(EdFileAsm->text()));
  p.AssemblyForm = ss(cbAsmForm->currentText());
  p.BuildToken = cbtkn->isChecked();
  p.BuildMerge = cbMrg->isChecked();
  p.LineStart = ss(MaskEdit1->text());
  p.LineInc = ss(MaskEdit2->text());
  p.LineGOSUB = ss(MaskEdit3->text());
  p.LineSUB = ss(MaskEdit4->text());
  p.MemBase = ss(cbMemBase->currentText());
  p.TiBas = cbTiBas->isChecked();
  p.BuildCheck = cbCheck->isChecked();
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
    s.Lines = memoLines(memo);
    s.Auto = box->isChecked();
    return s;
  };
  p.IntLoad = script(MemoIntLoad, CBIntAutoLoad);
  p.IntRun = script(MemoIntRun, CBIntAutoRun);
  p.IntCompile = script(MemoIntCompile, CBIntAutoCompile);
  return p;
}

void TProjectTab::fieldsFromProject(const uproject::TProject& p) {
  // Names typed for the project before belong to it, not to this one.
  typed_.clear();
  EdFileXBtxt->setText(qs(p.FileXBtxt));
  EdFileXB->setText(qs(p.FileXB));
  EdFileXBM->setText(qs(p.FileMerge));
  EdFileVXR->setText(qs(p.FileVXRef));
  EdFileCSet->setText(qs(p.FileCharSet));
  EdFileDisk->setText(qs(p.FileDisk));
  EdFileAsm->setText(qs(p.FileAssembly));
  // The stored form is first passed through uproject::assemblyForm. If no item matches, findText
  // gives -1 and the combo box shows no selection.
  cbAsmForm->setCurrentIndex(cbAsmForm->findText(qs(uproject::assemblyForm(p.AssemblyForm))));
  cbtkn->setChecked(p.BuildToken);
  cbMrg->setChecked(p.BuildMerge);
  MaskEdit1->setText(qs(p.LineStart));
  MaskEdit2->setText(qs(p.LineInc));
  MaskEdit3->setText(qs(p.LineGOSUB));
  MaskEdit4->setText(qs(p.LineSUB));
  cbMemBase->setCurrentIndex(cbMemBase->findText(qs(p.MemBase)));  // exact match, else nothing
  cbTiBas->setChecked(p.TiBas);
  cbCheck->setChecked(p.BuildCheck);
  cbDebug->setChecked(p.Debug);
  // The slider keeps the value within 0 to 5. A change emits verbosityChanged through
  // TrackBarVerboseChange.
  TrackBarVerbose->setValue(p.Verbose);
  EdFileLib->setText(qs(p.User));
  cbStandardLib->setChecked(p.Standard);
  cbLcLink->setChecked(p.LCLink);
  // The package items from listPackages must already be in place, or a package that is installed
  // is shown as not installed.
  selectPackage(qs(p.Package));
  EdCommand->setText(qs(p.Command));
  // Kept untrimmed; TPostProcessingTrust::allow compares trimmed texts against it.
  loadedCommand = p.Command;
  cbCommand->setChecked(p.Active);
  auto script = [](const uproject::TScript& s, QPlainTextEdit* memo, QCheckBox* box) {
    QStringList lines;
    for (const std::string& line : s.Lines) lines << qs(line);
    // Lines are joined without a final break, matching memoLines, which does not start a line
    // after one.
    memo->setPlainText(lines.join('\n'));
    box->setChecked(s.Auto);
  };
  script(p.IntLoad, MemoIntLoad, CBIntAutoLoad);
  script(p.IntRun, MemoIntRun, CBIntAutoRun);
  script(p.IntCompile, MemoIntCompile, CBIntAutoCompile);
}

void TProjectTab::showSourceNames(const QString& sourcePath) {
  EdFileSXB->setText(sourcePath);
  // The project file name is derived from the source path.
  EdFilePrj->setText(qs(uproject::projectFileFor(ss(sourcePath))));
}

void TProjectTab::showDerivedNames(const QString& sourcePath) {
  // Only the five derived outputs are replaced; disk image and assembly keep their text. setText()
  // resets isModified(), so these names do not count as typed.
  uproject::DerivedNames names = uproject::defaultFileNames(ss(sourcePath));
  EdFileXBtxt->setText(qs(names.XBtxt));
  EdFileXB->setText(qs(names.XB));
  EdFileXBM->setText(qs(names.Merge));
  EdFileVXR->setText(qs(names.VXRef));
  EdFileCSet->setText(qs(names.CharSet));
}

void TProjectTab::clearForNewText() {
  for (QLineEdit* field : {EdFileSXB, EdFilePrj, EdFileXBtxt, EdFileXB, EdFileXBM, EdFileVXR, EdFileCSet,
                           EdFileDisk, EdFileAsm, EdFileLib, EdCommand})
    field->clear();
  cbAsmForm->setCurrentIndex(0);
  typed_.clear();
  loadedCommand.clear();
  // An empty name removes any not-installed item and selects the empty first item.
  selectPackage(QString());
  for (QPlainTextEdit* memo : {MemoIntLoad, MemoIntRun, MemoIntCompile}) memo->clear();
}

void TProjectTab::selectPackage(const QString& name) {
  // A package that is not installed here stays the project's: it is shown
  // as an item of its own, so that saving the project writes it back (and a
  // build says that it is missing); the item goes with the project.
  if (int stale = cbExt->findData(true, kNotInstalledRole); stale >= 0) cbExt->removeItem(stale);
  int index = cbExt->findText(name);
  // A named package that is not listed is appended and marked, so it stays selected and is written
  // back on save.
  if (index < 0 && !name.isEmpty()) {
    cbExt->addItem(name);
    index = cbExt->count() - 1;
    cbExt->setItemData(index, true, kNotInstalledRole);
    cbExt->setItemData(index, "This package is not installed in the LIB directory.", Qt::ToolTipRole);
  }
  cbExt->setCurrentIndex(index);
}

void TProjectTab::listPackages(const QString& programDir) {
  while (cbExt->count() > 1) cbExt->removeItem(1);
  // The LIB folder is looked up in programDir without regard to case. Without it, only the empty
  // choice remains.
  auto lib = fileutil::findNoCase(ss(programDir), "LIB");
  if (!lib || !fileutil::dirExists(*lib)) return;
  QDir dir(qs(*lib));
  QStringList names;
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
    // Only files whose suffix is xbpkg in any case are listed, sorted by name.
    if (info.suffix().compare("xbpkg", Qt::CaseInsensitive) == 0) names << info.fileName();
  }
  // Items carry a "./LIB/" prefix, so a project's package name has to use that form to match an
  // installed item.
  for (const QString& name : names) cbExt->addItem("./LIB/" + name);
}

std::vector<std::string> TProjectTab::defaultScript(const QPlainTextEdit* memo) const {
  // Without a scriptDefaults callback, the device is "DSK4" and the assembler path is empty.
  ScriptDefaults defaults = scriptDefaults ? scriptDefaults() : ScriptDefaults{"DSK4", QString()};
  std::string dev = ss(defaults.device);
  // The memo passed in selects the script. Any memo other than load or run gets the compile
  // script.
  if (memo == MemoIntLoad) return uintegration::defaultLoadScript(dev, ss(EdFileXB->text()));
  if (memo == MemoIntRun) return uintegration::defaultRunScript(dev, ss(EdFileXB->text()));
  return uintegration::defaultCompileScript(dev, ss(EdFileXB->text()), ss(EdFileXBM->text()),
                                            ss(defaults.assembler));
}

void TProjectTab::fillDefaultScript(QPlainTextEdit* memo) {
  // Text already in the memo is never replaced.
  if (!memo->toPlainText().isEmpty()) return;
  QStringList lines;
  for (const std::string& line : defaultScript(memo)) lines << qs(line);
  memo->setPlainText(lines.join('\n'));
}

void TProjectTab::fillEmptyScripts() {
  for (QPlainTextEdit* memo : {MemoIntLoad, MemoIntRun, MemoIntCompile}) fillDefaultScript(memo);
}
