/*
 * Loads the built-in Markdown manual into a non-modal text browser and then marks each heading
 * with the anchor that in-text "#name" links use. The browser does not follow links itself: a
 * handler scrolls to in-text targets and sends every other link to the desktop. showManual keeps
 * one window in a guarded pointer, creates it on the first call and reuses it afterwards.
 */
#include "shell/window/umanualviewer.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A QPointer turns null once the dialog is deleted, so showManual builds a fresh window after
// that.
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
  Browser->setSearchPaths({":/velmora/manual"});  // the pictures beside the text
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Browser);
  layout->addWidget(buttons);

  // Links are followed here: one into the text ("#name") scrolls to its
  // heading without loading the text again, any other goes to the desktop.
  Browser->setOpenLinks(false);
  connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    // A relative link is in the text only when its path is empty ("#ovra"); an absolute one is in
    // the text when it matches the loaded source once fragments are removed.
    const bool inText = link.isRelative() ? link.path().isEmpty()
                                          : link.adjusted(QUrl::RemoveFragment) ==
                                                Browser->source().adjusted(QUrl::RemoveFragment);
    if (inText && link.hasFragment()) {
      Browser->scrollToAnchor(link.fragment());
    } else {
      QDesktopServices::openUrl(link);
    }
  });
  // Without the resource, loaded_ stays false, so showManual returns false even though the window
  // was created.
  if (QFile::exists(umanualviewer::kManualResource)) {
    Browser->setSource(QUrl(QString("qrc") + umanualviewer::kManualResource),
                       QTextDocument::MarkdownResource);
    // Qt's Markdown reader gives headings no anchors; the links name them.
    umanualviewer::addHeadingAnchors(Browser->document());
    loaded_ = true;
  }
}

namespace umanualviewer {

QString headingAnchor(const QString& heading) {
  QString anchor;
  for (const QChar c : heading.toLower()) {
    if (c.isLetterOrNumber() || c == '-' || c == '_') {
      anchor += c;
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

void addHeadingAnchors(QTextDocument* document) {
  QSet<QString> taken;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // Empty headings are skipped and so reserve no name in taken.
    if (block.blockFormat().headingLevel() == 0 || block.text().isEmpty()) continue;
    const QString base = headingAnchor(block.text());
    QString anchor = base;
    // For three "Notes" headings the loop gives "notes", then "notes-1", then "notes-2", trying
    // suffixes until one is free.
    for (int n = 1; taken.contains(anchor); ++n) anchor = base + "-" + QString::number(n);
    taken.insert(anchor);
    QTextCursor cursor(block);
    // The selection covers the whole heading text, so the merged anchor format marks all of it.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorNames({anchor});
    cursor.mergeCharFormat(format);
  }
}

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
