// The manual in the program's own help viewer: docs/manual.md, built into
// the program, rendered from Markdown with its pictures. Help / Manual shows
// it when no PDF manual stands beside the program.
#pragma once

#include <QDialog>

class QTextBrowser;
class QTextDocument;

class TFormManual : public QDialog {
  Q_OBJECT
 public:
  explicit TFormManual(QWidget* parent = nullptr);

  // False when the program carries no manual (a build without its resources).
  bool loaded() const { return loaded_; }
  QTextBrowser* browser() const { return Browser; }

 private:
  QTextBrowser* Browser;
  bool loaded_ = false;
};

namespace umanualviewer {

// Where the built-in manual lives among the program's resources.
inline constexpr const char* kManualResource = ":/velmora/manual/manual.md";

// The anchor a Markdown link "#name" names for a heading: lower case, blanks
// as "-", other punctuation dropped ("The command line: velmora-cli" ->
// "the-command-line-velmora-cli").
QString headingAnchor(const QString& heading);
// Gives every heading of `document` its anchor, so that internal links
// scroll to it; a repeated heading gets "-1", "-2" … appended.
void addHeadingAnchors(QTextDocument* document);

// Shows the manual window beside `parent` (created on first use, kept
// afterwards); false when there is no manual to show.
bool showManual(QWidget* parent);
// The window once shown, else nullptr.
TFormManual* manualWindow();

}  // namespace umanualviewer
