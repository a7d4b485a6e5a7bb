#include "shell/window/uforms.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/window/udialogs.h"

TFormImport* FormImport = nullptr;
TFormHex2Bin* FormHex2Bin = nullptr;
TFormTiFiles* FormTiFiles = nullptr;
TFormDSKx* FormDSKx = nullptr;

namespace {
void setUp(QDialog* form, const char* name, const char* caption) {
  form->setObjectName(name);
  form->setWindowTitle(caption);
  form->setModal(true);
}
}  // namespace

TFormImport::TFormImport(QWidget* parent) : QDialog(parent) {
  setUp(this, "FormImport", "Import Extended BASIC as SXB");
}
TFormHex2Bin::TFormHex2Bin(QWidget* parent) : QDialog(parent) { setUp(this, "FormHex2Bin", "Hex to BIN$"); }
TFormTiFiles::TFormTiFiles(QWidget* parent) : QDialog(parent) { setUp(this, "FormTiFiles", "TIFILES Editor"); }

TFormDSKx::TFormDSKx(QWidget* parent) : QDialog(parent) {
  setUp(this, "FormDSKx", "Set Shortcut");
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout();
  edLabel = new QLineEdit(this);
  edLabel->setObjectName("edLabel");
  edLabel->setMaxLength(10);
  edLabel->setPlaceholderText("DSKx");
  edLabel->setToolTip("DSKx");
  fields->addRow("Button Label", edLabel);
  auto* dirRow = new QHBoxLayout();
  edDir = new QLineEdit(this);
  edDir->setObjectName("edDir");
  edDirBrowse = new QPushButton("...", this);
  edDirBrowse->setObjectName("edDirBrowse");
  dirRow->addWidget(edDir);
  dirRow->addWidget(edDirBrowse);
  fields->addRow("Directory", dirRow);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  bbOK = new QPushButton("&Ok", this);
  bbOK->setObjectName("bbOK");
  bbOK->setDefault(true);
  bbCancel = new QPushButton("Cancel", this);
  bbCancel->setObjectName("bbCancel");
  buttons->addWidget(bbOK);
  buttons->addWidget(bbCancel);
  layout->addLayout(buttons);
  connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The chooser lists visible folders only (hidden directories not shown).
  connect(edDirBrowse, &QPushButton::clicked, this, [this] {
    QString dir = udialogs::directoryDialog(this, "Directory", edDir->text());
    if (!dir.isEmpty()) edDir->setText(dir);
  });
}
