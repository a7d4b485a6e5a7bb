/*
 * Modal dialog that edits one DSKx shortcut, made of a button label and a directory. setShortcut
 * fills the two fields, and shortcut() builds a TDataDsk from whatever they hold at the time it is
 * called. The browse button asks chooseDirectory for a folder and writes the result into the
 * directory field.
 */
#include "tifiles/udskshortcut.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormDSKx::TFormDSKx(QWidget* parent) : QDialog(parent) {
  setObjectName("FormDSKx");
  setWindowTitle("Set Shortcut");
  setModal(true);

  // A replaceable hook: assigning another function changes how the browse button picks a folder.
  chooseDirectory = [](QWidget* p, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(p, title, start);
  };

  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout();
  edLabel = new QLineEdit(this);
  edLabel->setObjectName("edLabel");
  // setMaxLength also cuts text set later through setText, so setShortcut truncates longer labels.
  edLabel->setMaxLength(static_cast<int>(utifilesedit::kDskLabelMax));
  edLabel->setToolTip("DSKx");
  fields->addRow("Button Label", edLabel);
  auto* dirRow = new QHBoxLayout();
  edDir = new QLineEdit(this);
  edDir->setObjectName("edDir");
  edDir->setMaxLength(static_cast<int>(utifilesedit::kDskPathMax));
  edDir->setMinimumWidth(320);
  edDirBrowse = new QPushButton("...", this);
  edDirBrowse->setObjectName("edDirBrowse");
  dirRow->addWidget(edDir, 1);
  dirRow->addWidget(edDirBrowse);
  fields->addRow("Directory", dirRow);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  bbOK = new QPushButton("&Ok", this);
  bbOK->setObjectName("bbOK");
  // As the default button, OK is triggered by Enter and accepts the dialog.
  bbOK->setDefault(true);
  bbCancel = new QPushButton("Cancel", this);
  bbCancel->setObjectName("bbCancel");
  buttons->addWidget(bbOK);
  buttons->addWidget(bbCancel);
  layout->addLayout(buttons);

  connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(edDirBrowse, &QPushButton::clicked, this, &TFormDSKx::edDirBrowseClick);
}

void TFormDSKx::setShortcut(const utifilesedit::TDataDsk& dsk) {
  // Stored strings are read as UTF-8, and shortcut() writes them back as UTF-8 through
  // toStdString.
  edLabel->setText(QString::fromUtf8(dsk.Label));
  edDir->setText(QString::fromUtf8(dsk.Path));
}

utifilesedit::TDataDsk TFormDSKx::shortcut() const {
  // The label and path go through makeShortcut rather than being copied into the fields directly.
  return utifilesedit::makeShortcut(edLabel->text().toStdString(), edDir->text().toStdString());
}

void TFormDSKx::edDirBrowseClick() {
  // With no hook set, the browse button does nothing.
  if (!chooseDirectory) return;
  const QString dir = chooseDirectory(this, "Directory", edDir->text());
  // A cancelled dialog returns an empty string, which keeps the current directory.
  if (!dir.isEmpty()) edDir->setText(dir);
}
