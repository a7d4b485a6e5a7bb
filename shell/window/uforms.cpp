#include "shell/window/uforms.h"

#include "shell/window/udialogs.h"
#include "shell/window/umain.h"

TFormImport* FormImport = nullptr;
TFormHex2Bin* FormHex2Bin = nullptr;
TFormTiFiles* FormTiFiles = nullptr;

namespace {

// Makes the dialog on the first call; later calls return the same one.
template <typename Form, typename SetUp>
Form* made(Form*& form, SetUp setUp) {
  if (!form) {
    form = new Form(Form1);
    setUp(form);
  }
  return form;
}

void noSetUp(QDialog*) {}

// Boxes, file choices and the clipboard of the side tools go through the
// one dialog layer, so tests answer them the same way as the main window's.
QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons) {
  return udialogs::message(parent, icon, title, text, buttons);
}

}  // namespace

TFormAbout* formAbout() {
  return made(FormAbout, noSetUp);
}

TFormImport* formImport() {
  return made(FormImport, [](TFormImport* form) {
    form->messageBox = message;
    form->chooseFile = [](QWidget* parent, const QString& title) {
      return udialogs::fileDialog(parent, title, "Extended Basic (*.xb *.txt);;All files (*)", "xb", false);
    };
  });
}

TFormHighlight* formHighlight() {
  return made(FormHighlight, noSetUp);
}

TFormHex2Bin* formHex2Bin() {
  return made(FormHex2Bin, [](TFormHex2Bin* form) {
    form->messageBox = message;
    form->setClipboardText = udialogs::setClipboardText;
  });
}

TFormRepIdent* formRepIdent() {
  return made(FormRepIdent, noSetUp);
}

TFormTiFiles* formTiFiles() {
  return made(FormTiFiles, [](TFormTiFiles* form) {
    form->messageBox = message;
    form->execDialog = udialogs::execForm;
    form->FormDSKx->chooseDirectory = udialogs::directoryDialog;  // the editor's own Set Shortcut dialog
  });
}
