// The built-in subprograms of Extended BASIC (and those of TI BASIC): how
// many arguments each takes, of which kind, and the ranges of constant ones.
#include <cmath>
#include <string>

#include "common/strutil.h"
#include "xbcheck/parser.h"

namespace xbcheck {

namespace {

// No name in kBuiltins is longer than DELSPRITE's 9 letters, so a longer written name is refused
// before it is upper-cased or searched.
constexpr size_t kLongestBuiltin = 9;

struct Builtin {
  const char* name;
  bool tiBasic;  // also in TI BASIC
};

// Names are upper case and each appears once, so builtinCall compares the upper-cased written name
// with them. An entry whose tiBasic is false is accepted without checks when the dialect is TI
// BASIC.
constexpr Builtin kBuiltins[] = {
    {"CHAR", true},      {"CHARPAT", false}, {"CHARSET", false}, {"CLEAR", true},  {"COINC", false},
    {"COLOR", true},     {"DELSPRITE", false}, {"DISTANCE", false}, {"ERR", false}, {"GCHAR", true},
    {"HCHAR", true},     {"VCHAR", true},    {"INIT", false},    {"JOYST", true},  {"KEY", true},
    {"LINK", false},     {"LOAD", false},    {"LOCATE", false},  {"MAGNIFY", false}, {"MOTION", false},
    {"PATTERN", false},  {"PEEK", false},    {"POSITION", false}, {"SAY", true},   {"SCREEN", true},
    {"SOUND", true},     {"SPGET", true},    {"SPRITE", false},  {"VERSION", false},
};

}  // namespace

// The argument checks of one CALL of a built-in.
struct BuiltinCheck {
  // Holds a reference to the caller's argument list, so a BuiltinCheck lives only inside the
  // builtinCall that built it; name is upper case and begins every message.
  Parser& p;
  std::string name;
  const std::vector<Value>& args;

  // Later checks rely on this never returning: after a refused count, CHAR's loop would read
  // args[k + 1] past the end.
  [[noreturn]] void wrongCount(const char* takes) { p.syntax(name + " takes " + takes); }
  // An omitted argument, ALL or a whole array is refused at every position these helpers check;
  // messages count positions from 1.
  void present(size_t k) {
    if (args[k].omitted) p.syntax(name + ": an argument is missing");
    if (args[k].all || args[k].wholeArray) p.syntax(name + ": argument " + std::to_string(k + 1) + " is out of place");
  }
  // Only a value known to be a string is refused, so a value of any other kind passes.
  void num(size_t k) {
    present(k);
    if (args[k].hash) p.syntax(name + ": argument " + std::to_string(k + 1) + " takes no #");
    if (args[k].kind == Kind::Str) p.mismatch(name + " wants a number as argument " + std::to_string(k + 1));
  }
  void str(size_t k) {
    present(k);
    if (args[k].hash) p.syntax(name + ": argument " + std::to_string(k + 1) + " takes no #");
    if (args[k].kind == Kind::Num) p.mismatch(name + " wants a string as argument " + std::to_string(k + 1));
  }
  // An argument the subprogram writes back into must be a variable, not an expression or a
  // constant.
  void numVar(size_t k) {
    num(k);
    if (!args[k].variable) p.syntax(name + " returns a value in argument " + std::to_string(k + 1) + ": a variable");
  }
  void strVar(size_t k) {
    str(k);
    if (!args[k].variable) p.syntax(name + " returns a string in argument " + std::to_string(k + 1) + ": a variable");
  }
  // A sprite must be written with "#" and lie in 1 to 28; its kind is not checked.
  void sprite(size_t k) {
    present(k);
    if (!args[k].hash) p.syntax(name + ": a sprite number is written #n");
    p.range(args[k], 1, 28, "a sprite number", true);
  }
  void range(size_t k, double lo, double hi, const char* what, bool firm) { p.range(args[k], lo, hi, what, firm); }
  // Bounds-checked, so COLOR can probe the position after the last argument and get false.
  bool hashAt(size_t k) const { return k < args.size() && args[k].hash; }
  size_t n() const { return args.size(); }
};

// Returns false only for a name not in kBuiltins; every built-in gives true, whether it was
// judged, partly judged or passed over. callName_ holds the written spelling while the checks run.
bool Parser::builtinCall(std::string_view written, const std::vector<Value>& args, bool parenthesised) {
  if (written.size() > kLongestBuiltin) return false;
  const std::string name = strutil::upper(written);
  const Builtin* found = nullptr;
  // There is no break: since each name appears once, the last match is the only one.
  for (const Builtin& b : kBuiltins)
    if (name == b.name) found = &b;
  if (!found) return false;
  const bool tiBasic = dialect_ == Dialect::TiBasic;
  // TI BASIC without a module knows fewer names; what a module adds is not judged.
  if (tiBasic && !found->tiBasic) return true;
  callName_ = written;
  BuiltinCheck c{*this, name, args};
  const size_t n = args.size();
  // The highest character code that CHAR and PATTERN accept. CHARPAT and PATTERN are XB only, so
  // for them it is always 143.
  const int maxCode = tiBasic ? 159 : 143;
  if (name == "CHARSET" || name == "CLEAR" || name == "INIT") {
    // Any parenthesis is refused, even an empty one: CALL CLEAR() fails.
    if (parenthesised) c.wrongCount("no arguments");
  } else if (name == "CHAR" || name == "CHARPAT") {
    // At least one pair: n = 3 is refused. Even positions hold codes; CHAR takes a pattern string,
    // and CHARPAT returns one into a string variable.
    if (n < 2 || n % 2) c.wrongCount("pairs of character code and pattern");
    for (size_t k = 0; k < n; k += 2) {
      c.num(k);
      c.range(k, 32, maxCode, "the character code", true);
      if (name == "CHAR") c.str(k + 1); else c.strVar(k + 1);
    }
  } else if (name == "COINC") {
    // In the (ALL, v) form only v is checked, because present() would refuse ALL.
    if (n == 2 && args[0].all) {
      c.numVar(1);
    } else if (n == 4) {
      c.sprite(0), c.sprite(1), c.num(2), c.numVar(3);
    } else if (n == 5) {
      c.sprite(0), c.num(1), c.num(2), c.num(3), c.numVar(4);
    } else {
      c.wrongCount("(ALL,v), (#a,#b,tolerance,v) or (#a,row,column,tolerance,v)");
    }
  } else if (name == "COLOR") {
    if (n == 0) c.wrongCount("arguments");
    // A "#" first selects the sprite form of pairs. For (#1,5,#2), the pair at k = 2 has no
    // colour, so the call is refused.
    if (c.hashAt(0)) {
      for (size_t k = 0; k < n; k += 2) {
        if (!c.hashAt(k)) { callName_ = {}; return true; }
        if (k + 1 >= n) c.wrongCount("#sprite and colour pairs");
        c.sprite(k), c.num(k + 1);
        c.range(k + 1, 1, 16, "a colour", true);
      }
    } else {
      // In the character-set form, any "#" means sets and sprites are mixed, and the call is left
      // unjudged.
      for (size_t k = 0; k < n; ++k)
        if (c.hashAt(k)) { callName_ = {}; return true; }  // sets and sprites mixed: not judged
      if (n % 3) c.wrongCount("character set, foreground and background colour (groups of 3)");
      for (size_t k = 0; k < n; k += 3) {
        c.num(k), c.num(k + 1), c.num(k + 2);
        // In TI BASIC the set number is not range-checked.
        if (!tiBasic) c.range(k, 0, 14, "the character set", true);
        c.range(k + 1, 1, 16, "a colour", true);
        c.range(k + 2, 1, 16, "a colour", true);
      }
    }
  } else if (name == "DELSPRITE") {
    // DELSPRITE(ALL) needs no checks. ALL mixed with sprites reaches sprite(), which calls
    // present(), and is refused there.
    if (n == 1 && args[0].all) { callName_ = {}; return true; }
    if (n == 0) c.wrongCount("sprite numbers or ALL");
    for (size_t k = 0; k < n; ++k) c.sprite(k);
  } else if (name == "DISTANCE") {
    if (n == 3) {
      c.sprite(0), c.sprite(1), c.numVar(2);
    } else if (n == 4) {
      c.sprite(0), c.num(1), c.num(2), c.numVar(3);
    } else {
      c.wrongCount("(#a,#b,v) or (#a,row,column,v)");
    }
  } else if (name == "ERR") {
    // Its argument list is known less surely than the others': warnings only.
    bool variables = n == 2 || n == 4;
    // True only for 2 or 4 arguments that are all variables not known to be strings. A failure is
    // only a warning, so checking goes on.
    for (size_t k = 0; k < n; ++k) variables = variables && args[k].variable && args[k].kind != Kind::Str;
    if (!variables) note(Severity::Warning, TiText::SyntaxError, "ERR takes 2 or 4 numeric variables");
  } else if (name == "GCHAR") {
    if (n != 3) c.wrongCount("3 arguments: row, column, variable");
    c.num(0), c.num(1), c.numVar(2);
    c.range(0, 1, 24, "the row", true);
    c.range(1, 1, 32, "the column", true);
  } else if (name == "HCHAR" || name == "VCHAR") {
    if (n != 3 && n != 4) c.wrongCount("3 or 4 arguments: row, column, character [, count]");
    for (size_t k = 0; k < n; ++k) c.num(k);
    c.range(0, 1, 24, "the row", true);
    c.range(1, 1, 32, "the column", true);
    // Character codes up to 32767 pass. The count has no practical upper bound.
    c.range(2, 0, 32767, "the character code", false);
    if (n == 4) c.range(3, 0, 1e300, "the count", true);
  } else if (name == "JOYST" || name == "KEY") {
    if (n != 3) c.wrongCount("3 arguments: unit, variable, variable");
    c.num(0), c.numVar(1), c.numVar(2);
    // JOYST's unit gets no range check.
    if (name == "KEY") c.range(0, 0, 5, "the key unit", true);
  } else if (name == "LINK") {
    if (n == 0) c.wrongCount("a program name");
    // Only the program name is checked; any further arguments are not.
    c.str(0);
  } else if (name == "LOAD" || name == "PEEK" || name == "SAY") {
    // Lists of groups separated by "" and optional items: not judged further.
  } else if (name == "LOCATE" || name == "MOTION") {
    // Each group of three starts with a sprite: LOCATE gives dot positions, MOTION gives
    // velocities.
    if (n == 0 || n % 3) c.wrongCount("groups of #sprite and two values");
    for (size_t k = 0; k < n; k += 3) {
      c.sprite(k), c.num(k + 1), c.num(k + 2);
      if (name == "LOCATE") {
        c.range(k + 1, 1, 256, "the dot row", false);
        c.range(k + 2, 1, 256, "the dot column", false);
      } else {
        c.range(k + 1, -128, 127, "the row velocity", false);
        c.range(k + 2, -128, 127, "the column velocity", false);
      }
    }
  } else if (name == "MAGNIFY") {
    if (n != 1) c.wrongCount("1 argument: the factor");
    c.num(0);
    c.range(0, 1, 4, "the magnification", true);
  } else if (name == "PATTERN") {
    if (n == 0 || n % 2) c.wrongCount("pairs of #sprite and character code");
    for (size_t k = 0; k < n; k += 2) {
      c.sprite(k), c.num(k + 1);
      c.range(k + 1, 32, maxCode, "the character code", true);
    }
  } else if (name == "POSITION") {
    if (n == 0 || n % 3) c.wrongCount("groups of #sprite, row variable, column variable");
    for (size_t k = 0; k < n; k += 3) c.sprite(k), c.numVar(k + 1), c.numVar(k + 2);
  } else if (name == "SCREEN") {
    if (n != 1) c.wrongCount("1 argument: the colour");
    c.num(0);
    c.range(0, 1, 16, "the colour", true);
  } else if (name == "SOUND") {
    if (n != 3 && n != 5 && n != 7 && n != 9) c.wrongCount("duration and 1 to 4 pairs of frequency and volume");
    for (size_t k = 0; k < n; ++k) c.num(k);
    // The count check above guarantees args[0] exists. Only a constant duration is judged, and a
    // bad one is an error note, so checking continues.
    if (args[0].constant && (std::fabs(args[0].number) < 1 || std::fabs(args[0].number) > 4250))
      note(Severity::Error, TiText::BadValue, "the duration must be 1 to 4250 (or -1 to -4250)");
    // Frequency and volume alternate after the duration: for n = 5, frequencies are at 1 and 3,
    // volumes at 2 and 4.
    for (size_t k = 1; k + 1 < n; k += 2) {
      const Value& f = args[k];
      if (f.constant && !((f.number >= 110 && f.number <= 44733) || (f.number >= -8 && f.number <= -1)))
        note(Severity::Error, TiText::BadValue, "a frequency must be 110 to 44733, or -1 to -8 for noise");
      c.range(k + 1, 0, 30, "the volume", true);
    }
  } else if (name == "SPGET") {
    if (n != 2) c.wrongCount("2 arguments: word, string variable");
    c.str(0), c.strVar(1);
  } else if (name == "SPRITE") {
    if (n == 0) c.wrongCount("#sprite, character, colour, row, column");
    // Groups run from a "#" to the next one. (#1,65,2,1,1,#2,66,3,5,5,1,1) gives a group of 5 and
    // a group of 7; any other length is refused.
    for (size_t k = 0; k < n;) {
      size_t end = k + 1;
      while (end < n && !args[end].hash) ++end;
      if (end - k != 5 && end - k != 7)
        c.wrongCount("#sprite, character, colour, row, column [, row velocity, column velocity]");
      c.sprite(k);
      for (size_t j = k + 1; j < end; ++j) c.num(j);
      // SPRITE is XB only, so the fixed 143 equals maxCode here.
      c.range(k + 1, 32, 143, "the character code", true);
      c.range(k + 2, 1, 16, "the colour", true);
      c.range(k + 3, 1, 256, "the dot row", false);
      c.range(k + 4, 1, 256, "the dot column", false);
      if (end - k == 7) {
        c.range(k + 5, -128, 127, "the row velocity", false);
        c.range(k + 6, -128, 127, "the column velocity", false);
      }
      k = end;
    }
  } else if (name == "VERSION") {
    if (n != 1) c.wrongCount("1 variable");
    c.numVar(0);
  }
  // Every name in kBuiltins has its own branch above, so any call that reaches this point has been
  // judged as far as that branch goes.
  callName_ = {};
  return true;
}

}  // namespace xbcheck
