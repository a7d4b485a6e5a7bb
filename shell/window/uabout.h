// The About box: the program's icon, name, author and year, the web address
// the build names (none by default), version, licence and where the manual is.
#pragma once

#include <QDialog>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAbout(QWidget* parent = nullptr);

  QLabel* Image1;
  QLabel* LName;
  QLabel* LAuthor;
  QLabel* EdContact;
  QLabel* LVersion;
  QLabel* LLicence;
  QLabel* LManual;
  QPushButton* ButtonOK;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormAbout* FormAbout;

namespace uabout {

// Help / Website opens `address`; with none it is disabled and says why.
void setUpWebsiteItem(QAction* item, const std::string& address);

}  // namespace uabout
