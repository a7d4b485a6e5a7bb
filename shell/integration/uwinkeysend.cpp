/*
 * Finds a top-level X11 client window by its title or WM_CLASS and types keystroke lines into it
 * through the XTest extension. A line is first parsed into KeyActions with no X connection. Each
 * action is then resolved against the keyboard map to a keycode plus a Shift flag. Only when every
 * action resolves is the window raised and focused; the keys are then sent one by one, with
 * WINKEYSENDDELAY between them. Each public call opens its own Connection, which silences X errors
 * for its lifetime, and keySender bundles the two operations and a delay setter for the caller.
 */
#include "shell/integration/uwinkeysend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "common/strutil.h"

namespace uwinkeysend {

// Shared by every SENDKEYS call and set through keySender's setDelay; it is slept before each
// keystroke but the first of a line, and never for :WAITn. pauses.
uint16_t WINKEYSENDDELAY = 20;

// ---- keystroke lines ---------------------------------------------------------

namespace {

// Length of the token at `at`, or 0 when the text there is no token.
size_t matchToken(const std::string& line, size_t at, KeyAction& action) {
  struct Fixed {
    const char* text;
    KeyKind kind;
  };
  // Matched by prefix in any letter case; none of these texts is a prefix of another, so the order
  // of the table does not change the result.
  static const Fixed kFixed[] = {{":RET.", KeyKind::Return},
                                 {":S+", KeyKind::ShiftDown},
                                 {":S-", KeyKind::ShiftUp},
                                 {":OEM7.", KeyKind::Oem7},
                                 {":F3.", KeyKind::F3}};
  // A view of everything from `at` to the end, so the prefix tests copy nothing.
  const std::string_view rest = std::string_view(line).substr(at);
  for (const auto& f : kFixed) {
    if (strutil::startsWithNoCase(rest, f.text)) {
      action = KeyAction{f.kind};
      return std::strlen(f.text);
    }
  }
  // For ":WAIT12." the loop reads 1 and 2 (n = 12, i = 7) and finds the dot, so the action is 12 ×
  // kWaitUnitMs = 3000 ms and 8 characters are consumed.
  constexpr std::string_view kWait = ":WAIT";
  if (strutil::startsWithNoCase(rest, kWait)) {
    size_t i = kWait.size();
    int n = 0;
    // At most three digits are read, so in ":WAIT1234." the fourth digit stands where the dot must
    // be and no token is matched.
    while (i < rest.size() && i < kWait.size() + 3 && rest[i] >= '0' && rest[i] <= '9') {
      n = n * 10 + (rest[i] - '0');
      ++i;
    }
    // i > kWait.size() demands at least one digit, so ":WAIT." is no token; a line ending right
    // after the digits is none either.
    if (i > kWait.size() && i < rest.size() && rest[i] == '.') {
      action = KeyAction{KeyKind::Wait, 0, n * kWaitUnitMs};
      return i + 1;
    }
  }
  return 0;
}

}  // namespace

// Scans left to right and tries a token only at a ':'. On no match, that ':' alone becomes a Char
// and scanning resumes at the next byte, so "::F3." gives ':' then F3. Every other byte becomes a
// Char as it stands; control bytes other than tab, CR and LF fail later in resolveKeys.
std::vector<KeyAction> parseKeyLine(const std::string& line) {
  std::vector<KeyAction> actions;
  size_t i = 0;
  while (i < line.size()) {
    KeyAction action;
    size_t length = line[i] == ':' ? matchToken(line, i, action) : 0;
    if (length > 0) {
      actions.push_back(action);
      i += length;
    } else {
      // Going through unsigned char keeps bytes 0x80–0xFF as positive values for charKeySym's
      // Latin-1 range.
      actions.push_back(KeyAction{KeyKind::Char, static_cast<unsigned char>(line[i])});
      ++i;
    }
  }
  return actions;
}

// ---- X connection ---------------------------------------------------------------

namespace {

// Windows can vanish between two requests; their errors are expected and
// must not end the program (Xlib's default handler exits).
int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Owns one display connection for the span of a public call. The ignoring error handler is
// installed only when the display opened, and the previous handler is put back on destruction.
// Copying is deleted so the display is closed exactly once.
class Connection {
 public:
  Connection() : display_(XOpenDisplay(nullptr)) {
    if (display_) previous_ = XSetErrorHandler(ignoreXError);
  }
  ~Connection() {
    if (!display_) return;
    // Waits for outstanding requests first, so their errors still reach ignoreXError before the
    // old handler returns.
    XSync(display_, False);
    XSetErrorHandler(previous_);
    XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* get() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }

 private:
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

// Only the presence of the extension matters; the bases and version numbers are discarded.
bool hasXTest(Display* d) {
  int eventBase, errorBase, major, minor;
  return XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor);
}

void sleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- finding the window ----------------------------------------------------------

std::vector<Window> childrenOf(Display* d, Window w, Window* parent = nullptr) {
  // Children come in XQueryTree's bottom-to-top order. The result is empty when the query fails,
  // for instance for a destroyed window, and `parent` is written only on success.
  Window root = 0, par = 0, *kids = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(d, w, &root, &par, &kids, &count)) {
    result.assign(kids, kids + count);
    if (parent) *parent = par;
  }
  if (kids) XFree(kids);
  return result;
}

// Asks for zero bytes of the property: the returned type alone tells whether it exists, being None
// when it is absent.
bool hasProperty(Display* d, Window w, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  int status =
      XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data);
  if (data) XFree(data);
  return status == Success && type != None;
}

// The client window inside a window manager's frame: the window itself when
// it carries WM_STATE, else the first descendant that does, else the window.
Window clientWindow(Display* d, Window w, Atom wmState, int depth = 0) {
  // Depth-first, at most six levels below the start. A nested level that finds nothing returns 0
  // so the search continues with the next sibling; only the top level falls back to `w` itself.
  if (hasProperty(d, w, wmState)) return w;
  if (depth >= 6) return 0;
  for (Window child : childrenOf(d, w)) {
    if (Window found = clientWindow(d, child, wmState, depth + 1)) return found;
  }
  return depth == 0 ? w : 0;
}

std::string windowTitle(Display* d, Window w) {
  // Prefers the UTF-8 _NET_WM_NAME, read up to 1024 32-bit units, that is 4096 bytes. When it is
  // absent or of another type, the code falls back to WM_NAME through XFetchName, and returns an
  // empty string when neither exists.
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
          Success &&
      type == utf8 && format == 8 && data) {
    // items counts bytes because format is 8, so the text need not be NUL-terminated.
    std::string title(reinterpret_cast<char*>(data), items);
    XFree(data);
    return title;
  }
  if (data) XFree(data);
  char* name = nullptr;
  std::string title;
  if (XFetchName(d, w, &name) && name) title = name;
  if (name) XFree(name);
  return title;
}

bool classMatches(Display* d, Window w, const std::string& identifier) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return false;
  // Either the instance name or the class name may match; both comparisons are exact, letter case
  // included.
  bool match =
      (hint.res_name && identifier == hint.res_name) || (hint.res_class && identifier == hint.res_class);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

bool windowMatches(Display* d, Window w, int32_t kind, const std::string& identifier) {
  // Kind 1 ignores `identifier` and checks only a fixed title prefix; kinds outside 1–3 never
  // match.
  switch (kind) {
    case 1:
      return strutil::startsWith(windowTitle(d, w), "Classic99");
    case 2:
      return classMatches(d, w, identifier);
    case 3:
      return windowTitle(d, w) == identifier;
    default:
      return false;
  }
}

bool isViewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// ---- typing ------------------------------------------------------------------------

struct Key {
  KeyCode code = 0;
  bool shift = false;
};

// The first group of the core keyboard map: level 0 without, level 1 with Shift.
class Keymap {
 public:
  // levels_[i] belongs to keycode min_ + i, so with min_ = 8, entry 30 is keycode 38. When the
  // mapping cannot be read, levels_ stays empty and every lookup fails.
  explicit Keymap(Display* d) {
    XDisplayKeycodes(d, &min_, &max_);
    int count = max_ - min_ + 1;
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min_), count, &perCode_);
    if (!map) return;
    levels_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      KeySym plain = perCode_ > 0 ? map[i * perCode_] : NoSymbol;
      KeySym shifted = perCode_ > 1 ? map[i * perCode_ + 1] : NoSymbol;
      // For a key listing only XK_a this gives plain XK_a and shifted XK_A; a symbol without case,
      // such as a digit, leaves the shifted level NoSymbol.
      if (shifted == NoSymbol && plain != NoSymbol) {
        // A letter listed once stands for its lower case without and its
        // upper case with Shift.
        KeySym lower, upper;
        XConvertCase(plain, &lower, &upper);
        plain = lower;
        shifted = upper != lower ? upper : NoSymbol;
      }
      levels_[static_cast<size_t>(i)] = {plain, shifted};
    }
    XFree(map);
  }

  // The key and Shift state that give `sym`; unshifted keys first.
  std::optional<Key> find(KeySym sym) const {
    // Level 0 is scanned over all keys before level 1, so a symbol reachable without Shift is
    // never typed with it; among equal matches the lowest keycode wins.
    if (sym == NoSymbol) return std::nullopt;
    for (int level = 0; level < 2; ++level) {
      for (size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i][static_cast<size_t>(level)] == sym) {
          return Key{static_cast<KeyCode>(min_ + static_cast<int>(i)), level == 1};
        }
      }
    }
    return std::nullopt;
  }

  // The key whose shifted symbol is `sym`, to be pressed as it is.
  std::optional<Key> keyShiftedTo(KeySym sym) const {
    // Used for :OEM7.: the key is reported without Shift so that it types its plain symbol, and it
    // yields the shifted symbol only while :S+ holds Shift.
    for (size_t i = 0; i < levels_.size(); ++i) {
      if (levels_[i][1] == sym) return Key{static_cast<KeyCode>(min_ + static_cast<int>(i)), false};
    }
    return std::nullopt;
  }

 private:
  // These defaults stand only until XDisplayKeycodes overwrites them in the constructor.
  int min_ = 8, max_ = 255, perCode_ = 0;
  std::vector<std::array<KeySym, 2>> levels_;
};

// Every other control byte gives NoSymbol, which makes the whole line fail in resolveKeys.
KeySym charKeySym(unsigned char c) {
  if ((c >= 0x20 && c <= 0x7E) || c >= 0xA0) return c;  // Latin-1 keysyms are the character codes
  if (c == '\t') return XK_Tab;
  if (c == '\r' || c == '\n') return XK_Return;
  return NoSymbol;
}

// The key of every action; nullopt when one of them is not on the keyboard.
std::optional<std::vector<Key>> resolveKeys(const Keymap& keymap, const std::vector<KeyAction>& actions) {
  // One Key per action, in the same order, so that SENDKEYS can pair actions[i] with keys[i]; a
  // Wait gets an empty Key just to keep that pairing.
  std::vector<Key> keys;
  for (const auto& a : actions) {
    std::optional<Key> key;
    switch (a.kind) {
      case KeyKind::Char:
        key = keymap.find(charKeySym(a.ch));
        break;
      case KeyKind::Return:
        key = keymap.find(XK_Return);
        break;
      case KeyKind::F3:
        key = keymap.find(XK_F3);
        break;
      case KeyKind::Oem7:
        key = keymap.keyShiftedTo(XK_quotedbl);
        break;
      case KeyKind::ShiftDown:
      case KeyKind::ShiftUp:
        key = keymap.find(XK_Shift_L);
        if (!key) key = keymap.find(XK_Shift_R);
        // The Shift key itself is pressed as it is, even if it was found on the shifted level.
        if (key) key->shift = false;
        break;
      case KeyKind::Wait:
        key = Key{};
        break;
    }
    // One unresolved action discards the whole line before anything is typed.
    if (!key) return std::nullopt;
    keys.push_back(*key);
  }
  return keys;
}

// The target counts as focused when the focus window is the target or has it as an ancestor below
// the root. None and PointerRoot never count. The walk ends after 32 levels or when a parent
// cannot be read, since parent then stays 0.
bool focusIsIn(Display* d, Window target) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == None || focus == PointerRoot) return false;
  Window root = DefaultRootWindow(d);
  for (int depth = 0; focus != 0 && focus != root && depth < 32; ++depth) {
    if (focus == target) return true;
    Window parent = 0;
    childrenOf(d, focus, &parent);
    focus = parent;
  }
  return false;
}

// Raises the window and gives it the input focus, asking the window manager
// too; waits up to about a second for the focus to arrive.
bool activate(Display* d, Window w) {
  Window root = DefaultRootWindow(d);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = 2;  // from a pager-like tool: not subject to focus-stealing rules
  ev.xclient.data.l[1] = CurrentTime;
  // Sent to the root with the redirect masks so that a running window manager receives the
  // activation request.
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XRaiseWindow(d, w);
  XSync(d, False);
  // Up to 50 rounds of 20 ms, about one second. Focus is set directly only while the window is
  // viewable, because setting focus on an unviewable window is an X error.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (focusIsIn(d, w)) return true;
    if (isViewable(d, w)) {
      XSetInputFocus(d, w, RevertToParent, CurrentTime);
      XSync(d, False);
      if (focusIsIn(d, w)) return true;
    }
    sleepMs(20);
  }
  return false;
}

// Press and release with no pause between them; XSync makes the server process both before the
// next delay starts.
void tap(Display* d, KeyCode code) {
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XSync(d, False);
}

void setKey(Display* d, KeyCode code, bool down) {
  XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  XSync(d, False);
}

}  // namespace

// ---- public operations ----------------------------------------------------------------

bool keySendingAvailable() {
  // The connection is opened only for this check and closed on return.
  Connection c;
  return c && hasXTest(c.get());
}

THandle GETWINDOWHANDLE(int32_t kind, const std::string& identifier) {
  // Kind 1 needs no identifier; the other kinds return 0 for an empty one before any connection is
  // made.
  if (kind < 1 || kind > 3) return 0;
  if (kind != 1 && identifier.empty()) return 0;
  Connection c;
  if (!c) return 0;
  Display* d = c.get();
  Atom wmState = XInternAtom(d, "WM_STATE", False);
  std::vector<Window> tops = childrenOf(d, DefaultRootWindow(d));
  Window hidden = 0;
  // XQueryTree lists the children bottom to top.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    XWindowAttributes a;
    // Override-redirect windows and input-only windows are never candidates.
    if (!XGetWindowAttributes(d, *it, &a) || a.override_redirect || a.c_class == InputOnly) continue;
    Window client = clientWindow(d, *it, wmState);
    if (!client || !windowMatches(d, client, kind, identifier)) continue;
    // A viewable match returns at once, so the topmost viewable one wins. Otherwise the topmost
    // unmapped match is kept and returned when no viewable match exists.
    if (a.map_state == IsViewable) return client;
    if (!hidden) hidden = client;
  }
  return hidden;
}

bool SENDKEYS(THandle window, const std::string& line) {
  if (window == 0) return false;
  Connection c;
  if (!c || !hasXTest(c.get())) return false;
  Display* d = c.get();
  const Window w = static_cast<Window>(window);
  XWindowAttributes attributes;
  // A failed attribute query means the handle names no existing window.
  if (!XGetWindowAttributes(d, w, &attributes)) return false;

  const auto actions = parseKeyLine(line);
  const Keymap keymap(d);
  // Everything is resolved before activation, so a line with a missing key leaves the window and
  // the focus untouched.
  const auto keys = resolveKeys(keymap, actions);
  if (!keys) return false;
  // Shift_L is preferred and Shift_R is the fallback; a line that needs Shift on a keyboard
  // without either fails here, still before typing.
  auto shift = keymap.find(XK_Shift_L);
  if (!shift) shift = keymap.find(XK_Shift_R);
  for (const Key& key : *keys) {
    if (key.shift && !shift) return false;
  }
  if (!activate(d, w)) return false;

  bool shiftHeld = false;  // by :S+
  bool typed = false, ok = true;
  for (size_t i = 0; i < actions.size(); ++i) {
    const KeyAction& action = actions[i];
    const Key& key = (*keys)[i];
    // A wait counts as no keystroke: it leaves typed unchanged and skips the focus check.
    if (action.kind == KeyKind::Wait) {
      sleepMs(action.waitMs);
      continue;
    }
    // The delay falls only between keystrokes, so a one-key line is not delayed.
    if (typed) sleepMs(WINKEYSENDDELAY);
    typed = true;
    // Keys go wherever the focus is; stop when the user moved it away.
    if (!focusIsIn(d, w)) {
      ok = false;
      break;
    }
    // Repeated :S+ or :S- do no harm, because the key state changes only when shiftHeld does.
    if (action.kind == KeyKind::ShiftDown) {
      if (!shiftHeld) setKey(d, key.code, true);
      shiftHeld = true;
    } else if (action.kind == KeyKind::ShiftUp) {
      if (shiftHeld) setKey(d, key.code, false);
      shiftHeld = false;
    } else if (key.shift && !shiftHeld) {
      setKey(d, shift->code, true);
      tap(d, key.code);
      setKey(d, shift->code, false);
    } else {
      tap(d, key.code);
    }
  }
  // Never leave Shift held down behind the line.
  if (shiftHeld) setKey(d, shift->code, false);
  return ok;
}

uintegration::KeySender keySender() {
  // setDelay writes the shared WINKEYSENDDELAY, so a new value applies to every later SENDKEYS
  // call.
  uintegration::KeySender sender;
  sender.GETWINDOWHANDLE = GETWINDOWHANDLE;
  sender.SENDKEYS = SENDKEYS;
  sender.setDelay = [](uint16_t ms) { WINKEYSENDDELAY = ms; };
  return sender;
}

}  // namespace uwinkeysend
