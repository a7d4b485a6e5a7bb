// The Preferences dialog: font size, integration target, keystroke delay,
// device, memory expansion and the assembler's path. Created once at
// start-up and hidden, not destroyed, when closed.
#pragma once

#include <QDialog>

#include "shell/window/uwincore.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFormPrefs : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPrefs(QWidget* parent = nullptr);

  // The dialog's controls as settings (target, id, delay, device, Mem32k).
  uwincore::TPrefSettings prefs() const;
  void setPrefs(const uwincore::TPrefSettings& prefs);
  int32_t target() const;
  void showIntegrationAvailability();
  QString deviceText() const;

  QSpinBox* SpinEditFontSize;
  QLabel* LabelExample;
  QGroupBox* GroupBoxAppearance;
  QGroupBox* GroupBoxIntegration;
  QGroupBox* RGIntTarget;
  QButtonGroup* RGIntTargetButtons;
  QLineEdit* EdIntStr;
  QLineEdit* EdIntDel;
  QComboBox* CbDevice;
  QGroupBox* GroupBoxEnvironment;
  QCheckBox* CbMemoryExp;
  QCheckBox* CbErrorBox;
  QGroupBox* GroupBoxAssembler;
  QLineEdit* EdAssembler;
  QPushButton* BitBtnOK;
  QPushButton* BitBtn1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SpinEditFontSizeChange(int value);
  void RGIntTargetClick(int index);
  void EdIntDelExit();
  void EdAssemblerExit();
};

extern TFormPrefs* FormPrefs;
