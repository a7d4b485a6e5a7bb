/*
 * Builds the Preferences dialog and moves its values to and from a uwincore::TPrefSettings. The
 * constructor lays out four groups and the OK/Cancel row. It then connects handlers that keep the
 * font example, the Target-ID field's enabled state, the delay text and the assembler path check
 * in step with the user's edits. prefs() and setPrefs() convert between the controls and the
 * settings, and setPrefs() replaces out-of-range target and device indices with defaults. Whether
 * keystroke integration is available is checked at construction and again each time the dialog is
 * shown.
 */
#include "shell/window/uprefs.h"

#include "shell/integration/uwinkeysend.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/strutil.h"
#include "shell/window/udialogs.h"
#include "shell/window/wintext.h"

TFormPrefs* FormPrefs = nullptr;

namespace {

using wintext::named;
}  // namespace

TFormPrefs::TFormPrefs(QWidget* parent) : QDialog(parent) {
  setObjectName("FormPrefs");
  setWindowTitle("Preferences");
  // The flag is added to the existing window flags, so the dialog stays above other windows. It is
  // also modal.
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  GroupBoxAppearance = named(new QGroupBox("Appearance ", this), "GroupBoxAppearance");
  auto* appearance = new QFormLayout(GroupBoxAppearance);
  SpinEditFontSize = named(new QSpinBox(GroupBoxAppearance), "SpinEditFontSize");
  // The allowed sizes are 6 to 24, with 14 as the default. The constructor's last line applies
  // this initial value to the example label.
  SpinEditFontSize->setRange(6, 24);
  SpinEditFontSize->setValue(14);
  appearance->addRow("Edit Font Size", SpinEditFontSize);
  LabelExample = named(new QLabel("Example Text", GroupBoxAppearance), "LabelExample");
  appearance->addRow(LabelExample);
  layout->addWidget(GroupBoxAppearance);

  GroupBoxIntegration = named(new QGroupBox("Integration ", this), "GroupBoxIntegration");
  auto* integration = new QVBoxLayout(GroupBoxIntegration);
  RGIntTarget = named(new QGroupBox("Target ", GroupBoxIntegration), "RGIntTarget");
  RGIntTarget->setToolTip("Select Target-Window for Keyboard Emulation");
  // Each button's id is its index in uwincore::kTargets, so checkedId() gives the target index
  // directly.
  RGIntTargetButtons = new QButtonGroup(this);
  auto* targets = new QVBoxLayout(RGIntTarget);
  for (size_t i = 0; i < uwincore::kTargets.size(); ++i) {
    auto* button = new QRadioButton(uwincore::kTargets[i], RGIntTarget);
    button->setObjectName(QString("RGIntTarget%1").arg(i));
    RGIntTargetButtons->addButton(button, static_cast<int>(i));
    targets->addWidget(button);
  }
  // button(0) is dereferenced here, so kTargets must not be empty. Checking it means a target is
  // selected from the start.
  RGIntTargetButtons->button(0)->setChecked(true);
  integration->addWidget(RGIntTarget);
  auto* fields = new QFormLayout();
  EdIntStr = named(new QLineEdit("TIWndClass", GroupBoxIntegration), "EdIntStr");
  // Disabled at first; RGIntTargetClick enables it only for targets 2 and 3.
  EdIntStr->setEnabled(false);
  fields->addRow("Target-ID", EdIntStr);
  EdIntDel = named(new QLineEdit("20", GroupBoxIntegration), "EdIntDel");
  // Four characters allow delays up to 9999 ms. EdIntDelExit puts "20" back when the text is not
  // an integer.
  EdIntDel->setMaxLength(4);
  EdIntDel->setToolTip("Milliseconds to wait between each keystroke to be send.");
  fields->addRow("Delay (ms)", EdIntDel);
  CbDevice = named(new QComboBox(GroupBoxIntegration), "CbDevice");
  for (const std::string& device : uwincore::deviceChoices())
    CbDevice->addItem(QString::fromStdString(device));
  CbDevice->setCurrentIndex(uwincore::kDefaultDevice);
  CbDevice->setToolTip("Default Device for Integration (load, run, compile)");
  fields->addRow("Device", CbDevice);
  integration->addLayout(fields);
  layout->addWidget(GroupBoxIntegration);
  // Run once before the first show so the group already has the right enabled state and title.
  showIntegrationAvailability();

  GroupBoxEnvironment = named(new QGroupBox("Environment ", this), "GroupBoxEnvironment");
  auto* environment = new QVBoxLayout(GroupBoxEnvironment);
  CbMemoryExp = named(new QCheckBox("32k Memory Expansion ", GroupBoxEnvironment), "CbMemoryExp");
  CbMemoryExp->setChecked(true);
  CbMemoryExp->setToolTip("Base for calculating the free memory");
  environment->addWidget(CbMemoryExp);
  CbErrorBox =
      named(new QCheckBox("Message box after a build with errors", GroupBoxEnvironment), "CbErrorBox");
  CbErrorBox->setToolTip("Without it the status bar tells when a build failed");
  environment->addWidget(CbErrorBox);
  layout->addWidget(GroupBoxEnvironment);

  GroupBoxAssembler = named(new QGroupBox("Assembler ", this), "GroupBoxAssembler");
  auto* assembler = new QVBoxLayout(GroupBoxAssembler);
  EdAssembler = named(new QLineEdit(GroupBoxAssembler), "EdAssembler");
  EdAssembler->setPlaceholderText("Path to Ovra assembler");
  EdAssembler->setToolTip("Path to Ovra assembler");
  assembler->addWidget(EdAssembler);
  layout->addWidget(GroupBoxAssembler);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  BitBtnOK = named(new QPushButton("OK", this), "BitBtnOK");
  BitBtnOK->setDefault(true);
  BitBtn1 = named(new QPushButton("Cancel", this), "BitBtn1");
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  // The dialog takes the layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpinEditFontSize, &QSpinBox::valueChanged, this, &TFormPrefs::SpinEditFontSizeChange);
  connect(RGIntTargetButtons, &QButtonGroup::idClicked, this, &TFormPrefs::RGIntTargetClick);
  connect(EdIntDel, &QLineEdit::editingFinished, this, &TFormPrefs::EdIntDelExit);
  connect(EdAssembler, &QLineEdit::editingFinished, this, &TFormPrefs::EdAssemblerExit);
  // Needed because setting the spin box value before the connection does not reach the handler.
  SpinEditFontSizeChange(SpinEditFontSize->value());
}

// The font size and the assembler path are not part of the returned settings.
uwincore::TPrefSettings TFormPrefs::prefs() const {
  uwincore::TPrefSettings p;
  p.Target = target();
  p.TargetID = EdIntStr->text().toStdString();
  // The delay is returned as the raw text of the field.
  p.Delay = EdIntDel->text().toStdString();
  p.Device = CbDevice->currentIndex();
  p.Mem32k = CbMemoryExp->isChecked();
  p.ErrorBox = CbErrorBox->isChecked();
  return p;
}

void TFormPrefs::setPrefs(const uwincore::TPrefSettings& p) {
  // An out-of-range index such as -1 falls back to target 0.
  int target = p.Target >= 0 && p.Target < static_cast<int>(uwincore::kTargets.size()) ? p.Target : 0;
  RGIntTargetButtons->button(target)->setChecked(true);
  // setChecked() does not emit idClicked, so the handler is called directly to update the enabled
  // state of the Target-ID field.
  RGIntTargetClick(target);
  EdIntStr->setText(QString::fromStdString(p.TargetID));
  EdIntDel->setText(QString::fromStdString(p.Delay));
  // A device index outside the combo box's items falls back to uwincore::kDefaultDevice.
  CbDevice->setCurrentIndex(p.Device >= 0 && p.Device < CbDevice->count() ? p.Device
                                                                          : uwincore::kDefaultDevice);
  CbMemoryExp->setChecked(p.Mem32k);
  CbErrorBox->setChecked(p.ErrorBox);
}

int32_t TFormPrefs::target() const {
  // checkedId() is -1 when no button is checked; std::max turns that into target 0.
  return std::max(0, RGIntTargetButtons->checkedId());
}

QString TFormPrefs::deviceText() const {
  // Only the first 8 characters of the device entry are returned.
  return CbDevice->currentText().left(8);
}

// Keystrokes reach an emulator window only through an X display; without
// one the group keeps its values but cannot be changed.
void TFormPrefs::showIntegrationAvailability() {
  // The result is read again on each call, so the group follows whatever keySendingAvailable()
  // returns each time the dialog opens.
  bool available = uwinkeysend::keySendingAvailable();
  GroupBoxIntegration->setEnabled(available);
  GroupBoxIntegration->setTitle(available ? "Integration " : "Integration - Only available in Windows");
}

void TFormPrefs::showEvent(QShowEvent* event) {
  showIntegrationAvailability();
  if (parentWidget()) {
    // rect().center() is in the dialog's own coordinates, so moving by the difference puts the
    // dialog's center on the center of the parent's top-level window.
    QRect outer = parentWidget()->window()->geometry();
    move(outer.center() - rect().center());
  }
  QDialog::showEvent(event);
}

void TFormPrefs::SpinEditFontSizeChange(int value) {
  QFont font = LabelExample->font();
  font.setPointSize(value);
  LabelExample->setFont(font);
}

void TFormPrefs::RGIntTargetClick(int index) {
  // Only targets 2 and 3 take a Target-ID. For other targets the field keeps its text but cannot
  // be edited.
  EdIntStr->setEnabled(index == 2 || index == 3);
}

void TFormPrefs::EdIntDelExit() {
  // Text that strutil::tryInt does not accept is replaced by the default of 20 ms.
  if (!strutil::tryInt(EdIntDel->text().toStdString())) EdIntDel->setText("20");
}

void TFormPrefs::EdAssemblerExit() {
  QString path = EdAssembler->text();
  // An empty path is accepted without comment. A missing file only brings up a warning, and the
  // text stays as entered.
  if (!path.isEmpty() && !QFileInfo(path).isFile()) {
    udialogs::warning(this, "Warning", "Warning: " + path + " not found!");
  }
}
