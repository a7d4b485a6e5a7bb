/*
 * Defines a fixed-height strip of three buttons that re-emit their clicks as signals. It lays the
 * buttons out by hand on resize and sends scripts through uintegration. sendScript supplies the
 * settings, the key sender, a log wrapper and a Yes/Cancel confirmation box, and turns a failure
 * into one status-bar line.
 */
#include "shell/window/uintpanel.h"

#include <QPushButton>

#include "shell/integration/uwinkeysend.h"
#include "shell/window/udialogs.h"

TIntegrationPanel::TIntegrationPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("PanelInt");
  setFixedHeight(40);
  BbIntLoad = new QPushButton("&Load", this);
  BbIntLoad->setObjectName("BbIntLoad");
  BbIntRun = new QPushButton("&Run", this);
  BbIntRun->setObjectName("BbIntRun");
  BbIntCompile = new QPushButton("&Compile", this);
  BbIntCompile->setObjectName("BbIntCompile");
  connect(BbIntLoad, &QPushButton::clicked, this, &TIntegrationPanel::loadClicked);
  connect(BbIntRun, &QPushButton::clicked, this, &TIntegrationPanel::runClicked);
  connect(BbIntCompile, &QPushButton::clicked, this, &TIntegrationPanel::compileClicked);
  // Starts hidden; something else must show it.
  hide();
}

void TIntegrationPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The three 128-pixel buttons take 384 pixels, and the remaining width is split into four equal
  // gaps. For example, a width of 784 gives a = 100, so the buttons start at x 100, 328 and 556,
  // and y is (40-30)/2 = 5.
  int a = (width() - 384) / 4;
  int y = (height() - 30) / 2;
  BbIntLoad->setGeometry(a, y, 128, 30);
  BbIntRun->setGeometry(2 * a + 128, y, 128, 30);
  BbIntCompile->setGeometry(3 * a + 256, y, 128, 30);
}

uintegration::ConfirmProc TIntegrationPanel::confirmBox() {
  // Only Yes returns true; Cancel or closing the box returns false.
  return [this](const std::string& title, const std::string& question) {
    return udialogs::message(window(), QMessageBox::Question, QString::fromStdString(title),
                             QString::fromStdString(question),
                             QMessageBox::Yes | QMessageBox::Cancel) == QMessageBox::Yes;
  };
}

QString TIntegrationPanel::sendScript(uintegration::ScriptKind kind, const std::vector<std::string>& lines) {
  // The first warning or error says best why the script was not sent.
  std::string problem;
  // Keeps the first message of level 1 or lower and still forwards every line to log when one is
  // set.
  auto logged = [this, &problem](int32_t level, const std::string& line) {
    if (level <= 1 && problem.empty()) problem = line;
    if (log) log(level, line);
  };
  if (uintegration::sendScript(kind, lines, settings(), uwinkeysend::keySender(), logged, confirmBox()))
    return {};
  const QString what = QString::fromStdString(uintegration::scriptName(kind)) + " command not sent";
  QString why = QString::fromStdString(problem);
  // Drops a leading "Warning: " or "ERROR: " so the reason reads as plain text after the colon.
  for (const char* prefix : {"Warning: ", "ERROR: "})
    if (why.startsWith(prefix)) why.remove(0, static_cast<int>(qstrlen(prefix)));
  return why.isEmpty() ? what + "." : what + ": " + why;
}
