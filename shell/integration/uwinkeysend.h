// Key sending to an emulator window on X11 (Xlib + XTest). The window is
// found among the top-level client windows of the display named by DISPLAY;
// keystrokes are typed with XTest into the window after it has been raised
// and given the input focus. Under Wayland this works only through XWayland.
//
// Keystroke lines mix plain characters, typed as they are (with Shift where
// the keyboard layout needs it), with these tokens (any letter case):
//   :RET.          Return
//   :S+  :S-       Shift pressed / released; keys between are typed with Shift held
//   :OEM7.         the key that gives the double quote with Shift (' on a US layout)
//   :F3.           function key F3
//   :WAITn.        pause of n x 250 ms (n: one to three digits)
// Anything else, unknown tokens included, is typed as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/integration/uintegration.h"

namespace uwinkeysend {

using THandle = uintegration::THandle;

// Milliseconds to wait between two keystrokes.
extern uint16_t WINKEYSENDDELAY;

constexpr int kWaitUnitMs = 250;

// Whether keys can be sent at all: an X display can be opened and it has the
// XTest extension. The Preferences dialog keeps its integration group
// enabled when this holds.
bool keySendingAvailable();

// Target kinds: 1 a window whose title begins with "Classic99"; 2 a window
// whose WM_CLASS class or instance name equals `identifier`; 3 a window whose
// title equals `identifier`. 0 for any other kind, an empty identifier (kinds
// 2 and 3), no match or no display. Visible windows are preferred, the
// topmost first.
THandle GETWINDOWHANDLE(int32_t kind, const std::string& identifier);

// Raises and focuses `window` and types `line`. False when the window is gone
// or cannot get the focus, when a key of the line is not on the keyboard
// (then nothing of the line is typed), or when the focus moves elsewhere
// while typing (typing stops there).
bool SENDKEYS(THandle window, const std::string& line);

// The X11 sender for uintegration::SENDCOMMAND.
uintegration::KeySender keySender();

// ---- keystroke lines, without X ---------------------------------------------

enum class KeyKind { Char, Return, F3, Oem7, ShiftDown, ShiftUp, Wait };

struct KeyAction {
  KeyKind kind = KeyKind::Char;
  unsigned char ch = 0;  // Char
  int waitMs = 0;        // Wait
  bool operator==(const KeyAction&) const = default;
};

std::vector<KeyAction> parseKeyLine(const std::string& line);

}  // namespace uwinkeysend
