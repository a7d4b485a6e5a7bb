// The window's file handling: loading a source with its project, saving
// source, XB text, character sets and project, File / New, Open and Save
// As, and asking before unsaved edits would be replaced or lost.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "shell/uproject.h"

class QPlainTextEdit;
class QWidget;
class QsciScintilla;
class TCharTab;
class TScreenTab;
class TProjectTab;
class TStatusPanels;
namespace ulog {
class LogWriter;
}

class TSourceFiles : public QObject {
  Q_OBJECT
 public:
  // The window's parts the files are shown in. `sourcePath` is the window's
  // path of the open source (empty for a new, never saved text).
  struct Parts {
    QWidget* window = nullptr;
    QsciScintilla* editor = nullptr;
    QPlainTextEdit* xb = nullptr;
    QPlainTextEdit* log = nullptr;
    TProjectTab* project = nullptr;
    TCharTab* chars = nullptr;
    TScreenTab* screens = nullptr;  // optional: the screens file beside the project
    TStatusPanels* status = nullptr;
    ulog::LogWriter* logWriter = nullptr;
    QString* sourcePath = nullptr;
  };
  explicit TSourceFiles(const Parts& parts, QObject* parent = nullptr);

  // Run after a source was loaded (the Variables tab's loader) and after a
  // new text was started (the completion list).
  std::function<void()> afterLoad;
  std::function<void()> afterNewText;
  // Run whenever the text gets a file: loaded, first saved or saved as.
  std::function<void(const QString& path)> onNamed;
  // Asked before a save writes files the project names outside its folder
  // (the XB text, the character sets), with those paths; empty, or false:
  // they are not written and each is named in the log as an error.
  std::function<bool(const std::vector<std::string>& paths)> allowOutsideOutputs;

  bool LOADFILE(const QString& path);
  // Writes the source (when edited, or when its file does not exist yet),
  // the XB text, the character sets and the project. Throws SaveCancelled
  // when the "Save new file" dialog was cancelled and std::runtime_error
  // when a file cannot be written.
  void SAVEFILE();
  // File / Save As: the source under a new name; derived file names that
  // followed the old name follow the new one.
  void saveAs();
  // Before the text is replaced or the window closes: unsaved edits are
  // saved, discarded or kept (Cancel, false) as the user answers; changed
  // project settings or characters of an unedited text are saved as always,
  // an unchanged project is left as it is. Throws as SAVEFILE does.
  bool prepareToReplace();
  // File / New (after prepareToReplace): an empty, unnamed text.
  void startNewText();
  // File / Open: a source, or the source a project file names.
  void open();
  // The file named on the command line: loaded when it exists, else a new
  // text that will be saved under that name.
  void openFromCommandLine(const QString& path);
  // The editor's text came from importing `xbFile`: the first save keeps the
  // project's XB text away from it.
  void markImported(const QString& xbFile);

  // Where file dialogs start: the open source's folder, else the folder of
  // the source open last (empty before the first).
  QString startFolder() const;

  // Unsaved edits (a new text that holds only blanks has none).
  bool hasUnsavedEdits() const;
  // The editor's bytes, exactly as they will be written.
  QByteArray editorBytes() const;
  void setEditorBytes(const QByteArray& bytes);
  // The editor's text as lines (bytes as stored in the file).
  std::vector<std::string> editorLines() const;

 private:
  void setCaption(const QString& caption);
  void updateCaption();
  void keepXbTextAwayFromImport();
  // The name "Save new file" offers: the imported file's name as a source,
  // else "new.sxb", in the start folder (or the home folder).
  QString suggestedNewName() const;
  void writeSource(const QString& path);
  // The project's character sets, read over the standard ones; a file that
  // is there but cannot be read is remembered so that saving keeps it.
  void loadCharset(const std::string& cset);
  // Writes the sets, except over a file that could not be read: that one
  // stays while the sets are unchanged, and a changed set fails the save.
  void saveCharset(const std::string& cset);
  // The project settings, characters and XB text as last loaded or saved.
  void rememberSavedState();
  bool changedSinceSaved() const;
  std::string screensFile() const;
  Parts p_;
  struct SavedState {
    uproject::TProject project;
    std::string cset;
    QString xb;
  } saved_;
  // The character-set file that existed but could not be read on loading,
  // why, and the sets as they were right after (as the file would store them).
  struct UnreadCset {
    std::string path;
    std::string error;
    std::string asLoaded;
  } unreadCset_;
  QString caption_ = "Velmora";
  QString importedFrom_;
  QString lastFolder_;
};

// A cancelled "Save new file" ends the command that asked for the save.
struct SaveCancelled {};
