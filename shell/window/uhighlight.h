// "Highlight": the word that the source editor marks wherever it occurs.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormHighlight : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHighlight(QWidget* parent = nullptr);

  QLineEdit* EdHighlight;
  QPushButton* BbStart;
  QPushButton* BbStop;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormHighlight* FormHighlight;
