// The Log tab's text view: errors in red and warnings in orange, and the
// way from a message to the source line it names (double click, next and
// previous problem).
#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <utility>
#include <vector>

class TLogView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TLogView(QWidget* parent = nullptr);

  // Appends one message of the given log level; `sourceLine`, when known,
  // is the source line it is about (else the text is read for "in line N").
  void appendLine(int level, const QString& text, int sourceLine = 0);

  // Selects the next (or previous) error or warning after (before) the
  // current line, wrapping around; emits sourceLineRequested when it names
  // a source line. False when the log holds no problem.
  bool goToProblem(bool forward);

  // Selects the first error or warning about source line `line`, without
  // going to the source; false when there is none.
  bool selectProblemOnLine(int line);
  // Scrolls to the last message, with the line starts in view.
  void showEnd();

  // Every error (level 0) and warning (level 1) that names a source line.
  std::vector<std::pair<int, int>> problemLines() const;  // (level, line)

 signals:
  void sourceLineRequested(int line);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Selects a message with its start in view; `follow` goes to its source line.
  void selectBlock(const QTextBlock& block, bool follow = true);
};
