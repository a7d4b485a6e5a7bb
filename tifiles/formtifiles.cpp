/*
 * Builds and runs the modal TI data-file editor: a folder tree on the left, header fields and a
 * record editor on the right, and four disk-shortcut buttons above. Host files open through
 * openFile, files inside a .dsk image through openDiskFile and a scratch copy, and program files
 * through showProgramListing as a read-only listing. Each fills the fields, records_ and the memo,
 * and keeps loadedFields_ so Discard can restore them. bbSaveClick writes with ute::SAVETIFILE, or
 * with saveIntoDisk when the shown path is the opened disk file. The edited flag is ute::DIRTY,
 * and each way of leaving a file asks mayLeaveFile first.
 */
#include "tifiles/formtifiles.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "disk/diskfile.h"
#include "lister/lister.h"
#include "tifiles/diskfoldermodel.h"
#include "tifiles/latin1text.h"
#include "tifiles/udskshortcut.h"

namespace ute = utifilesedit;

namespace {

const char* const kBinaryNote =
    "Some records hold bytes that are not text (a MERGE file or binary data): the records are shown in hex, "
    "one per line, and cannot be edited here. Saving keeps every byte.";
// %1 receives the program kind's name in showProgramListing.
const char* const kListingNote =
    "This is a program file (%1), shown as its Extended BASIC listing. The listing is read-only and Save is "
    "off: the program file is never changed here.";
const char* const kListingNotSaved = "Error: a program listing is shown; program files are not saved here.";

template <typename W>
W* named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QString qs(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string ss(const QString& s) {
  return s.toUtf8().toStdString();
}
std::string pathBytes(const QString& s) {
  return QFile::encodeName(s).toStdString();
}
QString pathText(const std::string& s) {
  return QFile::decodeName(QByteArray::fromStdString(s));
}

// items is any range of C strings, added as Latin-1 text in their order.
QComboBox* comboOf(QWidget* parent, const char* name, const auto& items) {
  auto* combo = named(new QComboBox(parent), name);
  for (const char* item : items) combo->addItem(QString::fromLatin1(item));
  return combo;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
  auto* edit = named(new QLineEdit(parent), name);
  edit->setReadOnly(true);
  // Wide enough for six digits plus a margin for the frame.
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("000000") + 16);
  return edit;
}

}  // namespace

// A shortcut dialog passed in is used as given; otherwise the window makes its own as a child.
TFormTiFiles::TFormTiFiles(QWidget* parent, TFormDSKx* dskx) : QDialog(parent) {
  setObjectName("FormTiFiles");
  setWindowTitle(ute::kCaption);
  setModal(true);
  resize(980, 640);

  FormDSKx = dskx ? dskx : new TFormDSKx(this);
  // Message boxes and the shortcut dialog are shown only through these two members. With
  // messageBox empty, errors are not shown and every question is answered with Cancel or No.
  messageBox = [](QWidget* p, QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, p);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  };
  execDialog = [](QDialog* dialog) { return dialog->exec(); };
  // Each shortcut starts labelled DSK with its position counting from 1, until setShortcuts
  // replaces the set.
  for (size_t i = 0; i < shortcuts_.size(); ++i) shortcuts_[i].Label = "DSK" + std::to_string(i + 1);

  auto* layout = new QVBoxLayout(this);

  // Disk shortcuts and the commands.
  auto* top = new QHBoxLayout();
  // The Tag property holds the shortcut number 1 to 4 that both click handlers check. The event
  // filter sees presses before the button turns them into clicks.
  for (int i = 0; i < 4; ++i) {
    QPushButton* b = named(new QPushButton(this), QString("bbDSK%1").arg(i + 1));
    b->setProperty("Tag", i + 1);
    b->setToolTip(ute::kHintDsk);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, i] { bbDSK1Click(i + 1); });
    bbDSK[static_cast<size_t>(i)] = b;
    top->addWidget(b);
  }
  top->addStretch();
  bbNew = named(new QPushButton("New", this), "bbNew");
  bbSave = named(new QPushButton("Save", this), "bbSave");
  bbExit = named(new QPushButton("Exit", this), "bbExit");
  bbSave->setToolTip("Save the records with the header (Ctrl+S)");
  bbSave->setShortcut(QKeySequence::Save);
  top->addWidget(bbNew);
  top->addWidget(bbSave);
  top->addWidget(bbExit);
  layout->addLayout(top);
  // The folder shown in the tree; a folder typed here is opened in the
  // tree, a file in the editor.
  auto* pathRow = new QHBoxLayout();
  EdTreePath = named(new QLineEdit(this), "EdTreePath");
  EdTreePath->setToolTip("Folder or file to open");
  EdTreePath->setPlaceholderText("Folder or file");
  bbOpenPath = named(new QPushButton("Open", this), "bbOpenPath");
  bbOpenPath->setToolTip("Open the folder or file named at the left");
  pathRow->addWidget(EdTreePath, 1);
  pathRow->addWidget(bbOpenPath);
  layout->addLayout(pathRow);
  // Enter in the field and the Open button do the same thing.
  connect(EdTreePath, &QLineEdit::returnPressed, this, [this] { openTypedPath(); });
  connect(bbOpenPath, &QPushButton::clicked, this, [this] { openTypedPath(); });

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  DirModel = named(new DiskFolderModel(this), "DirModel");
  // The root is the file-system root, so any folder can be reached; "." and ".." rows are left
  // out.
  DirModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  DirModel->setRootPath(QDir::rootPath());
  DirTreeView = named(new QTreeView(splitter), "DirTreeView");
  DirTreeView->setModel(DirModel);
  // Folders come before files in the model's name order.
  DirTreeView->setSortingEnabled(true);
  DirTreeView->sortByColumn(0, Qt::AscendingOrder);
  // Only the name column is shown; the file-system model's other columns stay hidden.
  for (int c = 1; c < DirModel->columnCount(); ++c) DirTreeView->hideColumn(c);
  DirTreeView->header()->hide();
  splitter->addWidget(DirTreeView);

  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout();
  EdTiFileName = named(new QLineEdit(right), "EdTiFileName");
  EdTiFileName->setMaxLength(static_cast<int>(ute::kTiNameMax));
  EdTiFileName->setToolTip(ute::kHintTiName);
  EdTiFileName->setMaximumWidth(EdTiFileName->fontMetrics().horizontalAdvance("WWWWWWWWWW") + 16);
  cbTiFilesOrg = comboOf(right, "cbTiFilesOrg", ute::kOrgItems);
  cbTiFilesOrg->setCurrentText("Variable");
  cbTiFileType = comboOf(right, "cbTiFileType", ute::kTypeItems);
  // Display or Internal is only set from a loaded header, never chosen by the user.
  cbTiFileType->setEnabled(false);
  cbProtected = named(new QCheckBox("Protected", right), "cbProtected");
  cbRecLen = comboOf(right, "cbRecLen", ute::kRecLenItems);
  // Editable, so a record length not in the list can be typed, up to kRecLenMaxChars characters.
  cbRecLen->setEditable(true);
  cbRecLen->lineEdit()->setMaxLength(static_cast<int>(ute::kRecLenMaxChars));
  cbRecLen->setCurrentText("80");
  cbRecLen->setMaximumWidth(cbRecLen->fontMetrics().horizontalAdvance("00000") + 40);
  EdNumSec = readOnlyEdit(right, "EdNumSec");
  EdRecSec = readOnlyEdit(right, "EdRecSec");
  EdEOF = readOnlyEdit(right, "EdEOF");
  edTiFileNameWin = named(new QLineEdit(right), "edTiFileNameWin");
  cbTiFilesV9T9 = comboOf(right, "cbTiFilesV9T9", ute::kLayoutItems);

  grid->addWidget(new QLabel("TI Name", right), 0, 0);
  grid->addWidget(EdTiFileName, 0, 1);
  grid->addWidget(cbTiFilesOrg, 0, 2);
  grid->addWidget(cbTiFileType, 0, 3);
  grid->addWidget(cbProtected, 0, 4);
  grid->addWidget(new QLabel("Record Length", right), 1, 0);
  grid->addWidget(cbRecLen, 1, 1);
  auto* counts = new QHBoxLayout();
  counts->addWidget(new QLabel("Sectors", right));
  counts->addWidget(EdNumSec);
  counts->addWidget(new QLabel("Rec/Sec", right));
  counts->addWidget(EdRecSec);
  counts->addWidget(new QLabel("EOF", right));
  counts->addWidget(EdEOF);
  counts->addStretch();
  grid->addLayout(counts, 1, 2, 1, 4);
  grid->addWidget(new QLabel(ute::kLabelHostFile, right), 2, 0);
  grid->addWidget(edTiFileNameWin, 2, 1, 1, 4);
  grid->addWidget(cbTiFilesV9T9, 2, 5);
  grid->setColumnStretch(5, 1);
  rightLayout->addLayout(grid);

  MemoTiFile = named(new QPlainTextEdit(right), "MemoTiFile");
  MemoTiFile->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoTiFile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoTiFile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoTiFile->setTabChangesFocus(false);
  MemoTiFile->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  rightLayout->addWidget(MemoTiFile, 1);
  LabelBinary = named(new QLabel(kBinaryNote, right), "LabelBinary");
  LabelBinary->setWordWrap(true);
  LabelBinary->hide();
  rightLayout->addWidget(LabelBinary);
  LabelListing = named(new QLabel(right), "LabelListing");
  LabelListing->setWordWrap(true);
  LabelListing->hide();
  rightLayout->addWidget(LabelListing);
  splitter->addWidget(right);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({300, 680});
  layout->addWidget(splitter, 1);

  // Enter belongs to the field that has the focus: no button of the window
  // (the first disk button would be one) takes it as the default.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(DirModel, &DiskFolderModel::directoryLoaded, this, [this](const QString& loaded) {
    // Only the folders on the way to it move it; others the user opened
    // leave the view where it is.
    const bool onTheWay =
        loaded == pendingScroll_ || pendingScroll_.startsWith(loaded.endsWith('/') ? loaded : loaded + '/');
    if (pendingScroll_.isEmpty() || !onTheWay) return;
    const QModelIndex index = DirModel->index(pendingScroll_);
    if (index.isValid()) DirTreeView->scrollTo(index, QAbstractItemView::PositionAtTop);
    if (loaded == pendingScroll_) pendingScroll_.clear();
  });

  // setText would move the cursor to the end, so its position is put back after upper-casing.
  connect(EdTiFileName, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int cursor = EdTiFileName->cursorPosition();
    EdTiFileName->setText(text.toUpper());
    EdTiFileName->setCursorPosition(cursor);
  });
  // activated covers keyboard activation as well as the click.
  connect(DirTreeView, &QTreeView::clicked, this, &TFormTiFiles::DirTreeViewClick);
  connect(DirTreeView, &QTreeView::activated, this, &TFormTiFiles::DirTreeViewClick);
  connect(bbSave, &QPushButton::clicked, this, &TFormTiFiles::bbSaveClick);
  connect(bbNew, &QPushButton::clicked, this, &TFormTiFiles::bbNewClick);
  connect(bbExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbProtected, &QCheckBox::toggled, this, &TFormTiFiles::cbProtectedChange);
  // textChanged also fires on setPlainText, so each programmatic fill of the memo blocks its
  // signals.
  connect(MemoTiFile, &QPlainTextEdit::textChanged, this, &TFormTiFiles::MemoTiFileChange);
  // A header field the user changes is an edit like a changed record.
  auto edited = [this] { setEdited(true); };
  // textEdited and activated fire only on user input, so the setText and setCurrentText calls in
  // showFields do not mark an edit.
  connect(EdTiFileName, &QLineEdit::textEdited, this, edited);
  connect(edTiFileNameWin, &QLineEdit::textEdited, this, edited);
  connect(cbRecLen->lineEdit(), &QLineEdit::textEdited, this, edited);
  connect(cbRecLen, &QComboBox::activated, this, edited);
  connect(cbTiFilesOrg, &QComboBox::activated, this, edited);
  connect(cbTiFilesV9T9, &QComboBox::activated, this, edited);
  connect(cbProtected, &QCheckBox::clicked, this, edited);

  UPDATEDSKLABELS();
}

void TFormTiFiles::setShortcuts(const Shortcuts& shortcuts) {
  shortcuts_ = shortcuts;
  UPDATEDSKLABELS();
}

// FormShow runs before the base class shows the window.
void TFormTiFiles::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFormTiFiles::FormShow() {
  setEdited(false);
  // A screen smaller than the window (or a large scale factor) gets a
  // window that fits, buttons included.
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    if (width() > room.width() || height() > room.height())
      resize(std::min(width(), room.width() * 9 / 10), std::min(height(), room.height() * 9 / 10));
  }
  // A size of zero or less keeps the system fixed font as it is.
  if (memoFontSize_ > 0) {
    QFont font = MemoTiFile->font();
    font.setPointSize(memoFontSize_);
    MemoTiFile->setFont(font);
  }
  UPDATEDSKLABELS();
}

void TFormTiFiles::UPDATEDSKLABELS() {
  for (size_t i = 0; i < bbDSK.size(); ++i) bbDSK[i]->setText(qs(shortcuts_[i].Label));
}

// Every mouse press on a disk button goes to bbDSK1MouseDown, which acts only on the right button.
// Returning true for that button stops the press from reaching the button, so no click follows.
bool TFormTiFiles::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (size_t i = 0; i < bbDSK.size(); ++i) {
      if (watched != bbDSK[i]) continue;
      const auto button = static_cast<QMouseEvent*>(event)->button();
      bbDSK1MouseDown(bbDSK[i]->property("Tag").toInt(), button);
      // The right button sets the shortcut and does not click.
      if (button == Qt::RightButton) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// When shortcutClick answers SetShortcut, a left click opens the shortcut dialog as a right click
// would. Otherwise the shortcut's path is shown in the tree, with an error when it is not a
// folder.
void TFormTiFiles::bbDSK1Click(int tag) {
  if (tag < 1 || tag > 4) return;
  const ute::TDataDsk& dsk = shortcuts_[static_cast<size_t>(tag - 1)];
  if (ute::shortcutClick(dsk) == ute::ShortcutClick::SetShortcut) {
    bbDSK1MouseDown(tag, Qt::RightButton);
    return;
  }
  if (!setTreePath(pathText(dsk.Path))) showError("Error: " + dsk.Path + " is not a directory.");
}

void TFormTiFiles::bbDSK1MouseDown(int tag, Qt::MouseButton button) {
  if (button != Qt::RightButton || tag < 1 || tag > 4) return;
  ute::TDataDsk& dsk = shortcuts_[static_cast<size_t>(tag - 1)];
  FormDSKx->setShortcut(dsk);
  // Cancel, or no execDialog at all, leaves the shortcut as it was.
  if (!execDialog || execDialog(FormDSKx) != QDialog::Accepted) return;
  dsk = FormDSKx->shortcut();
  UPDATEDSKLABELS();
}

bool TFormTiFiles::setTreePath(const QString& dir) {
  // Fails for an empty path, a non-folder, or a folder the model has no index for. On success the
  // folder is selected, expanded, kept in view while it is listed, and becomes the typed path and
  // lastFolder_.
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
  const QString folder = QFileInfo(dir).absoluteFilePath();
  const QModelIndex index = DirModel->index(folder);
  if (!index.isValid()) return false;
  DirTreeView->setCurrentIndex(index);
  DirTreeView->expand(index);
  scrollToWhenListed(folder);
  EdTreePath->setText(folder);
  lastFolder_ = folder;
  return true;
}

void TFormTiFiles::scrollToWhenListed(const QString& dir) {
  // The folder model lists folders in the background: the rows above the
  // folder move while their folders are listed, so the tree scrolls again
  // until the folder itself is listed.
  pendingScroll_ = dir;
  DirTreeView->scrollTo(DirModel->index(dir), QAbstractItemView::PositionAtTop);
}

bool TFormTiFiles::openTypedPath() {
  QString typed = EdTreePath->text().trimmed();
  // "~" and "~/x" expand to the home folder; "~/src" becomes the home path followed by "/src".
  if (typed == "~" || typed.startsWith("~/")) typed = QDir::homePath() + typed.mid(1);
  const QFileInfo info(typed);
  if (info.isDir()) return setTreePath(typed);
  if (info.isFile()) {
    const QString file = info.absoluteFilePath();
    const QString folder = info.absolutePath();
    // Asked before the tree moves, so Cancel leaves both the tree and the editor as they were.
    if (!mayLeaveFile()) return false;
    setTreePath(folder);
    EdTreePath->setText(file);
    const QModelIndex index = DirModel->index(file);
    if (index.isValid()) DirTreeView->setCurrentIndex(index);
    // Disk images open in the tree; every other file in the editor.
    if (index.isValid() && DirModel->isDiskImage(index)) {
      diskImageClicked(index);
      return true;
    }
    return openFile(file);
  }
  showError("Error: " + ss(typed) + " is neither a folder nor a file.");
  return false;
}

bool TFormTiFiles::hasUnsavedEdits() const {
  // A listing is never saved, so edits flagged while it is shown do not count.
  return ute::DIRTY && !listing_;
}

bool TFormTiFiles::mayLeaveFile() {
  if (!hasUnsavedEdits()) return true;
  QString name = edTiFileNameWin->text();
  if (name.isEmpty()) name = EdTiFileName->text();
  const QMessageBox::StandardButton answer =
      messageBox ? messageBox(this, QMessageBox::Question, ute::kTitleConfirm, "Save the changes to " + name + "?",
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
                 : QMessageBox::Cancel;
  if (answer == QMessageBox::Save) return bbSaveClick();  // a failed save keeps the changes here
  if (answer != QMessageBox::Discard) return false;
  // Discard puts back the loaded fields and records, so the window again shows what the file
  // holds.
  revertToLoaded();
  return true;
}

void TFormTiFiles::revertToLoaded() {
  // Hex records cannot be edited, so only a text memo is rebuilt from records_; the protected
  // state is applied again from the restored checkbox.
  showFields(loadedFields_);
  {
    const QSignalBlocker blocker(MemoTiFile);
    if (!binary_) MemoTiFile->setPlainText(qs(latin1text::memoText(records_)));
  }
  cbProtectedChange();
  setEdited(false);
}

void TFormTiFiles::reject() {
  if (!mayLeaveFile()) return;
  QDialog::reject();
}

void TFormTiFiles::setEdited(bool edited) {
  ute::DIRTY = edited;
  updateCaption();
}

void TFormTiFiles::updateCaption() {
  QString caption = ute::kCaption;
  // Example caption: the fixed caption, " - ", the host path, and "*" while edits are unsaved.
  if (!edTiFileNameWin->text().isEmpty()) caption += " - " + edTiFileNameWin->text();
  setWindowTitle(caption + (hasUnsavedEdits() ? "*" : ""));
}

void TFormTiFiles::bbNewClick() {
  if (!mayLeaveFile()) return;
  // A new file is editable, so any listing state ends first.
  leaveListing();
  // A new DISPLAY VARIABLE 80 file in the folder of the tree.
  ute::resetState();
  ute::TiFileFields f;
  f.TiFileName = "NEWFILE";
  QString folder = treePath();
  // When the tree's current row is a file, the new file goes into that file's folder; with nothing
  // selected it goes into the home folder.
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) folder = QFileInfo(folder).absolutePath();
  f.HostPath = pathBytes(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath("NEWFILE"));
  showFields(f);
  // These become the loaded fields, so Discard returns to the empty new file.
  loadedFields_ = f;
  // With no disk image remembered, the new file saves to the host.
  diskImage_.clear();
  records_.clear();
  binary_ = false;
  LabelBinary->hide();
  {
    const QSignalBlocker blocker(MemoTiFile);
    MemoTiFile->clear();
  }
  cbProtectedChange();
  setEdited(false);
  MemoTiFile->setFocus();
}

QString TFormTiFiles::treePath() const {
  return DirModel->filePath(DirTreeView->currentIndex());
}

void TFormTiFiles::DirTreeViewClick() {
  pendingScroll_.clear();  // the user's choice now decides what is in view
  const QString path = treePath();
  const QModelIndex current = DirTreeView->currentIndex();
  // Images are handled before the empty-path check and only read or refresh their catalog; they
  // never open in the editor.
  if (DirModel->isDiskImage(current)) {
    diskImageClicked(current);
    return;
  }
  if (path.isEmpty()) return;
  if (QFileInfo(path).isDir()) {
    lastFolder_ = path;
    EdTreePath->setText(path);
    return;
  }
  // Taken now: saving into a disk image reads its catalog again.
  const bool diskEntry = DirModel->isDiskEntry(current);
  const QString image = DirModel->imagePathOf(current);
  const QString tiName = DirModel->tiNameOf(current);
  // Changes that are kept (Cancel, or a save that failed) stay in the
  // window, and so does the tree's choice of the shown file.
  if (!mayLeaveFile()) {
    // The tree goes back to the row of the file still shown, found by its host path field.
    const QModelIndex shown = DirModel->index(edTiFileNameWin->text());
    if (shown.isValid()) DirTreeView->setCurrentIndex(shown);
    return;
  }
  if (diskEntry) {
    // Selected again by path, because a save inside mayLeaveFile may have read the catalog again
    // and replaced the entry rows.
    if (openDiskFile(image, tiName)) DirTreeView->setCurrentIndex(DirModel->index(path));
    return;
  }
  openFile(path);
}

bool TFormTiFiles::openFile(const QString& path) {
  // A path that is not a file returns false without a message, as openTypedPath relies on after
  // its own checks.
  if (!QFileInfo(path).isFile()) return false;
  std::string why;
  const std::optional<std::string> bytes = fileutil::readFile(pathBytes(path), &why);
  if (!bytes) {
    showError("Error: " + pathBytes(path) + " " + why + ".");
    return false;
  }
  // Program files are tried first and shown as listings; the data-file loader sees only the rest.
  if (showProgramListing(*bytes, path)) {
    diskImage_.clear();
    return true;
  }
  const ute::LoadResult r = ute::loadTiFileBytes(*bytes, pathBytes(path));
  // A message can come with a successful load too and is shown either way.
  if (!r.Message.empty()) showError(r.Message);
  if (!r.Loaded) return false;
  leaveListing();
  diskImage_.clear();
  showFields(r.Fields);
  loadedFields_ = r.Fields;
  // Records that are not text are shown in hex and cannot be edited, so
  // that no byte of them changes by a save.
  records_ = r.Records;
  // One record that isTextRecord rejects is enough to show every record in hex.
  binary_ = !std::all_of(records_.begin(), records_.end(), latin1text::isTextRecord);
  std::string text;
  if (binary_) {
    std::vector<std::string> hex;
    for (const std::string& record : records_) hex.push_back(latin1text::hexRecord(record));
    text = strutil::join(hex, "\n");
  } else {
    text = latin1text::memoText(records_);
  }
  // Updates are off during the fill, so a large file is drawn once.
  MemoTiFile->setUpdatesEnabled(false);
  {
    const QSignalBlocker blocker(MemoTiFile);
    MemoTiFile->setPlainText(qs(text));
  }
  MemoTiFile->setUpdatesEnabled(true);
  LabelBinary->setVisible(binary_);
  cbProtectedChange();
  setEdited(false);
  return true;
}

void TFormTiFiles::showFields(const ute::TiFileFields& f) {
  EdTiFileName->setText(qs(f.TiFileName));
  cbRecLen->setCurrentText(qs(f.RecLen));
  EdEOF->setText(QString::number(f.Eof));
  EdRecSec->setText(QString::number(f.RecSec));
  EdNumSec->setText(QString::number(f.NumSec));
  edTiFileNameWin->setText(pathText(f.HostPath));
  // The combos are set by their item text, so these strings must match the item lists.
  cbTiFilesOrg->setCurrentText(f.Variable ? "Variable" : "Fixed");
  cbProtected->setChecked(f.Protected);
  cbTiFileType->setCurrentText(f.Internal ? "Internal" : "Display");
  cbTiFilesV9T9->setCurrentText(f.Layout == ute::HeaderLayout::V9T9 ? "V9T9" : "TIFILES");
}

// Counts are read back from the read-only fields as last shown; empty text reads as 0.
ute::TiFileFields TFormTiFiles::fields() const {
  ute::TiFileFields f;
  f.TiFileName = ss(EdTiFileName->text());
  f.RecLen = ss(cbRecLen->currentText());
  f.NumSec = EdNumSec->text().toInt();
  f.RecSec = EdRecSec->text().toInt();
  f.Eof = EdEOF->text().toInt();
  f.HostPath = pathBytes(edTiFileNameWin->text());
  f.Variable = cbTiFilesOrg->currentText() == "Variable";
  f.Internal = cbTiFileType->currentText() == "Internal";
  f.Protected = cbProtected->isChecked();
  f.Layout = cbTiFilesV9T9->currentText() == "V9T9" ? ute::HeaderLayout::V9T9 : ute::HeaderLayout::TIFiles;
  return f;
}

bool TFormTiFiles::bbSaveClick() {
  if (listing_) {
    showError(kListingNotSaved);
    return false;
  }
  if (savesIntoDisk()) return saveIntoDisk();
  // Hex records are saved exactly as loaded; text records are rebuilt from the memo's lines.
  const std::vector<std::string> records = binary_ ? records_ : latin1text::memoRecords(ss(memoText()));
  const ute::SaveResult r = ute::SAVETIFILE(fields(), records);
  if (!r.Saved) {
    // The changes are still unsaved.
    showError(r.Message);
    return false;
  }
  // The fields as the save returned them are shown and become the loaded state.
  showFields(r.Fields);
  loadedFields_ = r.Fields;
  records_ = records;
  setEdited(false);
  return true;
}

void TFormTiFiles::cbProtectedChange() {
  // Read-only for a protected file, for hex records, and for a listing.
  MemoTiFile->setReadOnly(cbProtected->isChecked() || binary_ || listing_);
  // Records shown in hex are saved as they were loaded: a shorter record
  // length would cut them, the other organisation cut or pad them.
  cbRecLen->setEnabled(!binary_);
  cbTiFilesOrg->setEnabled(!binary_);
}

QString TFormTiFiles::memoText() const {
  // Block by block: the document's plain text would turn a no-break space
  // (byte 0xA0) into a blank.
  QStringList lines;
  for (QTextBlock block = MemoTiFile->document()->begin(); block.isValid(); block = block.next())
    lines << block.text();
  return lines.join('\n');
}

void TFormTiFiles::MemoTiFileChange() {
  setEdited(true);
}

void TFormTiFiles::showError(const std::string& message) {
  if (messageBox) messageBox(this, QMessageBox::Critical, ute::kTitleError, qs(message), QMessageBox::Ok);
}

bool TFormTiFiles::showProgramListing(const std::string& bytes, const QString& shownPath) {
  // Anything lister does not take for a program file returns false, so the caller loads it as
  // data.
  if (!lister::isProgramFile(bytes)) return false;
  const lister::Listing listing = lister::listProgramFile(bytes, pathBytes(shownPath));

  // The header's fields when there is one; a program stored raw has only its name.
  const fiadheader::FiadFile fiad = fiadheader::readFiad(bytes, pathBytes(shownPath));
  ute::TiFileFields f;
  if (fiad.Error.empty()) {
    f = ute::fieldsFromHeader(
        fiad.Header,
        fiad.Kind == fiadheader::FiadKind::V9T9 ? ute::HeaderLayout::V9T9 : ute::HeaderLayout::TIFiles,
        pathBytes(shownPath));
  } else {
    // Without a header, the host file name cut to kTiNameMax characters and upper-cased serves as
    // the TI name.
    f.TiFileName = ss(QFileInfo(shownPath).fileName().left(static_cast<int>(ute::kTiNameMax)).toUpper());
    f.HostPath = pathBytes(shownPath);
    // Rounds up to whole 256-byte sectors; 300 bytes give 2.
    f.NumSec = static_cast<int32_t>((bytes.size() + 255) / 256);
    // Only a program of the Image kind is marked Fixed.
    f.Variable = listing.kind != lister::ProgramKind::Image;
  }
  showFields(f);

  std::string text = listing.text;
  // One trailing newline is dropped so the memo does not end in an empty line.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  listing_ = true;
  binary_ = false;
  records_.clear();
  {
    const QSignalBlocker blocker(MemoTiFile);
    MemoTiFile->setPlainText(qs(latin1text::latin1ToUtf8(text)));
  }
  LabelBinary->hide();
  LabelListing->setText(QString(kListingNote).arg(qs(lister::kindName(listing.kind))));
  LabelListing->show();
  // Save stays off until leaveListing turns it on again.
  bbSave->setEnabled(false);
  cbProtectedChange();
  setEdited(false);

  // A damaged program is listed as far as it can be; what is wrong is told.
  std::vector<std::string> notes = listing.errors;
  notes.insert(notes.end(), listing.warnings.begin(), listing.warnings.end());
  // Any error makes the box critical; warnings alone give a warning box.
  if (!notes.empty() && messageBox) {
    messageBox(this, listing.errors.empty() ? QMessageBox::Warning : QMessageBox::Critical,
               listing.errors.empty() ? "Warning" : ute::kTitleError,
               qs(latin1text::latin1ToUtf8(strutil::join(notes, "\n"))), QMessageBox::Ok);
  }
  return true;
}

void TFormTiFiles::leaveListing() {
  if (!listing_) return;
  listing_ = false;
  LabelListing->hide();
  bbSave->setEnabled(true);
  cbProtectedChange();
}

void TFormTiFiles::diskImageClicked(const QModelIndex& index) {
  // refreshDisk reads the catalog only when the image changed, and returns why it cannot be read.
  const QString why = DirModel->refreshDisk(DirModel->filePath(index));
  if (!why.isEmpty()) {
    showError(ss(why));
    return;
  }
  DirTreeView->expand(index);
}

bool TFormTiFiles::openDiskFile(const QString& imagePath, const QString& tiName) {
  std::string why;
  const std::optional<std::string> bytes =
      disk::readFileFromImage(pathBytes(imagePath), tiName.toLatin1().toStdString(), &why);
  if (!bytes) {
    showError(why);
    return false;
  }
  const QString shown = imagePath + "/" + tiName;
  // A program on a disk is listed straight from its bytes, under the image path and TI name.
  if (showProgramListing(*bytes, shown)) {
    diskImage_ = imagePath;
    diskName_ = tiName;
    return true;
  }
  // Loaded through a host copy, so that the data file is read and checked
  // exactly like any other.
  const QString copy = diskScratch_.filePath("disk-file");
  // Each disk file opened or saved reuses the same file name in diskScratch_.
  if (!diskScratch_.isValid() || !fileutil::writeFile(pathBytes(copy), *bytes)) {
    showError("Error: cannot make a working copy of " + ss(shown));
    return false;
  }
  if (!openFile(copy)) return false;
  diskImage_ = imagePath;
  diskName_ = tiName;
  // The host path field now shows the image path and TI name; savesIntoDisk compares against
  // exactly this text.
  edTiFileNameWin->setText(shown);
  loadedFields_.HostPath = pathBytes(shown);
  updateCaption();
  return true;
}

bool TFormTiFiles::savesIntoDisk() const {
  // Saves into the image only while the path field still reads image path, "/" and TI name.
  // Editing that field to another path saves a host file instead.
  return !diskImage_.isEmpty() && edTiFileNameWin->text() == diskImage_ + "/" + diskName_;
}

bool TFormTiFiles::mayReplaceOnDisk(const QString& name) {
  // Saving the opened file again replaces it, as a host file is replaced;
  // another file that happens to have the new name is the user's to give up.
  const std::optional<disk::DiskImage> image = disk::loadImage(pathBytes(diskImage_), nullptr);
  const disk::FileEntry* other = image ? image->find(name.toLatin1().toStdString()) : nullptr;
  // No question when no file has the name or the file found is the opened one.
  if (!other || other->fd.name == diskName_.toLatin1().toStdString()) return true;
  const QString text = "The disk " + diskImage_ + " already holds a file " + qs(other->fd.name) +
                       ". Do you want to replace it?";
  const QMessageBox::StandardButton answer =
      messageBox ? messageBox(this, QMessageBox::Question, ute::kTitleReplaceOnDisk, text,
                              QMessageBox::Yes | QMessageBox::No)
                 : QMessageBox::No;
  return answer == QMessageBox::Yes;
}

bool TFormTiFiles::saveIntoDisk() {
  // The name field names the file on the disk: the same name replaces the
  // file, another one puts a new file beside it.
  QString name = EdTiFileName->text().trimmed().toUpper();
  // An empty name field falls back to the opened file's name.
  if (name.isEmpty()) name = diskName_;
  if (!mayReplaceOnDisk(name)) return false;
  ute::TiFileFields f = fields();
  const QString copy = diskScratch_.filePath("disk-file");
  // The file is first written to the scratch copy, and its bytes are then put into the image.
  f.HostPath = pathBytes(copy);
  const ute::SaveResult r = ute::SAVETIFILE(f, binary_ ? records_ : latin1text::memoRecords(ss(memoText())));
  std::string why;
  std::optional<std::string> bytes;
  if (r.Saved) bytes = fileutil::readFile(pathBytes(copy), &why);
  if (!r.Saved || !bytes ||
      !disk::writeFileToImage(pathBytes(diskImage_), name.toLatin1().toStdString(), *bytes, &why)) {
    // The changes are still unsaved, and the image is as it was.
    showError(r.Saved ? why : r.Message);
    setEdited(true);
    return false;
  }
  showFields(r.Fields);
  diskName_ = name;
  edTiFileNameWin->setText(diskImage_ + "/" + diskName_);
  loadedFields_ = r.Fields;
  // The loaded host path is the image path and new name, so a later Discard restores a path that
  // savesIntoDisk still accepts.
  loadedFields_.HostPath = pathBytes(edTiFileNameWin->text());
  if (!binary_) records_ = latin1text::memoRecords(ss(memoText()));
  // Forced, because rewriting the image can keep its size and its modification time.
  DirModel->refreshDisk(diskImage_, true);
  // Selected by path, because the refresh replaced the entry rows.
  const QModelIndex saved = DirModel->index(diskImage_ + "/" + diskName_);
  if (saved.isValid()) DirTreeView->setCurrentIndex(saved);
  setEdited(false);
  return true;
}
