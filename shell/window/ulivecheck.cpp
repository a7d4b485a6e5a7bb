/*
 * Checks the editor text whenever typing pauses and draws squiggles under the lines that have
 * findings. A single-shot timer restarted by textChanged calls checkNow, which reruns ucheckstep
 * on the whole text, stores the findings and redraws the indicators in mark. When the mouse rests
 * on the text, showTip lists the findings of that line. findings_ is shared by mark and the
 * tooltip, so both show the last completed check.
 */
#include "shell/window/ulivecheck.h"

#include <Qsci/qsciscintilla.h>

#include <QToolTip>

TLiveCheck::TLiveCheck(QsciScintilla* editor, std::function<uproject::TProject()> project, std::string programDir,
                       QObject* parent)
    : QObject(parent), editor_(editor), project_(std::move(project)), programDir_(std::move(programDir)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kPauseMs);
  // Typing only restarts the timer; the check runs once the typing pauses.
  connect(editor_, &QsciScintilla::textChanged, &timer_, qOverload<>(&QTimer::start));
  connect(&timer_, &QTimer::timeout, this, &TLiveCheck::checkNow);
  editor_->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kErrorIndicator, QsciScintilla::INDIC_SQUIGGLE);
  editor_->SendScintilla(QsciScintilla::SCI_INDICSETFORE, kErrorIndicator, QColor(0xE0, 0x20, 0x20));
  editor_->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kWarningIndicator, QsciScintilla::INDIC_SQUIGGLE);
  editor_->SendScintilla(QsciScintilla::SCI_INDICSETFORE, kWarningIndicator, QColor(0xE0, 0x80, 0x00));
  // The mouse must rest for 500 ms before SCN_DWELLSTART fires.
  editor_->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 500L);
  connect(editor_, &QsciScintilla::SCN_DWELLSTART, this, &TLiveCheck::showTip);
  connect(editor_, &QsciScintilla::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
}

void TLiveCheck::checkNow() {
  // Stopping the timer means a direct call is not followed by a second, pending check.
  timer_.stop();
  const uproject::TProject project = project_();
  findings_.clear();
  // When BuildCheck is off, the findings stay empty, so mark only clears the old squiggles.
  if (project.BuildCheck)
    findings_ = ucheckstep::checkSourceText(editor_->text().toLatin1().toStdString(), project, programDir_);
  mark();
}

void TLiveCheck::mark() {
  const long length = editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  // Both indicators are cleared over the whole text before any are redrawn, so findings that have
  // gone away lose their squiggle.
  for (int indicator : {kErrorIndicator, kWarningIndicator}) {
    editor_->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
    editor_->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0UL, length);
  }
  for (const ucheckstep::Finding& f : findings_) {
    const int line = f.sourceLine - 1;
    // Finding lines count from 1; a line outside the editor is skipped.
    if (f.sourceLine < 1 || line >= editor_->lines()) continue;
    const long start = editor_->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long end = editor_->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    // An empty line has no characters to underline, so it gets no squiggle.
    if (end <= start) continue;
    editor_->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT,
                           f.message.severity == xbcheck::Severity::Error ? kErrorIndicator : kWarningIndicator);
    editor_->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
  }
}

QString TLiveCheck::messagesOfLine(int line) const {
  QStringList lines;
  // Without a project function, the findings are formatted as not TI Basic.
  const bool tiBasic = project_ && project_().TiBas;
  for (const ucheckstep::Finding& f : findings_)
    if (f.sourceLine == line) lines << QString::fromLatin1(ucheckstep::formatFinding(f, tiBasic).c_str());
  return lines.join('\n');
}

void TLiveCheck::showTip(int position, int x, int y) {
  // A negative position means the mouse is not over any text.
  if (position < 0) return;
  // The editor's 0-based line is turned into the 1-based numbering used by the findings.
  const int line = static_cast<int>(editor_->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position)) + 1;
  const QString text = messagesOfLine(line);
  if (!text.isEmpty()) QToolTip::showText(editor_->viewport()->mapToGlobal(QPoint(x, y)), text, editor_);
}
