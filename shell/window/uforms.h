// The smaller forms of the window, created at start-up in their fixed order.
// Import, Hex to BIN$ and the TIFILES editor are filled in by their own
// modules; here they exist with their captions so the menu can show them.
// Highlight and Replace Identifier live in uhighlight and urepident. The
// Set Shortcut dialog carries its fields.
#pragma once

#include <QDialog>

#include "shell/window/uhighlight.h"
#include "shell/window/urepident.h"

class QLineEdit;
class QPushButton;

class TFormImport : public QDialog {
  Q_OBJECT
 public:
  explicit TFormImport(QWidget* parent = nullptr);
};

class TFormHex2Bin : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHex2Bin(QWidget* parent = nullptr);
};

class TFormTiFiles : public QDialog {
  Q_OBJECT
 public:
  explicit TFormTiFiles(QWidget* parent = nullptr);
};

// "Set Shortcut": a label of at most 10 characters and a directory.
class TFormDSKx : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDSKx(QWidget* parent = nullptr);

  QLineEdit* edLabel;
  QLineEdit* edDir;
  QPushButton* edDirBrowse;
  QPushButton* bbOK;
  QPushButton* bbCancel;
};

extern TFormImport* FormImport;
extern TFormHex2Bin* FormHex2Bin;
extern TFormTiFiles* FormTiFiles;
extern TFormDSKx* FormDSKx;
