/*
 * Colours XB source in a QScintilla editor by turning scanner tokens into style numbers. The
 * constructor fills each of the seven styles from lookOf, which picks the light or dark set by
 * reading the application palette at call time. styleText then rescans every line that the
 * requested range touches and writes one style per byte, filling the gaps between tokens with the
 * plain space style. Style numbers equal the Attribute values, so a token's attribute serves
 * directly as its style.
 */
#include "highlighter/xblexer.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>
#include <QPalette>

#include "highlighter/usynhighlighterxb.h"

namespace xb = uSynHighlighterXB;

namespace {

// The shared styles of the main window: comments teal bold italic,
// identifiers red, reserved words bold, numbers navy, strings purple,
// symbols green; spaces plain. Under a dark colour scheme the same hues,
// lightened, on the scheme's own background.
struct StyleLook {
  QColor colour;
  bool bold;
  bool italic;
};

// A Base lightness below 128 of 255 counts as dark, e.g. #1E1E1E (30) is dark and white (255) is
// not. It is read on every call, but styles already set in the constructor keep their values.
bool darkScheme() {
  return QGuiApplication::palette().color(QPalette::Base).lightness() < 128;
}

StyleLook darkLookOf(int style) {
  // Casts the style number straight to Attribute. Space (4) and anything outside 0..6 fall to the
  // plain default.
  switch (static_cast<xb::Attribute>(style)) {
    case xb::Attribute::Comment:
      return {QColor(0x4E, 0xC9, 0xC9), true, true};
    case xb::Attribute::Identifier:
      return {QColor(0xFF, 0x70, 0x70), false, false};
    case xb::Attribute::Key:
      return {QColor(0xE8, 0xE8, 0xE8), true, false};
    case xb::Attribute::Number:
      return {QColor(0x8C, 0xB4, 0xFF), false, false};
    case xb::Attribute::String:
      return {QColor(0xE0, 0x9C, 0xFF), false, false};
    case xb::Attribute::Symbol:
      return {QColor(0x7E, 0xD8, 0x7E), false, false};
    default:
      return {QColor(0xE8, 0xE8, 0xE8), false, false};
  }
}

StyleLook lookOf(int style) {
  if (darkScheme()) return darkLookOf(style);
  switch (static_cast<xb::Attribute>(style)) {
    case xb::Attribute::Comment:
      return {QColor(0x00, 0x80, 0x80), true, true};
    case xb::Attribute::Identifier:
      return {QColor(0xFF, 0x00, 0x00), false, false};
    case xb::Attribute::Key:
      return {QColor(0x00, 0x00, 0x00), true, false};
    case xb::Attribute::Number:
      return {QColor(0x00, 0x00, 0x80), false, false};
    case xb::Attribute::String:
      return {QColor(0x80, 0x00, 0x80), false, false};
    case xb::Attribute::Symbol:
      return {QColor(0x00, 0x80, 0x00), false, false};
    default:
      return {QColor(0x00, 0x00, 0x00), false, false};
  }
}

}  // namespace

TSynXBSyn::TSynXBSyn(QObject* parent) : QsciLexerCustom(parent) {
  // The base font is set before the loop, because defaultFont copies base_.
  base_ = QFont("Courier New");
  // Stores every default as the style's current value, so setBaseFont can later reset fonts alone.
  for (int style = 0; style < kStyleCount; ++style) {
    setColor(defaultColor(style), style);
    setFont(defaultFont(style), style);
    setPaper(defaultPaper(style), style);
  }
}

const char* TSynXBSyn::language() const {
  return xb::kLanguageName;
}

QString TSynXBSyn::description(int style) const {
  // Styles outside 0..6 get an empty name, which also keeps the kAttributes index in range.
  if (style < 0 || style >= kStyleCount) return QString();
  return QString::fromLatin1(xb::kAttributes[static_cast<size_t>(style)].storedName);
}

QColor TSynXBSyn::defaultColor(int style) const {
  return lookOf(style).colour;
}

QFont TSynXBSyn::defaultFont(int style) const {
  QFont font = base_;
  StyleLook look = lookOf(style);
  font.setBold(look.bold);
  font.setItalic(look.italic);
  return font;
}

QColor TSynXBSyn::defaultPaper(int) const {
  return darkScheme() ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white);
}

// Unlike isIdentChar, this leaves out bytes 128-255.
const char* TSynXBSyn::wordCharacters() const {
  return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}

void TSynXBSyn::setBaseFont(const QFont& font) {
  base_ = font;
  // Only fonts are reset; colours and papers keep their last values.
  for (int style = 0; style < kStyleCount; ++style) setFont(defaultFont(style), style);
}

void TSynXBSyn::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed || start >= end) return;
  int firstLine = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
  // A range that starts mid-line is still restyled from that line's first byte, since scanning
  // needs the whole line. The loop also stops at the editor's line count.
  int lastLine = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end));
  for (int line = firstLine; line <= lastLine && line < ed->lines(); ++line) {
    long lineStart = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    // The length counts the line's end characters, so CR and LF are scanned too and come out as
    // space tokens.
    long lineLength = ed->SendScintilla(QsciScintilla::SCI_LINELENGTH, line);
    if (lineLength <= 0) continue;
    // Allocated one byte longer and zero-filled, then cut back, so the scanner's view holds
    // exactly the line's bytes.
    QByteArray bytes(static_cast<int>(lineLength) + 1, '\0');
    ed->SendScintilla(QsciScintilla::SCI_GETLINE, line, bytes.data());
    bytes.truncate(static_cast<int>(lineLength));
    // setStyling advances from this position, so every byte must be styled in order. A skipped gap
    // would shift every later token.
    startStyling(static_cast<int>(lineStart));
    int done = 0;
    for (const xb::Token& token :
         xb::scanLine(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
      int style = static_cast<int>(xb::GetTokenAttribute(token.kind));
      // None (-1) is no valid style, so it falls back to the plain space style.
      if (style < 0) style = static_cast<int>(xb::Attribute::Space);
      if (token.start > done) setStyling(token.start - done, static_cast<int>(xb::Attribute::Space));
      setStyling(token.length, style);
      // done counts the bytes styled so far. For "A\0B", A ends at 1, so the remaining 2 bytes get
      // the plain style.
      done = token.start + token.length;
    }
    // A code 0 inside the line ends the scan; the rest keeps the plain style.
    if (done < lineLength)
      setStyling(static_cast<int>(lineLength) - done, static_cast<int>(xb::Attribute::Space));
  }
}
