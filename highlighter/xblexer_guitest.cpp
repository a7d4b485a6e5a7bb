// The editor's colours stay readable under a light and a dark colour scheme:
// every token kind stands out from the background it is drawn on.
#include <QApplication>
#include <QPalette>
#include <QtTest>

#include "highlighter/usynhighlighterxb.h"
#include "highlighter/xblexer.h"

class XbLexerTest : public QObject {
  Q_OBJECT

  static void checkContrast(const char* scheme) {
    // A fresh lexer is made for each scheme, because the constructor fixes colour and paper from
    // the palette current at that moment.
    TSynXBSyn lexer;
    for (int style = 0; style < TSynXBSyn::kStyleCount; ++style) {
      // Needs at least 90 of lightness between text and paper. The dark keyword #E8E8E8 (232) on
      // #1E1E1E (30) gives 202.
      const int gap = std::abs(lexer.color(style).lightness() - lexer.paper(style).lightness());
      QVERIFY2(gap >= 90, qPrintable(QString("%1 scheme, style %2: lightness %3 on %4")
                                         .arg(scheme)
                                         .arg(style)
                                         .arg(lexer.color(style).lightness())
                                         .arg(lexer.paper(style).lightness())));
    }
  }

 private slots:
  void readableOnLightAndDark() {
    const QPalette light = QApplication::palette();
    checkContrast("light");
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    QApplication::setPalette(dark);
    checkContrast("dark");
    TSynXBSyn lexer;
    // Under the dark scheme, paper is the palette's own Base rather than white.
    QCOMPARE(lexer.paper(0), QColor(0x1E, 0x1E, 0x1E));
    // Restores the light palette so later code sees the starting scheme.
    QApplication::setPalette(light);
  }
};

QTEST_MAIN(XbLexerTest)
#include "xblexer_guitest.moc"
