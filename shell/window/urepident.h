// "Replace Identifier": the name to replace, picked from the program's
// variables or typed, and its replacement.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFormRepIdent : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRepIdent(QWidget* parent = nullptr);

  // Refills the "Replace " list with the given variable names, sorted.
  void setNames(const std::vector<std::string>& names);

  QComboBox* cbRepFrom;
  QLineEdit* EdRepTo;
  QPushButton* BbOK;
  QPushButton* BbCancel;
};

extern TFormRepIdent* FormRepIdent;
