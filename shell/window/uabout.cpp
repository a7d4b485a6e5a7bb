#include "shell/window/uabout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/window/uwincore.h"

TFormAbout* FormAbout = nullptr;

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
  // Plain text the user can select and copy, not an edit field.
  EdContact = new QLabel(QString("velmora@example.org   ") + uwincore::kWebsiteDefault, this);
  EdContact->setObjectName("EdContact");
  EdContact->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(EdContact);
  LVersion = new QLabel(this);
  LVersion->setObjectName("LVersion");
  LVersion->setText("Version: 2.5   (2023/03/13)");
  layout->addWidget(LVersion);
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
