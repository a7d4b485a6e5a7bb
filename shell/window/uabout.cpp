#include "shell/window/uabout.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/window/uwincore.h"

TFormAbout* FormAbout = nullptr;

namespace uabout {

namespace {

// The program links QScintilla, which is licensed under the GNU GPL
// version 3; the program as built is passed on under the same terms.
const char* const kLicence =
    "Licence: GNU General Public License, version 3 (Velmora is built with Qt and QScintilla).";

// Help / Manual, and the installed copy of the text when there is one
// (PREFIX/bin/velmora -> PREFIX/share/doc/velmora/manual.md).
QString manualWhere() {
  const QFileInfo installed(QCoreApplication::applicationDirPath() + "/../share/doc/velmora/manual.md");
  QString where = "Manual: Help / Manual";
  if (installed.isFile()) where += ", or " + installed.canonicalFilePath();
  return where;
}

}  // namespace

void setUpWebsiteItem(QAction* item, const std::string& address) {
  const bool known = !address.empty();
  item->setEnabled(known);
  const QString hint = known ? QString::fromStdString(address)
                             : QString("No website is known: this build names none, and the settings file names "
                                       "none under [Help] Website.");
  item->setToolTip(hint);
  item->setStatusTip(hint);
  // Menus show their items' hints only when asked to.
  for (QObject* holder : item->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder)) menu->setToolTipsVisible(true);
}

}  // namespace uabout

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint) {
  setObjectName("FormAbout");
  setWindowTitle("About");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  Image1->setPixmap(icon.pixmap(64, 64));
  top->addWidget(Image1);
  auto* texts = new QVBoxLayout();
  LName = new QLabel("Velmora", this);
  LName->setObjectName("LName");
  QFont big = LName->font();
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  LName->setFont(big);
  texts->addWidget(LName);
  texts->addWidget(new QLabel("A development environment for TI Extended BASIC", this));
  LAuthor = new QLabel("The Velmora developers, 2023", this);
  LAuthor->setObjectName("LAuthor");
  texts->addWidget(LAuthor);
  top->addLayout(texts);
  layout->addLayout(top);
  // Plain text the user can select and copy, not an edit field. A build
  // names its web address with the CMake setting VELMORA_WEBSITE; without
  // one there is no address to show.
  EdContact = new QLabel(QString(uwincore::kWebsiteDefault), this);
  EdContact->setObjectName("EdContact");
  EdContact->setTextInteractionFlags(Qt::TextSelectableByMouse);
  EdContact->setVisible(!EdContact->text().isEmpty());
  layout->addWidget(EdContact);
  LVersion = new QLabel(this);
  LVersion->setObjectName("LVersion");
  LVersion->setText("Version: 2.5   (2023/03/13)");
  layout->addWidget(LVersion);
  LLicence = new QLabel(uabout::kLicence, this);
  LLicence->setObjectName("LLicence");
  LLicence->setWordWrap(true);
  layout->addWidget(LLicence);
  LManual = new QLabel(uabout::manualWhere(), this);
  LManual->setObjectName("LManual");
  LManual->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(LManual);
  ButtonOK = new QPushButton("OK", this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  layout->addWidget(ButtonOK, 0, Qt::AlignRight);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // OK is also the cancel button: Escape and OK both close the box.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormAbout::showEvent(QShowEvent* event) {
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  QDialog::showEvent(event);
}
