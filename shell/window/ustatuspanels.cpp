/*
 * Builds the window's status bar and keeps it current. The constructor adds five framed panels, a
 * message label that takes the free width and an empty room widget at the right end, then lays the
 * two gauge frames and their caption over the bar as children that are not in its layout.
 * placeInitialGauge places the gauge from the bar's own width before any build; refresh later
 * places it from computeGauge and resizes the room to match. After panel texts change, showCaret
 * and refresh refit those panels, and they raise the gauge parts again after moving them.
 */
#include "shell/window/ustatuspanels.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

#include "shell/window/uwincore.h"

namespace {

// Any colour other than Red or Yellow comes out green; the same text goes into the stylesheet and
// the "gaugeColour" property.
QString colourName(uwincore::GaugeColour colour) {
  switch (colour) {
    case uwincore::GaugeColour::Red:
      return "#ff0000";
    case uwincore::GaugeColour::Yellow:
      return "#ffff00";
    default:
      return "#00ff00";
  }
}

// The status message: as wide as the bar leaves it, a text that does not
// fit ends in "..." (the tooltip holds all of it).
class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // A zero width hint lets the bar give the label whatever width is left, so a long message never
  // widens the bar or pushes the panels; only the height comes from QLabel.
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
  QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

 protected:
  // Paints the text itself, cut to the contents rectangle's width with "..." at the right, instead
  // of leaving the painting to QLabel.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                          foregroundRole());
  }
};

}  // namespace

TStatusPanels::TStatusPanels(QStatusBar* bar) : QObject(bar), StatusBar1(bar) {
  setObjectName("StatusPanels");
  bar->setObjectName("StatusBar1");
  bar->setMinimumHeight(32);
  bar->setSizeGripEnabled(false);
  // Panel i takes texts[i] and widths[i]. Both arrays and the loop count of 5 match the five
  // entries of StatusPanels.
  const char* texts[] = {"Status", "Line", "Error: 0", "Warning: 0", "<>"};
  const int widths[] = {40, 100, 67, 80, 100};
  for (int i = 0; i < 5; ++i) {
    auto* panel = new QLabel(texts[i], bar);
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    // At least the usual width; longer texts ("Line 20042  Col 5") widen it.
    panel->setProperty("usualWidth", widths[i]);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(i == 0 ? QFrame::Raised : QFrame::Sunken);
    bar->addWidget(panel);
    StatusPanels[static_cast<size_t>(i)] = panel;
    // Needs the "usualWidth" property set above; without it the property reads as 0 and only the
    // text's own width would count.
    fitPanel(i);
  }
  StatusMessage = new ElidedLabel(bar);
  StatusMessage->setObjectName("StatusMessage");
  // Stretch 1 gives the message all the width the panels leave.
  bar->addWidget(StatusMessage, 1);
  // The gauge lies over the right end of the bar: this empty room keeps the
  // panels and the message clear of it.
  GaugeRoom = new QWidget(bar);
  GaugeRoom->setObjectName("GaugeRoom");
  // A permanent widget sits at the right end of the bar. Its fixed width is set later, in
  // placeInitialGauge and refresh, to the distance from the gauge's left edge to the right end.
  bar->addPermanentWidget(GaugeRoom);
  bar->setToolTip("No Build executed yet.");
  // Memstat1 is the gauge's background in the palette's button colour, and Memstat2 is the filled
  // part from the same left edge. Neither is added to the bar's layout, so only setGeometry places
  // them.
  Memstat1 = new QFrame(bar);
  Memstat1->setObjectName("MemStatus");
  Memstat1->setStyleSheet(QString("QFrame { background: %1; border: 1px solid grey; }")
                              .arg(bar->palette().color(QPalette::Button).name()));
  Memstat2 = new QFrame(bar);
  Memstat2->setObjectName("MemStatus2");
  Memstat2->setStyleSheet("QFrame { background: #00ff00; border: 1px solid grey; }");
  // The caption lies over both frames and lets the mouse through, so the
  // tooltip of the gauge still shows.
  MemCaption = new QLabel("Program size", bar);
  MemCaption->setObjectName("MemCaption");
  MemCaption->setAlignment(Qt::AlignCenter);
  MemCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
  MemCaption->setStyleSheet("QLabel { color: black; background: transparent; }");
  // Raising in this order stacks background, fill and caption from bottom to top.
  Memstat1->raise();
  Memstat2->raise();
  MemCaption->raise();
}

void TStatusPanels::placeInitialGauge() {
  int v = StatusBar1->width();
  // Example: a bar 600 wide puts the background at x 480 (600*5/6-20), 100 wide, and a fill 40
  // wide at the same left; the room becomes 600-480 = 120.
  Memstat1->setGeometry(v * 5 / 6 - 20, 4, v / 6, 24);
  Memstat2->setGeometry(v * 5 / 6 - 20, 4, 40, 24);
  MemCaption->setGeometry(Memstat1->geometry());
  GaugeRoom->setFixedWidth(std::max(0, v - Memstat1->x()));
}

void TStatusPanels::fitPanel(int panel) {
  QLabel* label = StatusPanels[static_cast<size_t>(panel)];
  // Recomputed on each call, so a panel shrinks back when its text gets shorter, but never below
  // its usual width.
  label->setMinimumWidth(std::max(label->property("usualWidth").toInt(), label->sizeHint().width()));
}

void TStatusPanels::showCaret(int line, int column, int selectedChars) {
  StatusPanels[1]->setText(QString("Line %1  Col %2").arg(line).arg(column));
  // With no selection panel 4 is emptied; one selected character reads "1 char selected.".
  StatusPanels[4]->setText(selectedChars > 0 ? QString("%1 char selected.").arg(selectedChars) : QString());
  fitPanel(1);
  fitPanel(4);
}

void TStatusPanels::refresh(int windowWidth, int32_t programSize, bool mem32k, int32_t errors,
                            int32_t warnings) {
  // Here the place comes from the window width passed in, not from the bar's width as in
  // placeInitialGauge.
  uwincore::TGauge g = uwincore::computeGauge(windowWidth, programSize, mem32k);
  Memstat1->setGeometry(g.Left, 4, g.Width, 24);
  Memstat2->setGeometry(g.Left, 4, g.Filled, 24);
  Memstat2->setStyleSheet(
      QString("QFrame { background: %1; border: 1px solid grey; }").arg(colourName(g.Colour)));
  Memstat2->setProperty("gaugeColour", colourName(g.Colour));
  Memstat1->setToolTip(QString::fromStdString(g.Hint));
  Memstat2->setToolTip(QString::fromStdString(g.Hint));
  MemCaption->setGeometry(Memstat1->geometry());
  // The room runs from the gauge's left edge to the window width; a left edge past the width gives
  // 0.
  GaugeRoom->setFixedWidth(std::max(0, windowWidth - g.Left));
  // Restacks in the same order as the constructor, after the frames were moved.
  Memstat1->raise();
  Memstat2->raise();
  MemCaption->raise();
  StatusPanels[2]->setText(QString("Errors: %1").arg(errors));
  StatusPanels[3]->setText(QString("Warnings: %1").arg(warnings));
  // Counts with more digits need wider panels, so both are refitted after their texts change.
  fitPanel(2);
  fitPanel(3);
}

void TStatusPanels::showBuildTime(const QString& when) {
  // Replaces the bar's earlier tooltip, such as "No Build executed yet.".
  StatusBar1->setToolTip("Build time: " + when);
}

void TStatusPanels::showMessage(const QString& text, bool alert) {
  StatusMessage->setText(text);
  StatusMessage->setToolTip(text);
  // An empty stylesheet drops the red of an earlier alert.
  StatusMessage->setStyleSheet(alert ? "QLabel { color: #d00000; font-weight: bold; }" : QString());
}

QString TStatusPanels::message() const {
  return StatusMessage->text();
}

QString TStatusPanels::panelText(int panel) const {
  // A panel index outside 0..4 gives an empty text instead of reading past the array.
  return panel >= 0 && panel < 5 ? StatusPanels[static_cast<size_t>(panel)]->text() : QString();
}
