#include "shell/window/umanualviewer.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<TFormManual> gManual;

}  // namespace

TFormManual::TFormManual(QWidget* parent) : QDialog(parent) {
  setObjectName("FormManual");
  setWindowTitle("Velmora Manual");
  // A help window stays open beside the editor; it does not block it.
  setModal(false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(860, 700);

  Browser = new QTextBrowser(this);
  Browser->setObjectName("Browser");
  Browser->setOpenExternalLinks(true);
  Browser->setSearchPaths({":/velmora/manual"});  // the pictures beside the text
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Browser);
  layout->addWidget(buttons);

  if (QFile::exists(umanualviewer::kManualResource)) {
    Browser->setSource(QUrl(QString("qrc") + umanualviewer::kManualResource),
                       QTextDocument::MarkdownResource);
    loaded_ = true;
  }
}

namespace umanualviewer {

bool showManual(QWidget* parent) {
  if (!gManual) gManual = new TFormManual(parent);
  if (!gManual->loaded()) return false;
  gManual->show();
  gManual->raise();
  gManual->activateWindow();
  return true;
}

TFormManual* manualWindow() {
  return gManual;
}

}  // namespace umanualviewer
