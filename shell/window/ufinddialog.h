// The find and replace dialogs of the Edit menu. They stay open beside the
// window; each button sets the options of its action and tells the window.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the user asked for with the last button.
struct TFindOptions {
  bool matchCase = false;
  bool wholeWord = false;
  bool entireScope = true;
  bool findNext = false;
  bool replace = false;
  bool replaceAll = false;
};

class TFindDialog : public QDialog {
  Q_OBJECT
 public:
  // `replacing` adds the replacement field and the replace buttons.
  TFindDialog(bool replacing, QWidget* parent = nullptr);

  QString findText() const;
  QString replaceText() const;
  TFindOptions options() const { return options_; }

  QLineEdit* EdFindText;
  QLineEdit* EdReplaceText = nullptr;
  QCheckBox* cbMatchCase;
  QCheckBox* cbWholeWord;
  QCheckBox* cbEntireScope;
  QCheckBox* cbPrompt;
  QGroupBox* gbDirection;
  QRadioButton* rbDown;
  QRadioButton* rbUp;
  QPushButton* BnFind;
  QPushButton* BnReplace = nullptr;
  QPushButton* BnReplaceAll = nullptr;
  QPushButton* BnClose;

  // The buttons as the user presses them.
  void clickFind();
  void clickReplace();
  void clickReplaceAll();

 signals:
  void find();
  void replace();

 private:
  void take(bool findNext, bool replace, bool replaceAll);
  TFindOptions options_;
};
