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

void createForms(const QString& settingsFile, const QStringList& arguments, const QString& programDir) {
  new TForm1(settingsFile, arguments, programDir);
  // Preferences holds the settings the window reads when it is first shown;
  // the other dialogs are made when they are first asked for (uforms.h).
  FormPrefs = new TFormPrefs(Form1);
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
}
