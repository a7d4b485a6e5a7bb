#include "shell/window/usourcefiles.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <stdexcept>

#include "chared/chartab.h"
#include "chared/uticharset.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "common/ulog.h"
#include "shell/uproject.h"
#include "shell/window/udialogs.h"
#include "shell/window/ueditorsetup.h"
#include "shell/window/uprojecttab.h"

namespace {

const char* const kSourceFilter = "Structured XB (*.sxb);;Velmora Project (*.xbp)";

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}
std::string ss(const QString& s) {
  return s.toStdString();
}

std::vector<std::string> latin1Lines(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Writes lines to a file through a temporary file in the same folder that
// replaces the old file only when everything was written.
void writeLinesAtomically(const QString& path, const std::vector<std::string>& lines) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("Unable to create file " + ss(path));
  for (const std::string& line : lines) {
    file.write(line.data(), static_cast<qint64>(line.size()));
    file.write("\n", 1);
  }
  if (!file.commit())
    throw std::runtime_error("Unable to write file " + ss(path) + ": " + ss(file.errorString()));
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Unable to open file " + ss(path));
  return file.readAll();
}

}  // namespace

TSourceFiles::TSourceFiles(const Parts& parts, QObject* parent) : QObject(parent), p_(parts) {}

std::vector<std::string> TSourceFiles::editorLines() const {
  return latin1Lines(p_.editor->text());
}

void TSourceFiles::setCaption(const QString& path) {
  p_.window->setWindowTitle("Velmora - " + path);
}

bool TSourceFiles::LOADFILE(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    udialogs::error(p_.window, "Error", "File " + path + " not found.");
    return false;
  }
  QByteArray bytes = readBytes(path);
  std::vector<std::string> lines =
      strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  p_.editor->setText(QString::fromLatin1(QByteArray::fromStdString(strutil::join(lines, "\n"))));
  ueditorsetup::clearChangeMarks(p_.editor);
  p_.editor->setModified(false);
  p_.editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
  setCaption(path);
  p_.log->clear();
  *p_.sourcePath = path;
  p_.project->showSourceNames(path);
  uproject::TProject project = uproject::loadProject(ss(p_.project->EdFilePrj->text()), ss(path));
  p_.project->fieldsFromProject(project);
  std::string cset = ss(p_.project->EdFileCSet->text());
  if (!uTICharset::LOADCSET(cset)) p_.logWriter->WRITELOGLINE(2, "Charset File " + cset + " not loaded.");
  p_.chars->reloadFromCharset();
  p_.xb->clear();
  p_.logWriter->resetCounts();
  p_.logWriter->WRITELOGLINE(-1, "File " + ss(path) + " loaded.");
  if (afterLoad) afterLoad();
  return true;
}

void TSourceFiles::SAVEFILE() {
  QString& path = *p_.sourcePath;
  TProjectTab* project = p_.project;
  if (path.isEmpty()) {
    if (strutil::trim(ss(p_.editor->text())).empty()) return;  // nothing to save
    QString chosen = udialogs::fileDialog(p_.window, "Save new file", kSourceFilter, "sxb", true);
    if (!chosen.isEmpty()) {
      path = chosen;
      setCaption(chosen);
      project->showSourceNames(chosen);
      project->showDerivedNames(chosen);
      project->MaskEdit1->setText("100");
      project->MaskEdit2->setText("10");
      project->TrackBarVerbose->setValue(2);
    }
  }
  if (path.isEmpty()) {
    udialogs::warning(p_.window, "Warning", "Save file cancelled.");
    throw SaveCancelled{};
  }
  // Trailing blanks are not kept.
  std::vector<std::string> lines = editorLines();
  for (std::string& line : lines) {
    size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
  }
  writeLinesAtomically(path, lines);
  ueditorsetup::markLinesSaved(p_.editor);
  p_.editor->setModified(false);
  writeLinesAtomically(project->EdFileXBtxt->text(), latin1Lines(p_.xb->toPlainText()));
  if (project->cbExt->currentIndex() < 0) project->cbExt->setCurrentIndex(0);
  p_.chars->flushPendingEdits();
  uTICharset::SAVECSET(ss(project->EdFileCSet->text()));
  project->fillEmptyScripts();
  uproject::saveProject(ss(project->EdFilePrj->text()), project->projectFromFields());
}

void TSourceFiles::open() {
  QString path = udialogs::fileDialog(p_.window, "Open existing file", kSourceFilter, "sxb", false);
  if (path.isEmpty()) return;
  if (strutil::upper(fileutil::extractFileExt(ss(path))) == ".XBP") {
    std::string source = uproject::sourceOfProject(ss(path));
    // The default "<project>.SXB" also finds "<project>.sxb".
    if (!fileutil::fileExists(source)) {
      if (auto found =
              fileutil::findNoCase(fileutil::extractFilePath(source), fileutil::extractFileName(source)))
        source = *found;
    }
    path = qs(source);
  }
  LOADFILE(path);
}

void TSourceFiles::newText() {
  SAVEFILE();
  p_.sourcePath->clear();
  p_.window->setWindowTitle("Velmora - New File");
  p_.project->clearForNewText();
  p_.editor->clear();
  ueditorsetup::clearChangeMarks(p_.editor);
  p_.xb->clear();
  p_.log->clear();
  uTICharset::INITCSET();
  p_.chars->reloadFromCharset();
  p_.logWriter->resetCounts();
  if (afterNewText) afterNewText();
}
