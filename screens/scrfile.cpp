/*
 * Reads and writes the text form of a project's screens. parseScr walks the lines once, keeping
 * the current colours and screen colour, which each later "screen" line copies. While a screen is
 * open, exactly its height of lines are read as rows, and any error clears the screens and records
 * the line number. renderScr writes the reverse, repeating colour lines only where they change, so
 * its output parses back to equal screens. loadScrFile and saveScrFile add file access and put the
 * file name and line into the messages.
 */
#include "screens/scrfile.h"

#include <optional>
#include <set>

#include "common/ctype.h"
#include "common/fileutil.h"
#include "common/strutil.h"

namespace screens {
namespace {

constexpr std::string_view kHeader = "# Velmora screens 1";
constexpr std::string_view kHeaderPrefix = "# Velmora screens ";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Splits on runs of whitespace. An empty or all-blank line gives no words.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && ctype::ISSPACE(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !ctype::ISSPACE(line[i])) ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

std::optional<int> numberIn(const std::string& word, int low, int high) {
  // Allowing at most three digits keeps stoi within range and rejects signs, so "+5" and "1000"
  // fail before the range check.
  if (word.empty() || word.size() > 3) return std::nullopt;
  for (char c : word)
    if (!ctype::ISDIGIT(c)) return std::nullopt;
  const int value = std::stoi(word);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Reads one row of cells; an error text when the row is not `width` hex pairs.
std::string readRow(std::string_view line, Screen& screen, int row) {
  // The trimmed row must be exactly 2*width characters, so a blank line inside a screen fails here
  // instead of being skipped.
  if (line.size() != static_cast<size_t>(screen.width) * 2)
    return "row " + std::to_string(row + 1) + " of screen " + screen.name + " has " + std::to_string(line.size()) +
           " hex digits, " + std::to_string(screen.width * 2) + " expected";
  for (int c = 0; c < screen.width; ++c) {
    const int hi = ctype::XDIGITVALUE(line[static_cast<size_t>(2 * c)]);
    const int lo = ctype::XDIGITVALUE(line[static_cast<size_t>(2 * c + 1)]);
    if (hi < 0 || lo < 0)
      return "row " + std::to_string(row + 1) + " of screen " + screen.name + " holds a character that is no hex digit";
    // Two digits make one code: "4A" gives 4*16 + 10 = 74.
    screen.set(row, c, static_cast<uint8_t>(hi * 16 + lo));
  }
  return {};
}

}  // namespace

ScrParse parseScr(std::string_view text) {
  ScrParse result;
  ColorPairs colors{};
  int screenColor = kStartupScreenColor;
  std::set<std::string> names;  // upper case: names become labels, which ignore case
  Screen* open = nullptr;       // the screen whose rows are being read
  int rowsRead = 0;
  int lineNr = 0;
  // The lambda returns a copy of result with its screens cleared, so a caller never gets part of a
  // file. lineNr is the line being read at that point.
  const auto fail = [&](std::string message) {
    result.error = std::move(message);
    result.errorLine = lineNr;
    result.screens.clear();
    return result;
  };
  for (std::string_view raw : strutil::lineViews(text)) {
    ++lineNr;
    const std::string line = strutil::trim(raw);
    // Rows are taken before blank and comment handling, so inside a screen a line starting with
    // "#" is read as a row and fails.
    if (open && rowsRead < open->height) {
      if (std::string why = readRow(line, *open, rowsRead); !why.empty()) return fail(why);
      ++rowsRead;
      continue;
    }
    if (line.empty()) continue;
    if (line[0] == '#') {
      // Only a header naming another version is an error. Other comment lines, including the exact
      // header anywhere in the file, are skipped, and the header is not required.
      if (strutil::startsWith(line, kHeaderPrefix) && line != kHeader)
        return fail("the file is of another version (" + line + "); this program reads \"" + std::string(kHeader) +
                    "\"");
      continue;
    }
    // w has at least one word, because the trimmed line is not empty.
    const std::vector<std::string> w = words(line);
    if (w[0] == "colors") {
      // The line needs 33 words: the keyword plus 16 foreground/background pairs.
      if (w.size() != 1 + 2 * kPairCount) return fail("\"colors\" needs 32 numbers (16 pairs of colours 1-16)");
      for (int k = 0; k < kPairCount; ++k) {
        const auto fg = numberIn(w[static_cast<size_t>(1 + 2 * k)], 1, 16);
        const auto bg = numberIn(w[static_cast<size_t>(2 + 2 * k)], 1, 16);
        if (!fg || !bg) return fail("colours are numbers from 1 to 16");
        colors[static_cast<size_t>(k)] = ColorPair{*fg, *bg};
      }
    } else if (w[0] == "screen-color") {
      const auto c = w.size() == 2 ? numberIn(w[1], 1, 16) : std::nullopt;
      if (!c) return fail("\"screen-color\" needs one colour from 1 to 16");
      screenColor = *c;
    } else if (w[0] == "screen") {
      if (w.size() != 4) return fail("\"screen\" needs a name, a width and a height");
      if (!validName(w[1])) return fail("screen name " + w[1] + " is longer than 32 characters or holds a control character");
      const auto width = numberIn(w[2], 1, kMaxSide);
      const auto height = numberIn(w[3], 1, kMaxSide);
      if (!width || !height) return fail("width and height of a screen are numbers from 1 to 256");
      // Names are compared in upper case, so "A" and "a" collide.
      if (!names.insert(strutil::upper(w[1])).second) return fail("there are two screens named " + w[1]);
      Screen s = Screen::blank(w[1], *width, *height);
      // The screen takes the colours in force at this point in the file.
      s.colors = colors;
      s.screenColor = screenColor;
      result.screens.push_back(std::move(s));
      // open points at the vector's last element and is set again right after every push_back,
      // which may move the elements.
      open = &result.screens.back();
      rowsRead = 0;
    } else {
      return fail("unknown line \"" + strutil::copy(line, 1, 40) + "\"");
    }
  }
  // A text that ends partway through a screen is an error on its last line.
  if (open && rowsRead < open->height)
    return fail("screen " + open->name + " ends after " + std::to_string(rowsRead) + " of its " +
                std::to_string(open->height) + " rows");
  return result;
}

std::string renderScr(const std::vector<Screen>& screens) {
  std::string out(kHeader);
  out += '\n';
  const Screen* previous = nullptr;
  for (const Screen& s : screens) {
    // Colour lines are written before the first screen even when they hold start-up values, and
    // afterwards only where they change.
    if (!previous || previous->colors != s.colors) {
      out += "colors";
      for (const ColorPair& p : s.colors) out += ' ' + std::to_string(p.fg) + ' ' + std::to_string(p.bg);
      out += '\n';
    }
    if (!previous || previous->screenColor != s.screenColor)
      out += "screen-color " + std::to_string(s.screenColor) + '\n';
    out += "screen " + s.name + ' ' + std::to_string(s.width) + ' ' + std::to_string(s.height) + '\n';
    for (int r = 0; r < s.height; ++r) {
      for (int c = 0; c < s.width; ++c) {
        const uint8_t code = s.at(r, c);
        // The high and low nibbles give two upper-case digits: 0x8A is written as "8A".
        out += kHexDigits[code >> 4];
        out += kHexDigits[code & 15];
      }
      out += '\n';
    }
    previous = &s;
  }
  return out;
}

ScrLoad loadScrFile(const std::string& path) {
  ScrLoad load;
  // A missing file is not an error: ok() is true and the list of screens is empty.
  if (!fileutil::fileExists(path)) {
    load.missing = true;
    return load;
  }
  std::string why;
  const std::optional<std::string> bytes = fileutil::readFile(path, &why);
  if (!bytes) {
    load.error = path + " " + why;
    return load;
  }
  ScrParse parse = parseScr(*bytes);
  if (!parse.ok()) {
    load.error = fileutil::extractFileName(path) + ", line " + std::to_string(parse.errorLine) + ": " + parse.error;
    return load;
  }
  load.screens = std::move(parse.screens);
  return load;
}

bool saveScrFile(const std::string& path, const std::vector<Screen>& screens, std::string& error) {
  std::string why;
  if (fileutil::writeFileIfChanged(path, renderScr(screens), &why)) return true;
  error = "Cannot write " + path + ": " + why;
  return false;
}

}  // namespace screens
