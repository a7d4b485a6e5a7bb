// The integration panel below the log: the Load, Run and Compile buttons
// that type the project's scripts into the emulator window.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "common/logproc.h"
#include "shell/integration/uintegration.h"

class QPushButton;

class TIntegrationPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TIntegrationPanel(QWidget* parent = nullptr);

  // Sends a script through the key-sending layer; a question box asks
  // before the assembler starts. Empty when it was sent, else what went
  // wrong, for the status bar.
  QString sendScript(uintegration::ScriptKind kind, const std::vector<std::string>& lines);

  // What a run needs from the window: the Preferences' target, the
  // assembler and the source folder, and the log.
  std::function<uintegration::Settings()> settings;
  TLOGPROC log;

  QPushButton *BbIntLoad, *BbIntRun, *BbIntCompile;

 signals:
  void loadClicked();
  void runClicked();
  void compileClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  uintegration::ConfirmProc confirmBox();
};
