/*
 * Sets up a QScintilla source editor and keeps its gutter marks. setUpSourceEditor must run first:
 * it defines the markers, margins and masks that the other functions draw with. markChangedLines
 * and markLinesSaved move lines between the modified and saved change-bar markers.
 * clearChangeMarks drops both. showProblemMarks and problemMarksOn write and read the error and
 * warning circles in the marks margin. The margin and marker numbers are the only state these
 * functions share.
 */
#include "shell/window/ueditorsetup.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

namespace ueditorsetup {

namespace {

// Marker numbers of the change bar.
constexpr int kMarkModified = 1;
constexpr int kMarkSaved = 2;
constexpr int kMarkError = 3;
constexpr int kMarkWarning = 4;
// Margin indices from left to right in the gutter; index 3 is the one setFolding is given.
constexpr int kMarginNumbers = 0;
constexpr int kMarginMarks = 1;
constexpr int kMarginChanges = 2;
constexpr int kMarginFold = 3;

}  // namespace

// Asks for Courier New as a typewriter, fixed-pitch face; the size and style strategy are set
// after the fallback, so they apply to whichever font is returned.
QFont editorFont(int size) {
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // QFontInfo reports the font actually resolved, so a proportional substitute for a missing
  // Courier New fails this test and the system fixed font is used.
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(size);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void setUpSourceEditor(QsciScintilla* ed, const QColor& marginColour) {
  ed->setUtf8(false);  // bytes as they are in the file
  ed->setEolMode(QsciScintilla::EolUnix);
  ed->setAutoIndent(true);
  ed->setIndentationsUseTabs(false);
  ed->setTabIndents(true);
  ed->setBackspaceUnindents(true);
  ed->setWhitespaceVisibility(QsciScintilla::WsInvisible);  // View / Show Whitespace
  ed->setEdgeMode(QsciScintilla::EdgeLine);
  // Draws a vertical guide line at column 140.
  ed->setEdgeColumn(140);
  ed->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  ed->setMatchedBraceForegroundColor(Qt::red);
  // Indicator 8 draws a red box around a matched bracket, in addition to the red bold text of
  // STYLE_BRACELIGHT.
  ed->SendScintilla(QsciScintilla::SCI_STYLESETBOLD, QsciScintilla::STYLE_BRACELIGHT, 1L);
  // The matching bracket is framed.
  ed->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, 8, QsciScintilla::INDIC_BOX);
  ed->SendScintilla(QsciScintilla::SCI_INDICSETFORE, 8, QColor(Qt::red));
  ed->SendScintilla(QsciScintilla::SCI_BRACEHIGHLIGHTINDICATOR, 1L, 8L);
  // Gutter: marks, line numbers (at least two digits), change bar, fold marks.
  ed->setMarginType(kMarginNumbers, QsciScintilla::NumberMargin);
  // The margin is as wide as "0000" is drawn in the margin font.
  ed->setMarginWidth(kMarginNumbers, "0000");
  ed->setMarginsBackgroundColor(marginColour);
  ed->setMarginType(kMarginMarks, QsciScintilla::SymbolMargin);
  ed->setMarginWidth(kMarginMarks, 12);
  // Shows every marker except the two change-bar ones. The 0x01FFFFFF mask keeps bits 25 to 31,
  // which Scintilla uses for fold markers, out of this margin. The error and warning circles
  // therefore land here.
  ed->setMarginMarkerMask(kMarginMarks, ~((1 << kMarkModified) | (1 << kMarkSaved)) & 0x01FFFFFF);
  ed->setMarginType(kMarginChanges, QsciScintilla::SymbolMargin);
  ed->setMarginWidth(kMarginChanges, 4);
  // A 4-pixel strip that shows only the modified and saved markers.
  ed->setMarginMarkerMask(kMarginChanges, (1 << kMarkModified) | (1 << kMarkSaved));
  ed->markerDefine(QsciScintilla::FullRectangle, kMarkModified);
  ed->setMarkerBackgroundColor(QColor(0x80, 0x00, 0x80), kMarkModified);
  ed->markerDefine(QsciScintilla::FullRectangle, kMarkSaved);
  ed->setMarkerBackgroundColor(QColor(0x00, 0x80, 0x00), kMarkSaved);
  ed->markerDefine(QsciScintilla::Circle, kMarkError);
  ed->setMarkerBackgroundColor(QColor(0xE0, 0x20, 0x20), kMarkError);
  ed->setMarkerForegroundColor(QColor(0xE0, 0x20, 0x20), kMarkError);
  ed->markerDefine(QsciScintilla::Circle, kMarkWarning);
  ed->setMarkerBackgroundColor(QColor(0xE0, 0x80, 0x00), kMarkWarning);
  ed->setMarkerForegroundColor(QColor(0xE0, 0x80, 0x00), kMarkWarning);
  ed->setFolding(QsciScintilla::BoxedTreeFoldStyle, kMarginFold);
  ed->setFoldMarginColors(QColor(Qt::lightGray), QColor(Qt::lightGray));
  // The window's own commands keep their shortcuts inside the editor: the
  // editor neither runs its own command for them nor claims the key.
  for (char key : {'B', 'E', 'F', 'N', 'O', 'Q', 'R', 'S', 'T', 'U'}) {
    // Scintilla packs a key as the key code in the low 16 bits and the modifiers shifted 16 bits
    // up; for example, Ctrl+S is 'S' plus SCMOD_CTRL<<16. This removes Scintilla's own binding.
    ed->SendScintilla(QsciScintilla::SCI_CLEARCMDKEY,
                      static_cast<unsigned long>(key + (QsciScintilla::SCMOD_CTRL << 16)));
  }
  const int windowKeys[] = {Qt::CTRL | Qt::Key_B,
                            Qt::CTRL | Qt::Key_E,
                            Qt::CTRL | Qt::Key_F,
                            Qt::CTRL | Qt::Key_N,
                            Qt::CTRL | Qt::Key_O,
                            Qt::CTRL | Qt::Key_Q,
                            Qt::CTRL | Qt::Key_R,
                            Qt::CTRL | Qt::Key_S,
                            Qt::CTRL | Qt::Key_T,
                            Qt::CTRL | Qt::Key_U,
                            Qt::CTRL | Qt::SHIFT | Qt::Key_S,
                            Qt::Key_F3,
                            Qt::SHIFT | Qt::Key_F3,
                            Qt::Key_F8,
                            Qt::SHIFT | Qt::Key_F8};
  // QScintilla keeps its own key table in the standard command set, so both the primary and the
  // alternate key of each command are cleared. This also covers the Shift and function-key
  // combinations that the loop above leaves alone.
  for (QsciCommand* command : ed->standardCommands()->commands()) {
    for (int key : windowKeys) {
      if (command->key() == key) command->setKey(0);
      if (command->alternateKey() == key) command->setAlternateKey(0);
    }
  }
}

void markChangedLines(QsciScintilla* ed, int position, int type, int linesAdded) {
  if (!(type & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT))) return;
  if (!(type & (QsciScintilla::SC_PERFORMED_USER | QsciScintilla::SC_PERFORMED_UNDO |
                QsciScintilla::SC_PERFORMED_REDO)))
    return;
  int first = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position));
  int last = first + std::max(0, linesAdded);
  // The bound on lines() keeps a mark from being placed beyond the last line.
  for (int line = first; line <= last && line < ed->lines(); ++line) {
    ed->markerDelete(line, kMarkSaved);
    ed->markerAdd(line, kMarkModified);
  }
}

void markLinesSaved(QsciScintilla* ed) {
  // Walks every line that carries the modified marker, using markerFindNext, which returns -1 when
  // there are no more, and turns each into a saved line.
  for (int line = ed->markerFindNext(0, 1 << kMarkModified); line >= 0;
       line = ed->markerFindNext(line + 1, 1 << kMarkModified)) {
    ed->markerDelete(line, kMarkModified);
    ed->markerAdd(line, kMarkSaved);
  }
}

void clearChangeMarks(QsciScintilla* ed) {
  ed->markerDeleteAll(kMarkModified);
  ed->markerDeleteAll(kMarkSaved);
}

void showProblemMarks(QsciScintilla* ed, const std::vector<std::pair<int, int>>& problems) {
  ed->markerDeleteAll(kMarkError);
  ed->markerDeleteAll(kMarkWarning);
  for (const auto& [level, line] : problems) {
    // Level 0 becomes an error circle and any other level a warning circle. Line numbers outside
    // 1..lines() are skipped, and the rest are shifted to the editor's 0-based lines.
    if (line >= 1 && line <= ed->lines()) ed->markerAdd(line - 1, level == 0 ? kMarkError : kMarkWarning);
  }
}

int problemMarksOn(QsciScintilla* ed, int line) {
  const unsigned marks = ed->markersAtLine(line);
  // Bit 0 is an error and bit 1 a warning. For example, a line with both markers (bits 3 and 4 of
  // marks) gives 3.
  return ((marks >> kMarkError) & 1) | (((marks >> kMarkWarning) & 1) << 1);
}

}  // namespace ueditorsetup
