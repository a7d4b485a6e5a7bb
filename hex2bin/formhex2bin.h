// The Hex to BIN$ window: pasted text in the upper memo, the clean-up tools
// with one undo level, and the quoted hex strings or DATA lines in the lower
// memo, copied to the clipboard on "Copy & Close".
//
// The main window shows it with exec() and may read clipboardResult()
// afterwards: the text that "Copy & Close" put on the clipboard (empty when
// the window was closed another way).
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

class TFormHex2Bin : public QDialog {
  Q_OBJECT
 public:
  explicit TFormHex2Bin(QWidget* parent = nullptr);

  // What "Copy & Close" put on the clipboard during the last showing.
  QString clipboardResult() const { return clipboardResult_; }

  // What the window asks of the desktop. Tests replace them.
  std::function<void(const QString& text)> setClipboardText;
  std::function<QMessageBox::StandardButton(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons)>
      messageBox;

  QWidget* Panel1;
  QLabel* StaticText1;
  QPlainTextEdit* MemoInput;
  QPlainTextEdit* MemoOutput;
  QPushButton* BnClean;
  QCheckBox* cbSibling;
  QPushButton* BnRemCol;
  QLabel* stRemCol;
  QPushButton* BnCondense;
  QPushButton* BbUndo;
  QLineEdit* EdReplFrom;
  QLineEdit* EdReplTo;
  QPushButton* BnGoReplace;
  QToolButton* SB1MCshape;
  QCheckBox* CBData;
  QLineEdit* MEmax;
  QCheckBox* cbIgnCRLF;
  QCheckBox* cbIgnTab;
  QCheckBox* cbUppercase;
  QPushButton* BbExec;
  QPushButton* BbClose;
  QTimer* TimerSel;

 public slots:
  void FormShow();
  void StaticText1DblClick();
  void BnCleanClick();
  void BnCondenseClick();
  void BnRemColClick();
  void BnGoReplaceClick();
  void SB1MCshapeClick();
  void BbUndoClick();
  void TimerSelTimer();
  // The column range, or how to choose one.
  void showRemoveCols();
  void BbExecClick();
  void BbCloseClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The input in the tools' form (CR LF line ends, one byte per character).
  std::string inputText() const;
  void setInputText(std::string_view toolText);
  // Remembers the input for Undo, then replaces it by step(input).
  void toolStep(const std::function<std::string(std::string_view)>& step);

  QString clipboardResult_;
};
