/*
 * Builds the non-modal Find or Replace dialog. The same widgets are created for both, and the Find
 * variant hides the options it does not offer. Each button first copies the checkbox states and
 * its own action flags into options_, then emits find or replace. The window then reads findText,
 * replaceText and options to act.
 */
#include "shell/window/ufinddialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The object name and title depend on the mode, so one class serves both menu commands.
TFindDialog::TFindDialog(bool replacing, QWidget* parent) : QDialog(parent) {
  setObjectName(replacing ? "ReplaceDialog1" : "FindDialog1");
  setWindowTitle(replacing ? "Replace" : "Find");
  setModal(false);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  auto* fields = new QFormLayout();
  EdFindText = new QLineEdit(this);
  EdFindText->setObjectName("EdFindText");
  EdFindText->setMinimumWidth(220);
  fields->addRow("Find", EdFindText);
  // The replacement field exists only in Replace mode; otherwise EdReplaceText stays null, which
  // replaceText checks.
  if (replacing) {
    EdReplaceText = new QLineEdit(this);
    EdReplaceText->setObjectName("EdReplaceText");
    fields->addRow("Replace with", EdReplaceText);
  }
  left->addLayout(fields);
  cbMatchCase = new QCheckBox("Match case", this);
  cbMatchCase->setObjectName("cbMatchCase");
  cbWholeWord = new QCheckBox("Whole words only", this);
  cbWholeWord->setObjectName("cbWholeWord");
  cbEntireScope = new QCheckBox("Entire scope", this);
  cbEntireScope->setObjectName("cbEntireScope");
  // Checked by default. In the Find dialog the box is hidden, so options report entireScope true
  // there.
  cbEntireScope->setChecked(true);
  cbPrompt = new QCheckBox("Prompt on replace", this);
  cbPrompt->setObjectName("cbPrompt");
  for (QCheckBox* box : {cbMatchCase, cbWholeWord, cbEntireScope, cbPrompt}) left->addWidget(box);
  gbDirection = new QGroupBox("Direction", this);
  gbDirection->setObjectName("gbDirection");
  auto* direction = new QHBoxLayout(gbDirection);
  rbUp = new QRadioButton("Up", gbDirection);
  rbDown = new QRadioButton("Down", gbDirection);
  rbDown->setChecked(true);  // searches go downwards
  direction->addWidget(rbUp);
  direction->addWidget(rbDown);
  left->addWidget(gbDirection);
  layout->addLayout(left);

  auto* buttons = new QVBoxLayout();
  BnFind = new QPushButton(replacing ? "&Find" : "&Find Next", this);
  BnFind->setObjectName("BnFind");
  // Being the default button, Enter in the text field triggers Find.
  BnFind->setDefault(true);
  buttons->addWidget(BnFind);
  connect(BnFind, &QPushButton::clicked, this, &TFindDialog::clickFind);
  // The Replace buttons exist only in Replace mode; in Find mode their pointers stay null.
  if (replacing) {
    BnReplace = new QPushButton("&Replace", this);
    BnReplace->setObjectName("BnReplace");
    BnReplaceAll = new QPushButton("Replace &All", this);
    BnReplaceAll->setObjectName("BnReplaceAll");
    buttons->addWidget(BnReplace);
    buttons->addWidget(BnReplaceAll);
    connect(BnReplace, &QPushButton::clicked, this, &TFindDialog::clickReplace);
    connect(BnReplaceAll, &QPushButton::clicked, this, &TFindDialog::clickReplaceAll);
  }
  BnClose = new QPushButton("Close", this);
  BnClose->setObjectName("BnClose");
  buttons->addWidget(BnClose);
  buttons->addStretch();
  connect(BnClose, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(buttons);

  if (!replacing) {
    // Only the match-case option is offered; the search covers the whole
    // text downwards.
    cbWholeWord->hide();
    cbEntireScope->hide();
    cbPrompt->hide();
    gbDirection->hide();
  }
}

QString TFindDialog::findText() const {
  return EdFindText->text();
}
QString TFindDialog::replaceText() const {
  // The Find dialog has no replacement field, so it returns an empty string.
  return EdReplaceText ? EdReplaceText->text() : QString();
}

void TFindDialog::take(bool findNext, bool replace, bool replaceAll) {
  options_.matchCase = cbMatchCase->isChecked();
  // Whole-word matching needs the box both enabled and checked.
  options_.wholeWord = cbWholeWord->isEnabled() && cbWholeWord->isChecked();
  options_.entireScope = cbEntireScope->isChecked();
  options_.findNext = findNext;
  options_.replace = replace;
  options_.replaceAll = replaceAll;
}

void TFindDialog::clickFind() {
  take(true, false, false);
  emit find();
}

void TFindDialog::clickReplace() {
  take(false, true, false);
  emit replace();
}

// Replace All sets both replace and replaceAll and emits the same replace signal as Replace, so
// the receiver tells the two apart by options().replaceAll.
void TFindDialog::clickReplaceAll() {
  take(false, true, true);
  emit replace();
}
