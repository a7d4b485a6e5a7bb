// The source editor's look and gutter: font, margins, bracket marks, fold
// marks and the change bar (lines changed since loading, purple, and lines
// changed and saved, green).
#pragma once

#include <QColor>
#include <QFont>
#include <utility>
#include <vector>

class QsciScintilla;

namespace ueditorsetup {

// "Courier New" where it exists, else the system's fixed-pitch font.
QFont editorFont(int size);

// Options, gutter and change-bar marks of the source editor; `marginColour`
// is the line-number margin's background.
void setUpSourceEditor(QsciScintilla* editor, const QColor& marginColour);

// Change bar: a line touched by an edit (or its undo or redo).
void markChangedLines(QsciScintilla* editor, int position, int modificationType, int linesAdded);
// After a save every changed line becomes a saved one.
void markLinesSaved(QsciScintilla* editor);
void clearChangeMarks(QsciScintilla* editor);

// Gutter marks on the lines with problems after a build: (level, line)
// pairs, level 0 an error and 1 a warning, lines counted from 1.
void showProblemMarks(QsciScintilla* editor, const std::vector<std::pair<int, int>>& problems);
// The marks on `line` (counted from 0) as a bit set of (1 << level).
int problemMarksOn(QsciScintilla* editor, int line);

}  // namespace ueditorsetup
