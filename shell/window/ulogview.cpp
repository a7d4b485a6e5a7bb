#include "shell/window/ulogview.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "shell/window/ulognav.h"

namespace {

// Readable on a light and on a dark background.
const QColor kErrorColour(0xE0, 0x20, 0x20);
const QColor kWarningColour(0xE0, 0x80, 0x00);

// Blocks remember the level of their message (-1 .. 5); a block of another
// origin has the state -1 of Qt's default, which is never a problem.
constexpr int kStateOffset = 10;

bool isProblem(const QTextBlock& block) {
  const int level = block.userState() - kStateOffset;
  return block.userState() >= 0 && (level == 0 || level == 1);
}

// The source line the build named for a message, kept with its block.
struct SourceLineData : QTextBlockUserData {
  explicit SourceLineData(int line) : line(line) {}
  int line;
};

std::optional<int> lineOf(const QTextBlock& block) {
  if (auto* data = dynamic_cast<SourceLineData*>(block.userData())) return data->line;
  return ulognav::sourceLineOf(block.text().toStdString());
}

}  // namespace

TLogView::TLogView(QWidget* parent) : QPlainTextEdit(parent) {}

void TLogView::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  horizontalScrollBar()->setValue(0);  // line starts in view
}

void TLogView::appendLine(int level, const QString& text, int sourceLine) {
  appendPlainText(text);
  // Text added at the caret of an empty log moves the caret to the end of
  // that text; the view shown later would scroll there, cutting off the
  // starts of the lines. The caret stays at a line start.
  if (QTextCursor caret = textCursor(); !caret.hasSelection() && !caret.atBlockStart()) {
    caret.movePosition(QTextCursor::StartOfBlock);
    setTextCursor(caret);
  }
  QTextBlock block = document()->lastBlock();
  block.setUserState(level + kStateOffset);
  if (sourceLine > 0) block.setUserData(new SourceLineData(sourceLine));
  QTextCharFormat format;
  if (level == 0) format.setForeground(kErrorColour);
  if (level == 1) format.setForeground(kWarningColour);
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.setCharFormat(format);
}

void TLogView::selectBlock(const QTextBlock& block, bool follow) {
  // Selected from its end back to its start, so that the view shows the
  // start of a long message, not its end.
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  ensureCursorVisible();
  horizontalScrollBar()->setValue(0);
  if (std::optional<int> line = lineOf(block); line && follow) emit sourceLineRequested(*line);
}

bool TLogView::selectProblemOnLine(int line) {
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
    if (isProblem(block) && lineOf(block) == line) {
      selectBlock(block, false);
      return true;
    }
  }
  return false;
}

void TLogView::showEnd() {
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  horizontalScrollBar()->setValue(0);
}

bool TLogView::goToProblem(bool forward) {
  // Without a selected message the search starts before the first line (or
  // after the last one).
  QTextBlock block = textCursor().hasSelection() ? textCursor().block() : QTextBlock();
  const int count = document()->blockCount();
  for (int i = 0; i <= count; ++i) {
    block = block.isValid() ? (forward ? block.next() : block.previous()) : QTextBlock();
    if (!block.isValid()) block = forward ? document()->firstBlock() : document()->lastBlock();
    if (isProblem(block)) {
      selectBlock(block);
      return true;
    }
  }
  return false;
}

std::vector<std::pair<int, int>> TLogView::problemLines() const {
  std::vector<std::pair<int, int>> lines;
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
    if (!isProblem(block)) continue;
    if (std::optional<int> line = lineOf(block)) lines.emplace_back(block.userState() - kStateOffset, *line);
  }
  return lines;
}

void TLogView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTextBlock block = cursorForPosition(event->position().toPoint()).block();
  if (block.isValid() && lineOf(block)) {
    selectBlock(block);
    return;
  }
  QPlainTextEdit::mouseDoubleClickEvent(event);
}
