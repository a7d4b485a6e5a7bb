/*
 * Exports the SXB editor text or the XB tab text as an HTML page. install connects both menu items
 * through form->guarded. Each command collects its text and passes it to exportPage, which asks
 * for a path, builds the page with uhtmlexport, writes it and logs the result. A write failure is
 * thrown as std::runtime_error for guarded to handle.
 */
#include "shell/window/uhtmlexportmenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <stdexcept>

#include "common/fileutil.h"
#include "htmlexport/uhtmlexport.h"
#include "shell/window/udialogs.h"
#include "shell/window/umain.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/wintext.h"

namespace uhtmlexportmenu {

namespace {

const char* const kFilter = "HTML page (*.html);;All files (*)";

using wintext::ss;

// Without a file name the project is called "New File"; otherwise the name comes from the file
// name with its extension removed.
std::string projectName(const TForm1* form) {
  if (form->SXBFILE.isEmpty()) return "New File";
  return fileutil::dropFileExt(fileutil::extractFileName(ss(form->SXBFILE)));
}

// `bytes` is the text as the files hold it (Latin-1, as the views keep it).
void exportPage(TForm1* form, const std::string& bytes, const std::string& shownFile, const QString& title) {
  // A starting path is offered only when the text has a file name.
  QString start =
      shownFile.empty() ? QString() : QString::fromStdString(uhtmlexport::defaultHtmlPath(shownFile));
  QString path = udialogs::fileDialog(form, title, kFilter, "html", true, start);
  // An empty path means the dialog was cancelled, and nothing is written.
  if (path.isEmpty()) return;
  // A text never saved has no file name; the page names it as the caption does.
  const std::string fileName = shownFile.empty() ? "New File" : fileutil::extractFileName(shownFile);
  std::string page = uhtmlexport::sourceToHtml(bytes, projectName(form), fileName);
  if (!fileutil::writeFile(ss(path), page)) throw std::runtime_error("Unable to write file " + ss(path));
  form->WRITELOGLINE(-1, "HTML page " + ss(path) + " written.");
}

// Ends each line with "\n". An empty editor gives an empty string, and three lines give a text
// that ends in a newline.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

void install(TForm1* form) {
  form->MnHTML->setEnabled(true);
  auto* xbItem = new QAction("XB Text as HTML", form->MenuExport);
  xbItem->setObjectName("MnHTMLXB");
  // Inserting before nullptr appends the item at the end of the Export menu.
  form->MenuExport->insertAction(nullptr, xbItem);  // below "Source as HTML "
  QObject::connect(form->MnHTML, &QAction::triggered, form,
                   [form] { form->guarded([form] { MnHTMLClick(form); }); });
  QObject::connect(xbItem, &QAction::triggered, form,
                   [form] { form->guarded([form] { MnHTMLXBClick(form); }); });
}

void MnHTMLClick(TForm1* form) {
  const std::string file = form->SXBFILE.isEmpty() ? std::string() : ss(form->SXBFILE);
  exportPage(form, joined(form->editorLines()), file, "Save source as HTML");
}

void MnHTMLXBClick(TForm1* form) {
  // Converting to Latin-1 gives the one-byte text that exportPage expects.
  QByteArray text = form->xb->toPlainText().toLatin1();
  if (text.isEmpty()) {
    form->WRITELOGLINE(1, "Nothing to export: the XB tab is empty; translate the source first.");
    return;
  }
  // Adds the final newline so that this text ends the same way as the joined editor lines.
  if (!text.endsWith('\n')) text += '\n';
  exportPage(form, std::string(text.constData(), static_cast<size_t>(text.size())),
             ss(form->ProjectTab->EdFileXBtxt->text()), "Save XB text as HTML");
}

}  // namespace uhtmlexportmenu
