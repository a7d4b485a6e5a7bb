/*
 * Builds a modal dialog holding one text field for the word to highlight, with Start and Stop
 * buttons. The caller learns the choice from the dialog result, accepted or rejected, and reads
 * EdHighlight itself.
 */
#include "shell/window/uhighlight.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormHighlight* FormHighlight = nullptr;

TFormHighlight::TFormHighlight(QWidget* parent) : QDialog(parent) {
  setObjectName("FormHighlight");
  setWindowTitle("Highlight");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  EdHighlight = new QLineEdit(this);
  EdHighlight->setObjectName("EdHighlight");
  EdHighlight->setToolTip("Enter a word to be highlighted in SXB Editor");
  EdHighlight->setPlaceholderText("String to highlight");
  EdHighlight->setMinimumWidth(240);
  layout->addWidget(EdHighlight);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  BbStart = new QPushButton("&Start", this);
  BbStart->setObjectName("BbStart");
  BbStart->setDefault(true);
  BbStop = new QPushButton("Stop", this);
  BbStop->setObjectName("BbStop");
  buttons->addWidget(BbStart);
  buttons->addWidget(BbStop);
  layout->addLayout(buttons);
  // Start accepts and Stop rejects the dialog, which is how the caller tells them apart.
  connect(BbStart, &QPushButton::clicked, this, &QDialog::accept);
  connect(BbStop, &QPushButton::clicked, this, &QDialog::reject);
}

// The base showEvent runs first; then the dialog is moved so that its centre sits on the parent's
// centre, each time it is shown.
void TFormHighlight::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the main window.
  if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}
