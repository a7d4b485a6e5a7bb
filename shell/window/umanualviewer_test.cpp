// Help / Manual's viewer, offscreen: headings get the anchors Markdown links
// name, and clicking each internal link of the manual brings its heading to
// the top of the view.
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "shell/window/umanualviewer.h"

class ManualViewerTest : public QObject {
  Q_OBJECT

  // The block of the heading whose anchor is `name`, else an invalid block.
  static QTextBlock headingNamed(QTextDocument* document, const QString& name) {
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
      if (b.blockFormat().headingLevel() == 0) continue;
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().anchorNames().contains(name)) return b;
    }
    return QTextBlock();
  }

 private slots:
  void anchorsAreNamedAsMarkdownLinksNameThem() {
    const QList<QPair<QString, QString>> cases = {
        {"Ovra", "ovra"},
        {"File formats", "file-formats"},
        {"The command line: velmora-cli", "the-command-line-velmora-cli"},
        {"Lines, labels and comments", "lines-labels-and-comments"},
        {"Where Velmora keeps its files", "where-velmora-keeps-its-files"},
        {"set_name (2)", "set_name-2"},
    };
    for (const auto& [heading, anchor] : cases) QCOMPARE(umanualviewer::headingAnchor(heading), anchor);

    QTextDocument document;
    document.setMarkdown("# Notes\n\ntext\n\n## Notes\n\nmore\n\n## Notes\n");
    umanualviewer::addHeadingAnchors(&document);
    for (const char* name : {"notes", "notes-1", "notes-2"}) QVERIFY2(headingNamed(&document, name).isValid(), name);
  }

  void everyInternalLinkOfTheManualScrollsToItsHeading() {
    TFormManual manual;
    QVERIFY(manual.loaded());
    manual.resize(860, 600);
    manual.show();
    QVERIFY(QTest::qWaitForWindowExposed(&manual));
    QTextBrowser* browser = manual.browser();
    QScrollBar* bar = browser->verticalScrollBar();

    // The links "#name" of the text, where they stand.
    QList<QPair<int, QString>> links;
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.charFormat().anchorHref().startsWith('#') && f.length() > 1)
          links.append({f.position(), f.charFormat().anchorHref().mid(1)});
      }
    QVERIFY(links.size() >= 9);  // the Contents line alone has nine

    for (const auto& [position, name] : links) {
      const QTextBlock heading = headingNamed(browser->document(), name);
      QVERIFY2(heading.isValid(), qPrintable("no heading for #" + name));
      // Bring the link into view and click the middle of its first letter.
      bar->setValue(0);
      QTextCursor at(browser->document());
      at.setPosition(position + 1);
      browser->setTextCursor(at);
      browser->ensureCursorVisible();
      const QRect right = browser->cursorRect(at);
      at.setPosition(position);
      const QRect left = browser->cursorRect(at);
      const QPoint point((left.left() + right.left()) / 2, left.center().y());
      QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
      QTest::qWait(0);
      const int top = browser->cursorRect(QTextCursor(heading)).top();
      // At the top of the view, or as near as the end of the text allows.
      QVERIFY2(top >= 0 && top < browser->viewport()->height(), qPrintable("#" + name + " not in view"));
      QVERIFY2(top <= 10 || bar->value() == bar->maximum(),
               qPrintable(QString("#%1 not at the top: %2, scrolled %3 of %4").arg(name).arg(top).arg(bar->value()).arg(bar->maximum())));
    }
  }
};

QTEST_MAIN(ManualViewerTest)
#include "umanualviewer_test.moc"
