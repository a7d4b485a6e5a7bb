// Velmora: the development environment for TI Extended BASIC.
#include <QDir>

#include "common/appdirs.h"
#include "shell/uproject.h"
#include "shell/window/uapp.h"
#include "shell/window/umain.h"
#include "shell/window/ustartupprobe.h"

int main(int argc, char** argv) {
  TVelmoraApplication app(argc, argv);
  QStringList arguments = app.arguments().mid(1);
  // A relative path on the command line means the folder Velmora was started in.
  // A project file or character set from the desktop opens its source.
  if (!arguments.isEmpty())
    arguments[0] = QString::fromStdString(
        uproject::sourceToOpen(QDir::current().absoluteFilePath(arguments[0]).toStdString()));
  createForms(defaultSettingsFile(), arguments, QString::fromStdString(appdirs::dataDir()));
  ustartupprobe::install(Form1);
  Form1->show();
  int result = app.exec();
  destroyForms();
  return result;
}
