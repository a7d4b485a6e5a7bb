// Renders the Screen tab with a project's character set and screens into a
// PNG picture, the way the manual shows it.
// Usage: screentab_screenshot CSET SCR PNG
#include <QApplication>
#include <QComboBox>
#include <cstdio>

#include "chared/uticharset.h"
#include "screens/window/screencanvas.h"
#include "screens/window/screentab.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: screentab_screenshot CSET SCR PNG\n");
    return 2;
  }
  uTICharset::INITCSET();
  if (!uTICharset::LOADCSET(argv[1])) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  TScreenTab tab;
  if (const std::string problem = tab.loadScreens(argv[2]); !problem.empty() || tab.screenList().empty()) {
    std::fprintf(stderr, "cannot load %s %s\n", argv[2], problem.c_str());
    return 1;
  }
  tab.resize(1180, 560);
  tab.show();
  tab.setCurrentCode(128);
  QApplication::processEvents();
  if (!tab.grab().save(argv[3])) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
