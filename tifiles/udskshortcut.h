// "Set Shortcut": the label and directory of one of the data-file editor's
// four disk buttons.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "tifiles/utifilesedit.h"

class QLineEdit;
class QPushButton;

class TFormDSKx : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDSKx(QWidget* parent = nullptr);

  // Fills the fields from a shortcut.
  void setShortcut(const utifilesedit::TDataDsk& dsk);
  // The fields as a shortcut: label and path cut to their limits.
  utifilesedit::TDataDsk shortcut() const;

  // The directory chooser behind the browse button: returns the chosen
  // folder or an empty text. Tests replace it.
  std::function<QString(QWidget* parent, const QString& title, const QString& start)> chooseDirectory;

  QLineEdit* edLabel;
  QLineEdit* edDir;
  QPushButton* edDirBrowse;
  QPushButton* bbOK;
  QPushButton* bbCancel;

 public slots:
  void edDirBrowseClick();
};
