// The XB import dialog: picks an XB text file, shows it converted with
// generated labels, lets the user rename the labels and hands the SXB text
// to the main window.
//
// The main window calls it like this:
//   uimport::REGISTERDBG(its log writer);
//   std::optional<QString> sxb = FormImport->execImport();
//   if (sxb) { File / New; put *sxb into the editor; }
// execImport() runs the file dialog first; cancelling it (or the dialog)
// gives no text. exec() alone returns kMrOk (1) or kMrCancel (2), the number
// the main window logs as "Modal Result: "; after kMrOk, sxbText() gives the
// text (the transfer writes its log lines then).
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "import/uimport.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TFormImport : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMrOk = 1;
  static constexpr int kMrCancel = 2;

  explicit TFormImport(QWidget* parent = nullptr);

  // File choice, dialog, and on OK the SXB text (each line followed by "\n").
  std::optional<QString> execImport();
  // File choice, then the dialog; kMrOk or kMrCancel.
  int exec() override;
  // The lines for the SXB editor made from the text as it stands now.
  QString sxbText() const;

  // Reads and converts the file into the text and the label list. A TI
  // PROGRAM, long or MERGE file is listed first; the faults of a damaged one
  // are shown in an "Error" box (a protected one in a "Warning" box) and
  // what could be listed is imported. A file that cannot be read is
  // reported in an "Error" box; returns false then.
  bool loadFile(const QString& path);

  // What the dialog asks of the desktop. Tests replace them.
  // The XB file to import, or an empty text when the choice was cancelled.
  std::function<QString(QWidget* parent, const QString& title)> chooseFile;
  // A message box; returns the button pressed.
  std::function<QMessageBox::StandardButton(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons)>
      messageBox;

  QPlainTextEdit* xbtext;
  QGroupBox* GroupBoxImport;
  QTableWidget* ValueListEditor1;
  QPushButton* BitBtnApply;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

 public slots:
  // Runs the file choice and loads the file; false when cancelled or unreadable.
  bool FormShow();
  void BitBtnApplyClick();
  void BitBtnOKClick();
  void ValueListEditor1SelectCell(int row, int column);
  void reject() override;

 private:
  void showText();
  void showLabels();
  void tellListingFaults(const uimport::ListingFaults& faults);
  void takeNewLabels();
  // Selects the row's label definition in the text; false when there is none.
  bool showLabelInText(int row);

  std::vector<std::string> lines_;
};
