#include "shell/window/udialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace udialogs {

namespace {

// Shared state of scripted mode: the switch, two first-in-first-out answer queues, the hook for
// modal forms, the browser result, the log of requested dialogs and a private clipboard.
bool gScripted = false;
QList<QMessageBox::StandardButton> gButtons;
QStringList gFileNames;
std::function<int(QDialog*)> gFormHook;
bool gUrlsOpen = true;
QList<Shown> gShown;
QString gClipboard;  // the clipboard of scripted mode

}  // namespace

void setScripted(bool scripted) {
  // Turning the mode on or off also resets the browser result to success, so a "no browser"
  // setting from one test does not carry into the next.
  gScripted = scripted;
  gUrlsOpen = true;
}
void setUrlsOpen(bool open) {
  gUrlsOpen = open;
}
bool scripted() {
  return gScripted;
}
void queueButton(QMessageBox::StandardButton button) {
  gButtons.append(button);
}
void queueFileName(const QString& path) {
  gFileNames.append(path);
}
void setFormHook(std::function<int(QDialog*)> hook) {
  gFormHook = std::move(hook);
}
const QList<Shown>& shown() {
  return gShown;
}
void clearShown() {
  // The answer queues are emptied too, so answers left unused do not reach a later dialog.
  gShown.clear();
  gButtons.clear();
  gFileNames.clear();
}

QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
  if (gScripted) {
    gShown.append({Kind::Message, title, text, icon});
    // A queued button comes first, then the default button, then the lowest set flag: Yes|No with
    // no default gives Yes, because Yes has the smaller value.
    if (!gButtons.isEmpty()) return gButtons.takeFirst();
    if (defaultButton != QMessageBox::NoButton) return defaultButton;
    // b doubles on each turn, so it tests each single StandardButton flag from FirstButton to
    // LastButton.
    for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1) {
      if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(b)))
        return static_cast<QMessageBox::StandardButton>(b);
    }
    return QMessageBox::NoButton;
  }
  QMessageBox box(icon, title, text, buttons, parent);
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  // exec returns the standard button that was clicked.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool choose(QWidget* parent, const QString& title, const QString& text, const QString& yesText,
            const QString& noText, bool defaultYes) {
  if (gScripted) {
    // In scripted mode the question goes through message, so it is logged and takes queued Yes/No
    // answers; the custom button words are not recorded.
    return message(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                   defaultYes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
  }
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(yesText);
  box.button(QMessageBox::No)->setText(noText);
  box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void showMessage(QWidget* parent, const QString& title, const QString& text) {
  message(parent, QMessageBox::Information, title, text);
}
void warning(QWidget* parent, const QString& title, const QString& text) {
  message(parent, QMessageBox::Warning, title, text);
}
void error(QWidget* parent, const QString& title, const QString& text) {
  message(parent, QMessageBox::Critical, title, text);
}

namespace {
std::function<QString()> gStartFolder;
}

void setStartFolder(std::function<QString()> folder) {
  gStartFolder = std::move(folder);
}

QString fileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& defaultSuffix,
                   bool forSaving, const QString& start) {
  // The folder offered first: the caller's choice, else the open project's
  // folder, else the home folder, never the program's own folder.
  QString folder = start;
  // The start folder is the caller's start, else the callback's folder, else the home folder.
  if (folder.isEmpty() && gStartFolder) folder = gStartFolder();
  // The test is on the folder that holds the last part of the path, so a file name in an existing
  // folder passes.
  if (folder.isEmpty() || !QFileInfo(folder).absoluteDir().exists()) folder = QDir::homePath();
  if (gScripted) {
    // The log keeps the filter as the text and the folder the dialog would start in.
    gShown.append({forSaving ? Kind::SaveFile : Kind::OpenFile, title, filter, QMessageBox::NoIcon, folder});
    // An empty queue answers with an empty name, the same as a cancelled dialog.
    return gFileNames.isEmpty() ? QString() : gFileNames.takeFirst();
  }
  QFileDialog dialog(parent, title, folder, filter);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save dialog accepts names of files not yet made; an open dialog needs an existing file.
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString directoryDialog(QWidget* parent, const QString& title, const QString& start) {
  if (gScripted) {
    // Directory dialogs take their answers from the same queue as file dialogs.
    gShown.append({Kind::Directory, title, start});
    return gFileNames.isEmpty() ? QString() : gFileNames.takeFirst();
  }
  return QFileDialog::getExistingDirectory(parent, title, start);
}

int execForm(QDialog* form) {
  if (gScripted) {
    // Without a hook the form counts as rejected; it is hidden afterwards either way.
    int result = gFormHook ? gFormHook(form) : QDialog::Rejected;
    form->hide();
    return result;
  }
  return form->exec();
}

bool openUrl(const QString& url) {
  if (gScripted) {
    gShown.append({Kind::Url, QString(), url});
    // Nothing is opened; the result is whatever setUrlsOpen last gave, true by default.
    return gUrlsOpen;
  }
  return QDesktopServices::openUrl(QUrl(url));
}

void setClipboardText(const QString& text) {
  if (gScripted) {
    // The system clipboard is left alone; clipboardText reads this copy back.
    gClipboard = text;
    return;
  }
  QApplication::clipboard()->setText(text);
}

QString clipboardText() {
  return gScripted ? gClipboard : QApplication::clipboard()->text();
}

}  // namespace udialogs
