// The data-file editor window: a folder tree to pick a DISPLAY VARIABLE or
// DISPLAY FIXED file, its header fields, its records as lines of text, and
// Save with a TIFILES or V9T9 header and a ".bak" copy of the old file.
//
// A PROGRAM, long or MERGE file is shown as its XB listing, read-only, and
// Save is off while it is shown: the window never writes such a file. A
// disk image (".dsk") is a folder of the tree; its files are opened from
// and saved back into the image.
//
// The main window owns the four disk shortcuts (its settings file keeps
// them): it hands them in with setShortcuts() before exec() and takes them
// back with shortcuts() afterwards. setMemoFontSize() passes the font size
// of the preferences. The Set Shortcut dialog is the one given to the
// constructor (the application's), or one of the window's own.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <functional>

#include "tifiles/diskfoldermodel.h"
#include "tifiles/utifilesedit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class TFormDSKx;

class TFormTiFiles : public QDialog {
  Q_OBJECT
 public:
  using Shortcuts = std::array<utifilesedit::TDataDsk, 4>;

  explicit TFormTiFiles(QWidget* parent = nullptr, TFormDSKx* dskx = nullptr);

  void setShortcuts(const Shortcuts& shortcuts);
  Shortcuts shortcuts() const { return shortcuts_; }
  // Font size of the record text, applied when the window is shown (0: keep).
  void setMemoFontSize(int points) { memoFontSize_ = points; }

  // Loads a data file into the fields and the text; a failure is shown in
  // an "Error" box and leaves them as they were. Returns true when loaded.
  bool openFile(const QString& path);
  // Selects and opens a folder in the tree; false when there is none.
  bool setTreePath(const QString& dir);
  // The folder or file selected in the tree.
  QString treePath() const;
  // The header fields as they stand in the window.
  utifilesedit::TiFileFields fields() const;
  // Records or header fields were changed and not saved yet.
  bool hasUnsavedEdits() const;
  // Before the shown file is left (another file, New, Exit, or the main
  // window quitting): unsaved edits are saved, discarded or kept (Cancel,
  // false) as the user answers, with the main editor's question. Discarded
  // edits leave the window: it shows the file as it was loaded.
  bool mayLeaveFile();
  // The folder last shown in the tree (through the tree, the path field or
  // a disk button); empty before the first.
  QString lastFolder() const { return lastFolder_; }
  // Opens what the path field names: a folder in the tree, a file in the
  // editor; false (with an "Error" box) for neither.
  bool openTypedPath();

  // What the window asks of the desktop. Tests replace them.
  std::function<QMessageBox::StandardButton(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons)>
      messageBox;
  // Shows a modal dialog (the Set Shortcut dialog) and returns its result.
  std::function<int(QDialog* dialog)> execDialog;

  TFormDSKx* FormDSKx;
  DiskFolderModel* DirModel;
  QTreeView* DirTreeView;
  std::array<QPushButton*, 4> bbDSK;
  QPushButton* bbSave;
  QPushButton* bbNew;
  QPushButton* bbExit;
  QComboBox* cbTiFilesOrg;
  QComboBox* cbTiFileType;
  QCheckBox* cbProtected;
  QComboBox* cbRecLen;
  QLineEdit* EdNumSec;
  QLineEdit* EdRecSec;
  QLineEdit* EdEOF;
  QLineEdit* EdTiFileName;
  QLineEdit* edTiFileNameWin;
  QComboBox* cbTiFilesV9T9;
  QPlainTextEdit* MemoTiFile;
  QLineEdit* EdTreePath;  // the tree's folder
  QPushButton* bbOpenPath;  // opens what EdTreePath names
  QLabel* LabelBinary;    // the note shown while the records are in hex
  QLabel* LabelListing;   // the note shown while a program is listed

  // Opens a file of a disk image; a failure is shown in an "Error" box and
  // leaves the window as it was. Saving then writes into the image.
  bool openDiskFile(const QString& imagePath, const QString& tiName);
  // True while a program listing is shown (read-only, not saved).
  bool showsListing() const { return listing_; }
  // The image the shown file came from; empty for a host file.
  QString diskImage() const { return diskImage_; }

 public slots:
  void FormShow();
  void UPDATEDSKLABELS();
  // A left click on the disk button with this Tag (1-4).
  void bbDSK1Click(int tag);
  // A mouse button pressed on the disk button with this Tag (1-4).
  void bbDSK1MouseDown(int tag, Qt::MouseButton button);
  void DirTreeViewClick();
  // Saves the text with the header fields; true when the file was written.
  bool bbSaveClick();
  // Starts a new, empty DISPLAY VARIABLE 80 file in the tree's folder.
  void bbNewClick();
  // What can be edited: the records unless protected, in hex or listed; the
  // record length and organisation unless the records are in hex.
  void cbProtectedChange();
  void MemoTiFileChange();

 public:
  // Exit, Escape and the window's close button ask about unsaved edits.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showFields(const utifilesedit::TiFileFields& f);
  void showError(const std::string& message);
  QString memoText() const;
  // Shows `bytes` as a program listing when they are a TI program file;
  // false (nothing changed) for any other file. `shownPath` names the file.
  bool showProgramListing(const std::string& bytes, const QString& shownPath);
  void leaveListing();
  // A click on a disk image in the tree: its catalog, or why it cannot be read.
  void diskImageClicked(const QModelIndex& index);
  // Save of a file opened from a disk image while its path is still shown.
  bool savesIntoDisk() const;
  bool saveIntoDisk();
  // False when `name` is another file on the disk that the user does not
  // want replaced.
  bool mayReplaceOnDisk(const QString& name);
  // The edits mark: the global flag of the data-file code and the "*" of
  // the caption.
  void setEdited(bool edited);
  void updateCaption();
  // Shows the fields and records as loaded (or as last saved).
  void revertToLoaded();
  // The tree's folder follows `dir` once the folder model has listed it.
  void scrollToWhenListed(const QString& dir);
  bool listing_ = false;
  utifilesedit::TiFileFields loadedFields_;
  QString lastFolder_;
  QString pendingScroll_;
  QString diskImage_;
  QString diskName_;
  QTemporaryDir diskScratch_;         // a disk file is edited as a host file here
  std::vector<std::string> records_;  // as loaded
  bool binary_ = false;               // records_ hold bytes that are not text

  Shortcuts shortcuts_;
  int memoFontSize_ = 0;
};
