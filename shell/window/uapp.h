// The application object and the forms of the program: the main window and
// Preferences at start-up, the side dialogs on first use (uforms.h).
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

// An exception that reaches the event loop is shown in the "Error" box and
// the application goes on.
class TVelmoraApplication : public QApplication {
  Q_OBJECT
 public:
  TVelmoraApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Where the settings file of this program lives.
QString defaultSettingsFile();

void createForms(const QString& settingsFile, const QStringList& arguments, const QString& programDir);
// Deletes every form (the main window last); the globals become null.
void destroyForms();
