#include "shell/window/ustartupprobe.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ustartupprobe {
namespace {

class ExposeProbe : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window && window->isExposed()) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fflush(stdout);
      // The measurement is taken; the user's files and settings stay untouched.
      std::_Exit(0);
    }
    return false;
  }
};

}  // namespace

void install(QWidget* window) {
  if (!std::getenv(kVariable)) return;
  // The native window is made now, before it is shown, so the probe sees its first expose.
  window->winId();
  window->windowHandle()->installEventFilter(new ExposeProbe(window));
}

}  // namespace ustartupprobe
