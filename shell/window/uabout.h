// The About box: the program's icon, name, author and year, contact address
// and version.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAbout(QWidget* parent = nullptr);

  QLabel* Image1;
  QLabel* LName;
  QLabel* LAuthor;
  QLabel* EdContact;
  QLabel* LVersion;
  QPushButton* ButtonOK;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormAbout* FormAbout;
