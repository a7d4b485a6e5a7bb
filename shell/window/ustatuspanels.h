// The window's status bar: the five panels (status, caret, error and
// warning counts, selection) and the memory gauge drawn over it.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QStatusBar;
class QWidget;

class TStatusPanels : public QObject {
  Q_OBJECT
 public:
  explicit TStatusPanels(QStatusBar* bar);

  // Panels 1 and 4: the caret (both counted from 1) and the selection.
  void showCaret(int line, int column, int selectedChars);
  // Panels 2 and 3 and the gauge for a window `windowWidth` wide.
  void refresh(int windowWidth, int32_t programSize, bool mem32k, int32_t errors, int32_t warnings);
  // Where the gauge sits before the first refresh.
  void placeInitialGauge();
  void showBuildTime(const QString& when);
  // A note after the panels (a file's odd characters, a search that found
  // nothing); `alert` shows it in red. Empty clears it.
  void showMessage(const QString& text, bool alert = false);
  QString message() const;
  QString panelText(int panel) const;

  QStatusBar* StatusBar1;
  std::array<QLabel*, 5> StatusPanels{};
  QLabel* StatusMessage;
  QFrame* Memstat1;
  QFrame* Memstat2;
  QLabel* MemCaption;  // "Program size" over the gauge
  QWidget* GaugeRoom;  // keeps the bar's widgets left of the gauge

 private:
  // A panel as wide as its text, and at least as wide as usual.
  void fitPanel(int panel);
};
