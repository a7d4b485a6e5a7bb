// Velmora: the development environment for TI Extended BASIC.
#include <QDir>

#include "common/appdirs.h"
#include "shell/window/uapp.h"
#include "shell/window/umain.h"

int main(int argc, char** argv) {
  TVelmoraApplication app(argc, argv);
  QStringList arguments = app.arguments().mid(1);
  // A relative path on the command line means the folder Velmora was started in.
  if (!arguments.isEmpty()) arguments[0] = QDir::current().absoluteFilePath(arguments[0]);
  createForms(defaultSettingsFile(), arguments, QString::fromStdString(appdirs::dataDir()));
  Form1->show();
  int result = app.exec();
  destroyForms();
  return result;
}
