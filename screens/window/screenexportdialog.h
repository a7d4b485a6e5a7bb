// Export to code: the routine that draws the shown screen (or a 32 x 24
// window of a map) in the form the user picks, each form with the bytes it
// takes tokenized, as a labelled GOSUB routine or a SUB, with or without the
// CALL CHAR and CALL COLOR lines; what XB cannot show is listed.
#pragma once

#include <QDialog>

#include "screens/export.h"
#include "screens/painting.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

class TScreenExportDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Target { None, Caret, Library };

  TScreenExportDialog(const screens::Screen& screen, screens::Cell windowOrigin, QWidget* parent = nullptr);

  screens::ExportOptions options() const;
  // The routine for the options now chosen.
  const screens::Export& routine() const { return result_; }
  Target target() const { return target_; }
  // The size shown beside a form's choice, -1 when it could not be worked out.
  int32_t formSize(screens::ExportForm form) const { return sizes_[static_cast<size_t>(form)]; }

 public slots:
  void refresh();

 private:
  const screens::Screen& screen_;
  screens::Export result_;
  std::array<int32_t, 3> sizes_{-1, -1, -1};
  Target target_ = Target::None;
  QButtonGroup* forms_;
  std::array<QRadioButton*, 3> formButtons_{};
  QRadioButton* gosub_;
  QRadioButton* sub_;
  QLineEdit* name_;
  QSpinBox* row_;
  QSpinBox* col_;
  QCheckBox* chars_;
  QCheckBox* colors_;
  QLabel* warnings_;
  QPlainTextEdit* preview_;
};
