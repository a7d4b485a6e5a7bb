/*
 * Shows the export options for one screen and keeps a live preview of the generated routine. Each
 * change to any control calls refresh, which exports the screen once in each of the three forms
 * with the same options, writes each form's tokenized size into its radio button caption and into
 * sizes_, and keeps the export of the chosen form as result_ for the warnings and the preview
 * text. The two accept buttons record where the routine should go and close the dialog only while
 * result_ is valid. options() reads the controls back, using each form button's group id as its
 * enum value.
 */
#include "screens/window/screenexportdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char* formCaption(screens::ExportForm form) {
  switch (form) {
    case screens::ExportForm::HChar: return "CALL HCHAR/VCHAR runs";
    case screens::ExportForm::Data: return "DATA lines and a loop";
    case screens::ExportForm::Display: return "DISPLAY AT strings";
  }
  // An enum value outside the listed cases gets an empty caption.
  return "";
}

}  // namespace

TScreenExportDialog::TScreenExportDialog(const screens::Screen& screen, screens::Cell windowOrigin, QWidget* parent)
    : QDialog(parent), screen_(screen) {
  setWindowTitle("Export Screen " + QString::fromStdString(screen.name));
  setObjectName("ScreenExportDialog");
  auto* layout = new QVBoxLayout(this);

  auto* formBox = new QGroupBox("Form (bytes when tokenized)", this);
  auto* formLayout = new QVBoxLayout(formBox);
  forms_ = new QButtonGroup(this);
  for (screens::ExportForm form :
       {screens::ExportForm::HChar, screens::ExportForm::Data, screens::ExportForm::Display}) {
    auto* button = new QRadioButton(formCaption(form), formBox);
    button->setObjectName(QString("rbForm_") + screens::formName(form));
    // The button's id is the form's enum value, which options() casts back from checkedId().
    forms_->addButton(button, static_cast<int>(form));
    formLayout->addWidget(button);
    formButtons_[static_cast<size_t>(form)] = button;
  }
  // formButtons_ is indexed by enum value, so the form whose value is 0 starts chosen.
  formButtons_[0]->setChecked(true);
  layout->addWidget(formBox);

  auto* fields = new QFormLayout();
  auto* kinds = new QHBoxLayout();
  gosub_ = new QRadioButton("GOSUB routine with label", this);
  gosub_->setObjectName("rbGosub");
  sub_ = new QRadioButton("SUB", this);
  sub_->setObjectName("rbSub");
  gosub_->setChecked(true);
  kinds->addWidget(gosub_);
  kinds->addWidget(sub_);
  fields->addRow("Routine", kinds);
  name_ = new QLineEdit(QString::fromStdString(screens::defaultRoutineName(screen.name)), this);
  name_->setObjectName("EdRoutineName");
  fields->addRow("Name", name_);
  auto* window = new QHBoxLayout();
  row_ = new QSpinBox(this);
  row_->setObjectName("SpinWindowRow");
  row_->setRange(1, screen.height);
  // The spin boxes count from 1 while windowOrigin counts from 0, hence the +1.
  row_->setValue(windowOrigin.row + 1);
  col_ = new QSpinBox(this);
  col_->setObjectName("SpinWindowCol");
  col_->setRange(1, screen.width);
  col_->setValue(windowOrigin.col + 1);
  window->addWidget(new QLabel("row", this));
  window->addWidget(row_);
  window->addWidget(new QLabel("column", this));
  window->addWidget(col_);
  window->addStretch();
  // Only a map larger than 32 x 24 lets the window position change.
  const bool map = screen.width > screens::kTiCols || screen.height > screens::kTiRows;
  row_->setEnabled(map);
  col_->setEnabled(map);
  fields->addRow("32 x 24 window from", window);
  chars_ = new QCheckBox("CALL CHAR lines for the characters it shows", this);
  chars_->setObjectName("cbExportChars");
  colors_ = new QCheckBox("CALL SCREEN and CALL COLOR lines where the colours differ from XB's start-up", this);
  colors_->setObjectName("cbExportColors");
  fields->addRow("", chars_);
  fields->addRow("", colors_);
  layout->addLayout(fields);

  warnings_ = new QLabel(this);
  warnings_->setObjectName("LabelExportWarnings");
  warnings_->setWordWrap(true);
  layout->addWidget(warnings_);
  preview_ = new QPlainTextEdit(this);
  preview_->setObjectName("MemoExportPreview");
  preview_->setReadOnly(true);
  preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
  preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  preview_->setMinimumSize(560, 220);
  layout->addWidget(preview_);

  auto* buttons = new QDialogButtonBox(this);
  auto* caret = buttons->addButton("Insert at Caret", QDialogButtonBox::AcceptRole);
  caret->setObjectName("BnInsertAtCaret");
  auto* library = buttons->addButton("Add to Library File...", QDialogButtonBox::AcceptRole);
  library->setObjectName("BnAddToLibrary");
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(caret, &QPushButton::clicked, this, [this] {
    target_ = Target::Caret;
    // With a failing export the target is still recorded, but the dialog stays open.
    if (result_.ok()) accept();
  });
  connect(library, &QPushButton::clicked, this, [this] {
    target_ = Target::Library;
    if (result_.ok()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  connect(forms_, &QButtonGroup::idClicked, this, &TScreenExportDialog::refresh);
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{gosub_, sub_, chars_, colors_})
    connect(b, &QAbstractButton::toggled, this, &TScreenExportDialog::refresh);
  connect(name_, &QLineEdit::textChanged, this, &TScreenExportDialog::refresh);
  connect(row_, &QSpinBox::valueChanged, this, &TScreenExportDialog::refresh);
  connect(col_, &QSpinBox::valueChanged, this, &TScreenExportDialog::refresh);
  // Filling result_, sizes and the preview before the dialog is first shown.
  refresh();
}

screens::ExportOptions TScreenExportDialog::options() const {
  screens::ExportOptions o;
  // checkedId() is -1 when no button is checked; that case falls back to the form with value 0.
  o.form = static_cast<screens::ExportForm>(std::max(0, forms_->checkedId()));
  o.kind = sub_->isChecked() ? screens::RoutineKind::Sub : screens::RoutineKind::Gosub;
  // Leading and trailing spaces are dropped from the routine name.
  o.name = name_->text().trimmed().toStdString();
  // Row and column go into the options counted from 1, as shown.
  o.row = row_->value();
  o.col = col_->value();
  o.withChars = chars_->isChecked();
  o.withColors = colors_->isChecked();
  return o;
}

void TScreenExportDialog::refresh() {
  screens::ExportOptions o = options();
  for (screens::ExportForm form :
       {screens::ExportForm::HChar, screens::ExportForm::Data, screens::ExportForm::Display}) {
    screens::ExportOptions each = o;
    each.form = form;
    const screens::Export e = screens::exportScreen(screen_, each);
    // A form whose export fails gets -1 and a caption without a byte count.
    sizes_[static_cast<size_t>(form)] = e.ok() ? e.tokenSize : -1;
    // Only the chosen form's export feeds the warnings label, the preview and the accept buttons.
    if (form == o.form) result_ = e;
    QString caption = formCaption(form);
    if (e.ok()) caption += QString(" (%1 bytes)").arg(e.tokenSize);
    formButtons_[static_cast<size_t>(form)]->setText(caption);
  }
  QStringList lines;
  // The error, when there is one, comes before the warnings.
  if (!result_.ok()) lines << QString::fromStdString(result_.error);
  for (const std::string& w : result_.warnings) lines << QString::fromStdString(w);
  warnings_->setText(lines.join("\n"));
  // The routine text is read as Latin-1, one character per byte.
  preview_->setPlainText(QString::fromLatin1(result_.sxb.c_str()));
}
