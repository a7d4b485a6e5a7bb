#include "shell/window/uapp.h"

#include <QDir>

#include "shell/window/uabout.h"
#include "shell/window/udialogs.h"
#include "shell/window/uforms.h"
#include "shell/window/umain.h"
#include "shell/window/uprefs.h"
#include "shell/window/uwincore.h"

TVelmoraApplication::TVelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Velmora");
}

bool TVelmoraApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    reportException(e.what());
  } catch (...) {
    reportException("Unknown error");
  }
  return false;
}

QString defaultSettingsFile() {
  return QString::fromStdString(uwincore::settingsPath(QCoreApplication::applicationFilePath().toStdString(),
                                                       QDir::homePath().toStdString()));
}

// Boxes, file choices and the clipboard of the side tools go through the
// one dialog layer, so tests answer them the same way as the main window's.
void routeThroughDialogLayer() {
  auto message = [](QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons) {
    return udialogs::message(parent, icon, title, text, buttons);
  };
  FormImport->messageBox = message;
  FormImport->chooseFile = [](QWidget* parent, const QString& title) {
    return udialogs::fileDialog(parent, title, "Extended Basic (*.xb *.txt);;All files (*)", "xb", false);
  };
  FormHex2Bin->messageBox = message;
  FormHex2Bin->setClipboardText = udialogs::setClipboardText;
  FormTiFiles->messageBox = message;
  FormTiFiles->execDialog = udialogs::execForm;
  FormDSKx->chooseDirectory = udialogs::directoryDialog;
}

void createForms(const QString& settingsFile, const QStringList& arguments, const QString& programDir) {
  new TForm1(settingsFile, arguments, programDir);
  FormAbout = new TFormAbout(Form1);
  FormPrefs = new TFormPrefs(Form1);
  FormImport = new TFormImport(Form1);
  FormHighlight = new TFormHighlight(Form1);
  FormHex2Bin = new TFormHex2Bin(Form1);
  FormRepIdent = new TFormRepIdent(Form1);
  FormTiFiles = new TFormTiFiles(Form1);
  FormDSKx = FormTiFiles->FormDSKx;  // the editor's own Set Shortcut dialog
  routeThroughDialogLayer();
}

void destroyForms() {
  delete Form1;  // owns the dialogs
  FormAbout = nullptr;
  FormPrefs = nullptr;
  FormImport = nullptr;
  FormHighlight = nullptr;
  FormHex2Bin = nullptr;
  FormRepIdent = nullptr;
  FormTiFiles = nullptr;
  FormDSKx = nullptr;
}
