// Start-up measurement for bench/window_bench: with VELMORA_STARTUP_PROBE set
// in the environment, the program prints the monotonic clock (nanoseconds) at
// the moment its main window is first exposed and ends at once, writing
// nothing. Without the variable this does nothing.
#pragma once

class QWidget;

namespace ustartupprobe {

constexpr const char* kVariable = "VELMORA_STARTUP_PROBE";

// Call before the window is first shown.
void install(QWidget* window);

}  // namespace ustartupprobe
