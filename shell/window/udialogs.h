// Message boxes, file dialogs, modal forms, the clipboard and the desktop's
// "open this" calls of the window, in one place. Normally they show the real
// dialogs; a test switches on scripted mode, queues the answers and reads
// back what would have been shown.
#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

namespace udialogs {

enum class Kind { Message, OpenFile, SaveFile, Directory, Url };

// One dialog as it was asked for.
struct Shown {
  Kind kind;
  QString title;
  QString text;  // message text, file filter or address
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString folder;  // where a file dialog starts
};

// Scripted mode: nothing is shown. Message boxes take the next queued button
// (or their default button), file dialogs the next queued name (or "",
// i.e. cancelled), modal forms go to the form hook (or are rejected).
void setScripted(bool scripted);
bool scripted();
void queueButton(QMessageBox::StandardButton button);
void queueFileName(const QString& path);
void setFormHook(std::function<int(QDialog*)> hook);
// Whether openUrl succeeds in scripted mode (true until set; a desktop
// without a browser answers false).
void setUrlsOpen(bool open);
const QList<Shown>& shown();
void clearShown();

QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// A question whose two buttons carry their own words ("Run" / "Skip"): Yes
// stands for the first, No for the second (also in scripted mode).
bool choose(QWidget* parent, const QString& title, const QString& text, const QString& yesText,
            const QString& noText, bool defaultYes);
// Shorthands for the plain boxes.
void showMessage(QWidget* parent, const QString& title, const QString& text);
void warning(QWidget* parent, const QString& title, const QString& text);
void error(QWidget* parent, const QString& title, const QString& text);

// Where file dialogs start: the folder this gives (the open project's), else
// the home folder; never the program's own folder.
void setStartFolder(std::function<QString()> folder);

// The name picked, or empty when the dialog was cancelled. `forSaving`
// allows names of files that do not exist yet; `start` is the folder or file
// name the dialog offers first.
QString fileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& defaultSuffix,
                   bool forSaving, const QString& start = QString());
QString directoryDialog(QWidget* parent, const QString& title, const QString& start);

// Shows a modal form; returns QDialog::Accepted or QDialog::Rejected.
int execForm(QDialog* form);

// The desktop opens a document or a web address; false when it could not.
bool openUrl(const QString& url);

void setClipboardText(const QString& text);
QString clipboardText();

}  // namespace udialogs
