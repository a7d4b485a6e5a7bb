// Problems marked while typing: a short pause after the last change checks
// the source as Build Project would (translation, then the XB check) and
// underlines the lines with errors and warnings; resting the mouse on one
// shows its message.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "shell/ucheckstep.h"
#include "shell/uproject.h"

class QsciScintilla;

class TLiveCheck : public QObject {
  Q_OBJECT

 public:
  static constexpr int kErrorIndicator = 10;
  static constexpr int kWarningIndicator = 11;
  static constexpr int kPauseMs = 300;

  // `project` gives the Project tab's settings at the time of the check.
  TLiveCheck(QsciScintilla* editor, std::function<uproject::TProject()> project, std::string programDir,
             QObject* parent = nullptr);

  // Checks now (the timer's work); tests call it instead of waiting.
  void checkNow();
  const std::vector<ucheckstep::Finding>& findings() const { return findings_; }
  // The messages of a source line (counted from 1), one a line.
  QString messagesOfLine(int line) const;
  QTimer* timer() { return &timer_; }

 private:
  void mark();
  void showTip(int position, int x, int y);

  QsciScintilla* editor_;
  std::function<uproject::TProject()> project_;
  std::string programDir_;
  QTimer timer_;
  std::vector<ucheckstep::Finding> findings_;
};
