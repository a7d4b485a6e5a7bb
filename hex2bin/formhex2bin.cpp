/*
 * Dialog that turns pasted text into BIN$ lines. Each tool button goes through toolStep, which
 * reads the input memo as tool text, saves it for undo in uHex2Bin and writes the step's result
 * back. A timer polls the cursor twice a second and records a selection in the first line as the
 * column range that Remove Cols uses. Create BIN$ passes the options to createBin and shows its
 * lines, and Copy & Close copies the output and accepts the dialog. The clipboard and message box
 * are function members set in the constructor and checked before use.
 */
#include "hex2bin/formhex2bin.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "hex2bin/uhex2bin.h"
#include "common/strutil.h"

namespace {

// This caption is shown at start and whenever no column range is chosen.
const char* const kPickColumns = "Remove Cols: select them in the first line";

// One byte per character, so the columns of the memo are the columns of the tools.
QString qs(std::string_view s) {
  // Latin-1 maps each byte to one character, so bytes above 0x7F round-trip and positions in the
  // memo match byte offsets.
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
std::string ss(const QString& s) {
  // Each character becomes one byte again for the tools.
  return s.toLatin1().toStdString();
}

template <typename W>
W* named(W* widget, const char* name) {
  // named sets the object name and returns the widget, so it wraps construction in a single
  // expression.
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

constexpr char kExplanation[] =
    "This utility allows you to extract HEX-Code out of a text. Paste your text to the first window, use the "
    "provided tools and make manual adjustments. Spaces will substitute removed characters. See Mouse-Over "
    "hints "
    "for details, and double-click this text to hide it.";

}  // namespace

TFormHex2Bin::TFormHex2Bin(QWidget* parent) : QDialog(parent) {
  setObjectName("FormHex2Bin");
  setWindowTitle("Hex to BIN$");
  setModal(true);
  resize(860, 600);

  // By default the result goes to the system clipboard.
  setClipboardText = [](const QString& text) { QApplication::clipboard()->setText(text); };
  // By default a modal box is shown and the button the user pressed is returned.
  messageBox = [](QWidget* p, QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, p);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  };

  auto* layout = new QVBoxLayout(this);

  Panel1 = named(new QWidget(this), "Panel1");
  Panel1->setAutoFillBackground(true);
  // The panel is painted in tooltip colours; StaticText1 takes the matching text role.
  Panel1->setBackgroundRole(QPalette::ToolTipBase);
  auto* panelLayout = new QVBoxLayout(Panel1);
  StaticText1 = named(new QLabel(kExplanation, Panel1), "StaticText1");
  StaticText1->setWordWrap(true);
  StaticText1->setForegroundRole(QPalette::ToolTipText);
  // The filter lets eventFilter catch a double-click and hide the panel.
  StaticText1->installEventFilter(this);
  panelLayout->addWidget(StaticText1);
  layout->addWidget(Panel1);

  auto* body = new QHBoxLayout();
  auto* memos = new QVBoxLayout();
  // Only the input memo gets the fixed font, so its columns line up for column selection; the
  // output keeps the default font.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  MemoInput = named(new QPlainTextEdit(this), "MemoInput");
  MemoInput->setFont(fixed);
  // Without wrapping, each text line is one block, so block 0 is the first line the timer watches.
  MemoInput->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoOutput = named(new QPlainTextEdit(this), "MemoOutput");
  MemoOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The input takes three parts of the height and the output two.
  memos->addWidget(MemoInput, 3);
  memos->addWidget(MemoOutput, 2);
  body->addLayout(memos, 1);

  auto* tools = new QVBoxLayout();
  auto* cleanBox = new QGroupBox("Clean Up", this);
  auto* cleanLayout = new QVBoxLayout(cleanBox);
  auto* cleanRow = new QHBoxLayout();
  BnClean = named(new QPushButton("Remove Non-Hex", cleanBox), "BnClean");
  cbSibling = named(new QCheckBox("Sibling", cleanBox), "cbSibling");
  cbSibling->setChecked(true);
  cbSibling->setToolTip("Requires at least one hex neighbor");
  cleanRow->addWidget(BnClean);
  cleanRow->addWidget(cbSibling);
  cleanLayout->addLayout(cleanRow);
  auto* colRow = new QHBoxLayout();
  BnRemCol = named(new QPushButton("Remove Cols", cleanBox), "BnRemCol");
  stRemCol = named(new QLabel(kPickColumns, cleanBox), "stRemCol");
  stRemCol->setWordWrap(true);
  stRemCol->setToolTip("Select the columns to remove in the first line of the input");
  colRow->addWidget(BnRemCol);
  colRow->addWidget(stRemCol, 1);
  cleanLayout->addLayout(colRow);
  BnCondense = named(new QPushButton("Condense Text", cleanBox), "BnCondense");
  BnCondense->setToolTip("Remove spaces and empty lines.");
  cleanLayout->addWidget(BnCondense);
  BbUndo = named(new QPushButton("Undo", cleanBox), "BbUndo");
  cleanLayout->addWidget(BbUndo);
  tools->addWidget(cleanBox);

  auto* replaceBox = new QGroupBox("Replace All", this);
  auto* replaceLayout = new QFormLayout(replaceBox);
  EdReplFrom = named(new QLineEdit(replaceBox), "EdReplFrom");
  EdReplTo = named(new QLineEdit(replaceBox), "EdReplTo");
  replaceLayout->addRow("From: ", EdReplFrom);
  replaceLayout->addRow("To:", EdReplTo);
  auto* replaceRow = new QHBoxLayout();
  BnGoReplace = named(new QPushButton("Go!", replaceBox), "BnGoReplace");
  SB1MCshape = named(new QToolButton(replaceBox), "SB1MCshape");
  SB1MCshape->setText("byte >0A,");
  SB1MCshape->setToolTip("Removes \"byte\", eight blanks, \">0\" and \",\" of an assembler byte list");
  replaceRow->addWidget(BnGoReplace);
  replaceRow->addWidget(SB1MCshape);
  replaceLayout->addRow(replaceRow);
  tools->addWidget(replaceBox);

  auto* outBox = new QGroupBox("BIN$", this);
  auto* outLayout = new QVBoxLayout(outBox);
  CBData = named(new QCheckBox("Data Statements", outBox), "CBData");
  CBData->setChecked(true);
  CBData->setToolTip("Create DATA Statement");
  outLayout->addWidget(CBData);
  auto* maxRow = new QHBoxLayout();
  MEmax = named(new QLineEdit(outBox), "MEmax");
  // The mask allows digits only, at most three; BbExecClick trims the text before parsing it.
  MEmax->setInputMask("000");
  MEmax->setText("96");
  MEmax->setToolTip("Maximum resulting binary characters");
  // The field is wide enough for four digits plus a margin.
  MEmax->setMaximumWidth(MEmax->fontMetrics().horizontalAdvance("0000") + 16);
  maxRow->addWidget(new QLabel("Max:", outBox));
  maxRow->addWidget(MEmax);
  maxRow->addStretch();
  outLayout->addLayout(maxRow);
  cbIgnCRLF = named(new QCheckBox("Ignore CRLF", outBox), "cbIgnCRLF");
  cbIgnTab = named(new QCheckBox("Ignore TAB", outBox), "cbIgnTab");
  cbUppercase = named(new QCheckBox("Uppercase", outBox), "cbUppercase");
  cbUppercase->setChecked(true);
  cbUppercase->setToolTip("Converts HEX characters to upper case.");
  outLayout->addWidget(cbIgnCRLF);
  outLayout->addWidget(cbIgnTab);
  outLayout->addWidget(cbUppercase);
  BbExec = named(new QPushButton("Create BIN$", outBox), "BbExec");
  outLayout->addWidget(BbExec);
  tools->addWidget(outBox);
  tools->addStretch();
  // "&&" shows a literal ampersand instead of marking a shortcut key.
  BbClose = named(new QPushButton("Copy && Close", this), "BbClose");
  tools->addWidget(BbClose);
  body->addLayout(tools);
  layout->addLayout(body, 1);

  TimerSel = named(new QTimer(this), "TimerSel");
  // The timer is started in showEvent and stopped in hideEvent, so it polls only while the dialog
  // is visible.
  TimerSel->setInterval(500);

  connect(BnClean, &QPushButton::clicked, this, &TFormHex2Bin::BnCleanClick);
  connect(BnCondense, &QPushButton::clicked, this, &TFormHex2Bin::BnCondenseClick);
  connect(BnRemCol, &QPushButton::clicked, this, &TFormHex2Bin::BnRemColClick);
  connect(BnGoReplace, &QPushButton::clicked, this, &TFormHex2Bin::BnGoReplaceClick);
  connect(SB1MCshape, &QToolButton::clicked, this, &TFormHex2Bin::SB1MCshapeClick);
  connect(BbUndo, &QPushButton::clicked, this, &TFormHex2Bin::BbUndoClick);
  connect(BbExec, &QPushButton::clicked, this, &TFormHex2Bin::BbExecClick);
  connect(BbClose, &QPushButton::clicked, this, &TFormHex2Bin::BbCloseClick);
  connect(TimerSel, &QTimer::timeout, this, &TFormHex2Bin::TimerSelTimer);
}

void TFormHex2Bin::showEvent(QShowEvent* event) {
  FormShow();
  TimerSel->start();
  QDialog::showEvent(event);
}

void TFormHex2Bin::hideEvent(QHideEvent* event) {
  TimerSel->stop();
  QDialog::hideEvent(event);
}

bool TFormHex2Bin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StaticText1 && event->type() == QEvent::MouseButtonDblClick) {
    StaticText1DblClick();
    // Returning true consumes the double-click so the label does not handle it again.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormHex2Bin::FormShow() {
  Panel1->show();
  // Each showing starts with an empty undo history and no stored result; the memo text stays.
  uHex2Bin::resetUndo();
  clipboardResult_.clear();
}

void TFormHex2Bin::StaticText1DblClick() {
  Panel1->hide();
}

std::string TFormHex2Bin::inputText() const {
  // The memo text is converted to tool text by uHex2Bin before any tool sees it.
  return uHex2Bin::toToolText(ss(MemoInput->toPlainText()));
}

void TFormHex2Bin::setInputText(std::string_view toolText) {
  MemoInput->setPlainText(qs(uHex2Bin::fromToolText(toolText)));
}

void TFormHex2Bin::toolStep(const std::function<std::string(std::string_view)>& step) {
  const std::string input = inputText();
  // Saving before the step lets undo restore the text as it was before this tool ran.
  uHex2Bin::rememberForUndo(input);
  // The step's result is tool text and is converted back for display.
  setInputText(step(input));
}

void TFormHex2Bin::BnCleanClick() {
  const bool sibling = cbSibling->isChecked();
  toolStep([sibling](std::string_view t) { return uHex2Bin::removeNonHex(t, sibling); });
}

void TFormHex2Bin::BnCondenseClick() {
  toolStep(uHex2Bin::condense);
}

void TFormHex2Bin::BnRemColClick() {
  // Without a chosen range nothing runs and no undo entry is saved.
  if (!uHex2Bin::hasColumnSelection()) return;
  const int32_t rc1 = uHex2Bin::RC1;
  const int32_t rc2 = uHex2Bin::RC2;
  // The range is copied at click time, so a timer tick during the step cannot change it.
  toolStep([rc1, rc2](std::string_view t) { return uHex2Bin::removeCols(t, rc1, rc2); });
}

void TFormHex2Bin::BnGoReplaceClick() {
  const std::string from = ss(EdReplFrom->text());
  const std::string to = ss(EdReplTo->text());
  // Capturing by reference works because toolStep calls the step before returning.
  toolStep([&](std::string_view t) { return uHex2Bin::replaceAll(t, from, to); });
}

void TFormHex2Bin::SB1MCshapeClick() {
  toolStep(uHex2Bin::byteListToHex);
}

void TFormHex2Bin::BbUndoClick() {
  // With no saved text the button does nothing.
  if (uHex2Bin::BAK.empty()) return;
  // The current text goes to undo, and the text it returns is shown.
  setInputText(uHex2Bin::undo(inputText()));
}

void TFormHex2Bin::TimerSelTimer() {
  const QTextCursor cursor = MemoInput->textCursor();
  // Outside the first line the previously recorded range stays in place.
  if (cursor.block().blockNumber() != 0) return;
  const int start = cursor.selectionStart();
  // Block 0 starts at document position 0, so positions there equal columns; with no selection the
  // length is 0.
  uHex2Bin::setColumnSelection(start, cursor.selectionEnd() - start);
  showRemoveCols();
}

void TFormHex2Bin::showRemoveCols() {
  // Without a range the caption says how to choose one: there is no field
  // to type it into.
  stRemCol->setText(uHex2Bin::hasColumnSelection() ? qs(uHex2Bin::removeColsCaption())
                                                   : QString(kPickColumns));
}

void TFormHex2Bin::BbExecClick() {
  const QString maxText = MEmax->text().trimmed();
  // Empty or non-numeric text yields no value and leads to the error below.
  const std::optional<int32_t> max = strutil::tryInt(ss(maxText));
  if (!max) {
    // Without a message box the click ends silently.
    if (messageBox)
      messageBox(this, QMessageBox::Critical, "Error", QString("\"%1\" is an invalid integer").arg(maxText),
                 QMessageBox::Ok);
    return;
  }
  uHex2Bin::BinOptions options;
  options.dataStatements = CBData->isChecked();
  options.maxBytes = *max;
  options.ignoreCRLF = cbIgnCRLF->isChecked();
  options.ignoreTab = cbIgnTab->isChecked();
  options.uppercase = cbUppercase->isChecked();
  // createBin returns lines, which are joined with newlines for the output memo.
  MemoOutput->setPlainText(qs(strutil::join(uHex2Bin::createBin(inputText(), options), "\n")));
}

void TFormHex2Bin::BbCloseClick() {
  // The result is kept even when no clipboard function is set.
  clipboardResult_ = MemoOutput->toPlainText();
  if (setClipboardText) setClipboardText(clipboardResult_);
  accept();
}
