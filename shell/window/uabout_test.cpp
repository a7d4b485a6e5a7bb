// The About box and Help / Website with and without a web address, offscreen
// in the real window.
#include <QAction>
#include <QLabel>
#include <QtTest>

#include "shell/window/uabout.h"
#include "shell/window/uforms.h"
#include "shell/window/ustatuspanels.h"
#include "shell/window/uwincore.h"

#include "shell/window/window_testing.h"

using namespace windowtesting;

class AboutTest : public QObject {
  Q_OBJECT

  CaseScope scope_;
  QString settings() const { return scope_.path() + "/velmora.ini"; }

 private slots:
  void init() { scope_.begin(); }
  void cleanup() { scope_.end(); }

  // The address is the build's VELMORA_WEBSITE; no made-up one stands in.
  void aboutShowsVersionLicenceAndManualAndOnlyTheBuildsAddress() {
    startWindow(settings());
    const QString address = uwincore::kWebsiteDefault;
    QVERIFY(!address.contains("example."));
    TFormAbout* about = formAbout();
    QCOMPARE(about->EdContact->text(), address);
    QCOMPARE(about->EdContact->isVisibleTo(about), !address.isEmpty());
    QCOMPARE(about->LVersion->text(), QString("Version: 2.5   (2023/03/13)"));
    QVERIFY(about->LLicence->text().startsWith("Licence: "));
    QVERIFY(about->LManual->text().startsWith("Manual: Help / Manual"));
    for (QLabel* label : about->findChildren<QLabel*>())
      QVERIFY2(!label->text().contains("example."), qPrintable(label->text()));
  }

  void websiteIsDisabledWithAHintWhenNoAddressIsKnown() {
    if (*uwincore::kWebsiteDefault) QSKIP("this build names a web address");
    startWindow(settings());
    QAction* website = Form1->MenuHelpWebsite;
    QVERIFY(!website->isEnabled());
    QVERIFY(website->toolTip().startsWith("No website is known"));
    QCOMPARE(website->statusTip(), website->toolTip());
    website->trigger();
    QVERIFY(messages(udialogs::Kind::Url).isEmpty());
  }

  void websiteFromTheSettingsAndNoBrowserSaysSoInTheStatusBar() {
    writeText(settings(), "[Help]\nWebsite=https://example.net/velmora\n");
    startWindow(settings());
    QAction* website = Form1->MenuHelpWebsite;
    QVERIFY(website->isEnabled());
    QCOMPARE(website->toolTip(), QString("https://example.net/velmora"));
    udialogs::setUrlsOpen(false);
    website->trigger();
    QCOMPARE(messages(udialogs::Kind::Url), QStringList{"|https://example.net/velmora"});
    QCOMPARE(Form1->Status->message(), QString("No web browser could open https://example.net/velmora"));
    QVERIFY(Form1->Log->toPlainText().contains("Failed."));
  }
};

QTEST_MAIN(AboutTest)
#include "uabout_test.moc"
