/*
 * Builds the modal "Replace Identifier" dialog: an editable list of names to replace, with
 * case-insensitive popup completion, a field for the replacement, and OK and Cancel buttons tied
 * to accept and reject. setNames refills the list from ueditlines::repIdentItems and keeps what
 * the user had typed.
 */
#include "shell/window/urepident.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/editing/ueditlines.h"

TFormRepIdent* FormRepIdent = nullptr;

TFormRepIdent::TFormRepIdent(QWidget* parent) : QDialog(parent) {
  setObjectName("FormRepIdent");
  setWindowTitle("Replace Identifier");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout();
  cbRepFrom = new QComboBox(this);
  cbRepFrom->setObjectName("cbRepFrom");
  cbRepFrom->setEditable(true);
  // Text the user types is never added to the list as a new item.
  cbRepFrom->setInsertPolicy(QComboBox::NoInsert);
  cbRepFrom->setMinimumWidth(220);
  cbRepFrom->completer()->setCompletionMode(QCompleter::PopupCompletion);
  cbRepFrom->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  fields->addRow("Replace ", cbRepFrom);
  EdRepTo = new QLineEdit(this);
  EdRepTo->setObjectName("EdRepTo");
  fields->addRow("with", EdRepTo);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  BbOK = new QPushButton("OK", this);
  BbOK->setObjectName("BbOK");
  BbOK->setAutoDefault(false);
  BbCancel = new QPushButton("Cancel", this);
  BbCancel->setObjectName("BbCancel");
  // Enter in either field cancels rather than replaces, since Cancel is the default and OK is not
  // auto-default.
  BbCancel->setDefault(true);
  buttons->addWidget(BbOK);
  buttons->addWidget(BbCancel);
  layout->addLayout(buttons);
  connect(BbOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormRepIdent::setNames(const std::vector<std::string>& names) {
  // clear() would wipe the edit text, so the typed text is kept first and put back after the
  // refill.
  QString typed = cbRepFrom->currentText();
  cbRepFrom->clear();
  for (const std::string& name : ueditlines::repIdentItems(names))
    cbRepFrom->addItem(QString::fromLatin1(name.c_str()));
  // No list item stays selected, so the restored text is not overwritten by the first name.
  cbRepFrom->setCurrentIndex(-1);
  cbRepFrom->setEditText(typed);
}
