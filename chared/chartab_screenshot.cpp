// Renders the Char tab with a character set loaded into a PNG picture, the
// way the documentation shows it. Usage: chartab_screenshot CSET PNG
#include <QAbstractButton>
#include <QApplication>
#include <QTableWidget>
#include <cstdio>

#include "chared/chartab.h"
#include "chared/uchargrid.h"
#include "chared/uticharset.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: chartab_screenshot CSET PNG\n");
    return 2;
  }
  uTICharset::INITCSET();
  if (!uTICharset::LOADCSET(argv[1])) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  TCharTab tab;
  tab.resize(1000, 720);
  tab.show();
  // The XB set on the demo's character 42, with the character borders on.
  tab.selectSetTab(0);
  auto* ctab = tab.findChild<QTableWidget*>("ctab");
  ctab->setCurrentCell(uchargrid::gridRowForCode(0, 42), 0);
  if (auto* grid = tab.findChild<QAbstractButton*>("tbGrid")) grid->click();
  QApplication::processEvents();
  if (!tab.grab().save(argv[2])) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
