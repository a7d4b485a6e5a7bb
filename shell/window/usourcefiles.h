// The window's file handling: loading a source with its project, saving
// source, XB text, character sets and project, and the File menu's New and
// Open.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QWidget;
class QsciScintilla;
class TCharTab;
class TProjectTab;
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
    ulog::LogWriter* logWriter = nullptr;
    QString* sourcePath = nullptr;
  };
  explicit TSourceFiles(const Parts& parts, QObject* parent = nullptr);

  // Run after a source was loaded (the Variables tab's loader) and after a
  // new text was started (the completion list).
  std::function<void()> afterLoad;
  std::function<void()> afterNewText;

  bool LOADFILE(const QString& path);
  // Throws SaveCancelled when the "Save new file" dialog was cancelled.
  void SAVEFILE();
  // File / New: saves, then starts an empty, unnamed text.
  void newText();
  // File / Open: a source, or the source a project file names.
  void open();

  // The editor's text as lines (bytes as stored in the file).
  std::vector<std::string> editorLines() const;

 private:
  void setCaption(const QString& path);
  Parts p_;
};

// A cancelled "Save new file" ends the command that asked for the save.
struct SaveCancelled {};
