#include "shell/window/usourcefiles.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <algorithm>
#include <stdexcept>

#include "chared/chartab.h"
#include "chared/uticharset.h"
#include "screens/window/screentab.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "common/ulog.h"
#include "shell/uoutputpaths.h"
#include "shell/uproject.h"
#include "shell/window/udialogs.h"
#include "shell/window/ueditorsetup.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/ustatuspanels.h"
#include "shell/window/utextcheck.h"
#include "shell/window/wintext.h"

namespace {

using wintext::qs;
using wintext::ss;

const char* const kSourceFilter = "Structured XB (*.sxb);;Velmora Project (*.xbp)";
// File / Open offers every kind of file the editor opens.
const char* const kOpenFilter =
    "Velmora files (*.sxb *.xbp *.xb *.txt);;Structured XB (*.sxb);;Velmora Project (*.xbp);;"
    "XB text (*.xb *.txt);;All files (*)";

std::vector<std::string> latin1Lines(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::string_view view(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The text as the source file stores it: trailing blanks of every line
// dropped, line ends (LF or CR LF) kept, and a line end after the last line.
std::string withoutTrailingBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    bool cr = end > start && text[end - 1] == '\r';
    std::string_view line = text.substr(start, end - start - (cr ? 1 : 0));
    size_t keep = line.find_last_not_of(' ');
    out.append(line.substr(0, keep == std::string_view::npos ? 0 : keep + 1));
    if (nl == std::string_view::npos) {
      out += cr ? "\r\n" : "\n";
      break;
    }
    out += cr ? "\r\n" : "\n";
    start = nl + 1;
  }
  return out;
}

// A file that already holds these bytes is left alone, so that closing an
// unchanged project does not touch its files.
void writeOrThrow(const QString& path, std::string_view bytes) {
  std::string why;
  if (!fileutil::writeFileIfChanged(ss(path), bytes, &why))
    throw std::runtime_error("Unable to create file " + ss(path) + ": " + why);
}

}  // namespace

TSourceFiles::TSourceFiles(const Parts& parts, QObject* parent) : QObject(parent), p_(parts) {
  connect(p_.editor, &QsciScintilla::modificationChanged, this, [this] { updateCaption(); });
  if (p_.screens) connect(p_.screens, &TScreenTab::modifiedChanged, this, [this] { updateCaption(); });
}

// The project's screens live beside its project file as NAME.scr.
std::string TSourceFiles::screensFile() const {
  return fileutil::changeFileExt(ss(p_.project->EdFilePrj->text()), ".scr");
}

QByteArray TSourceFiles::editorBytes() const {
  const long length = p_.editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  const auto* data =
      reinterpret_cast<const char*>(p_.editor->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
  return QByteArray(data, static_cast<qsizetype>(length));
}

void TSourceFiles::setEditorBytes(const QByteArray& bytes) {
  // The editor's own text setter stops at a NUL byte; appending by length
  // keeps every byte.
  p_.editor->SendScintilla(QsciScintilla::SCI_CLEARALL);
  p_.editor->SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                           bytes.constData());
  // New lines end as the first line does: one CR LF further down a file of
  // LF lines must not make every typed line CR LF.
  const qsizetype lineFeed = bytes.indexOf('\n');
  const bool crlf = lineFeed > 0 && bytes[lineFeed - 1] == '\r';
  p_.editor->setEolMode(crlf ? QsciScintilla::EolWindows : QsciScintilla::EolUnix);
}

std::vector<std::string> TSourceFiles::editorLines() const {
  return strutil::splitLines(view(editorBytes()));
}

bool TSourceFiles::hasUnsavedEdits() const {
  if (p_.screens && p_.screens->isModified()) return true;
  if (!p_.editor->isModified()) return false;
  return !(p_.sourcePath->isEmpty() && strutil::trim(view(editorBytes())).empty());
}

void TSourceFiles::setCaption(const QString& caption) {
  caption_ = caption;
  updateCaption();
}

void TSourceFiles::updateCaption() {
  // The mark says that there are edits that are not saved yet.
  p_.window->setWindowTitle(caption_ + (hasUnsavedEdits() ? "*" : ""));
}

bool TSourceFiles::LOADFILE(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    udialogs::error(p_.window, "Error", "File " + path + " not found.");
    return false;
  }
  std::string why;
  std::optional<std::string> bytes = fileutil::readFile(ss(path), &why);
  if (!bytes) throw std::runtime_error("Unable to open file " + ss(path) + ": " + why);
  setEditorBytes(QByteArray::fromStdString(*bytes));
  ueditorsetup::clearChangeMarks(p_.editor);
  p_.editor->setModified(false);
  p_.editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
  importedFrom_.clear();
  p_.log->clear();
  *p_.sourcePath = path;
  setCaption("Velmora - " + path);
  p_.project->showSourceNames(path);
  uproject::TProject project = uproject::loadProject(ss(p_.project->EdFilePrj->text()), ss(path));
  p_.project->fieldsFromProject(project);
  loadCharset(ss(p_.project->EdFileCSet->text()));
  if (p_.screens)
    if (std::string problem = p_.screens->loadScreens(screensFile()); !problem.empty())
      p_.logWriter->WRITELOGLINE(1, problem);
  p_.xb->clear();
  p_.logWriter->resetCounts();
  p_.logWriter->WRITELOGLINE(-1, "File " + ss(path) + " loaded.");
  // Odd characters are told once; they stay in the text as they are.
  std::string odd = utextcheck::foreignCharsMessage(ss(path), utextcheck::findForeignChars(*bytes));
  if (!odd.empty()) p_.logWriter->WRITELOGLINE(1, odd);
  p_.status->showMessage(qs(odd));
  lastFolder_ = QFileInfo(path).absolutePath();
  rememberSavedState();
  if (onNamed) onNamed(path);
  if (afterLoad) afterLoad();
  return true;
}

void TSourceFiles::loadCharset(const std::string& cset) {
  // The characters of the text open before must not stay behind: a project
  // without a set of its own starts from the standard one.
  uTICharset::INITCSET();
  unreadCset_ = {};
  if (uTICharset::CsetResult loaded = uTICharset::LOADCSET(cset); !loaded) {
    p_.logWriter->WRITELOGLINE(2, "Charset File " + cset + " not loaded.");
    if (!loaded.error.empty()) {
      p_.logWriter->WRITELOGLINE(1, loaded.error);
      unreadCset_ = {cset, loaded.error, uTICharset::renderCset()};
    }
  }
  p_.chars->reloadFromCharset();
}

void TSourceFiles::rememberSavedState() {
  p_.chars->flushPendingEdits();
  saved_ = {p_.project->projectFromFields(), uTICharset::renderCset(), p_.xb->toPlainText()};
}

bool TSourceFiles::changedSinceSaved() const {
  p_.chars->flushPendingEdits();
  return p_.project->projectFromFields() != saved_.project || uTICharset::renderCset() != saved_.cset ||
         p_.xb->toPlainText() != saved_.xb;
}

void TSourceFiles::saveCharset(const std::string& cset) {
  // A file that could not be read is the user's until the user changes the
  // set: writing the part that was read would cut the rest away.
  if (!unreadCset_.path.empty() && unreadCset_.path == cset && fileutil::fileExists(cset)) {
    if (uTICharset::renderCset() == unreadCset_.asLoaded) {
      p_.logWriter->WRITELOGLINE(2, "Charset File " + cset + " was not loaded and stays as it is.");
      return;
    }
    throw std::runtime_error("The changed characters are not saved over " + cset +
                             ", which could not be loaded: " + unreadCset_.error +
                             " Mend or remove the file and open the project again, or name another charset "
                             "file in the project.");
  }
  // Only the standard characters: a set file that is not there yet stays
  // away, since loading without one gives the same characters.
  if (!fileutil::fileExists(cset) && strutil::trim(uTICharset::renderCset()).empty()) return;
  // A character set that cannot be written would lose the user's patterns
  // without a word: the save fails like any other.
  if (auto saved = uTICharset::SAVECSET(cset); !saved) throw std::runtime_error(saved.error);
  unreadCset_ = {};
}

void TSourceFiles::keepXbTextAwayFromImport() {
  if (importedFrom_.isEmpty()) return;
  std::string current = ss(p_.project->EdFileXBtxt->text());
  std::string kept = uproject::xbTextKeepingImport(current, ss(importedFrom_));
  if (kept == current) return;
  p_.project->EdFileXBtxt->setText(qs(kept));
  p_.logWriter->WRITELOGLINE(-1, "The XB text is written to " + kept + "; the imported file " +
                                     ss(importedFrom_) + " stays as it is.");
}

void TSourceFiles::writeSource(const QString& path) {
  writeOrThrow(path, withoutTrailingBlanks(view(editorBytes())));
  ueditorsetup::markLinesSaved(p_.editor);
  p_.editor->setModified(false);
}

void TSourceFiles::SAVEFILE() {
  QString& path = *p_.sourcePath;
  TProjectTab* project = p_.project;
  // Screens drawn for a blank text are something to save all the same.
  const bool blank = strutil::trim(view(editorBytes())).empty() && !(p_.screens && p_.screens->isModified());
  if (path.isEmpty()) {
    if (blank) return;  // nothing to save
    QString chosen =
        udialogs::fileDialog(p_.window, "Save new file", kSourceFilter, "sxb", true, suggestedNewName());
    if (!chosen.isEmpty()) {
      path = chosen;
      lastFolder_ = QFileInfo(chosen).absolutePath();
      setCaption("Velmora - " + chosen);
      project->showSourceNames(chosen);
      project->showDerivedNames(chosen);
      keepXbTextAwayFromImport();
      project->MaskEdit1->setText("100");
      project->MaskEdit2->setText("10");
      project->TrackBarVerbose->setValue(2);
    }
  }
  if (path.isEmpty()) {
    udialogs::warning(p_.window, "Warning", "Save file cancelled.");
    throw SaveCancelled{};
  }
  const bool onDisk = QFileInfo(path).isFile();
  // A blank text named on the command line is not written until it holds
  // something.
  if (!onDisk && blank && !p_.editor->isModified()) return;
  // An unedited source stays byte for byte as it was read.
  if (p_.editor->isModified() || !onDisk) writeSource(path);
  // A project from elsewhere may name its XB text and character sets
  // outside its folder: those are written only when the user allows it.
  const std::string xbTextFile = ss(project->EdFileXBtxt->text());
  const std::string csetFile = ss(project->EdFileCSet->text());
  const std::string xbTextOutput = p_.xb->toPlainText().isEmpty() ? std::string() : xbTextFile;
  std::vector<std::string> refused =
      uoutputpaths::outsideProject(ss(project->EdFilePrj->text()), {csetFile, xbTextOutput});
  if (!refused.empty() && allowOutsideOutputs && allowOutsideOutputs(refused)) refused.clear();
  for (const std::string& outside : refused)
    p_.logWriter->WRITELOGLINE(0, "Error: The project names an output outside its folder: " + outside);
  const auto mayWrite = [&refused](const std::string& file) {
    return std::find(refused.begin(), refused.end(), file) == refused.end();
  };
  // The XB tab stays empty after loading until a build fills it; an empty
  // tab must not wipe the XB text of the last build (or an XB file the
  // project names that the user wrote).
  if (const QString shown = p_.xb->toPlainText(); !shown.isEmpty() && mayWrite(xbTextFile)) {
    std::string xbText;
    for (const std::string& line : latin1Lines(shown)) xbText += line + "\n";
    writeOrThrow(project->EdFileXBtxt->text(), xbText);
  }
  if (project->cbExt->currentIndex() < 0) project->cbExt->setCurrentIndex(0);
  p_.chars->flushPendingEdits();
  if (mayWrite(csetFile)) saveCharset(csetFile);
  if (p_.screens) p_.screens->saveScreens(screensFile());
  project->fillEmptyScripts();
  uproject::saveProject(ss(project->EdFilePrj->text()), project->projectFromFields());
  rememberSavedState();
  updateCaption();
  if (onNamed) onNamed(path);
}

void TSourceFiles::saveAs() {
  QString& path = *p_.sourcePath;
  if (path.isEmpty()) {
    SAVEFILE();
    return;
  }
  QString chosen = udialogs::fileDialog(p_.window, "Save file as", kSourceFilter, "sxb", true, path);
  if (chosen.isEmpty()) return;
  TProjectTab* project = p_.project;
  // Names that were derived from the old name follow the new one; names the
  // user chose stay.
  uproject::DerivedNames before = uproject::defaultFileNames(ss(path));
  uproject::DerivedNames after = uproject::defaultFileNames(ss(chosen));
  const std::pair<QLineEdit*, std::pair<std::string, std::string>> fields[] = {
      {project->EdFileXBtxt, {before.XBtxt, after.XBtxt}},
      {project->EdFileXB, {before.XB, after.XB}},
      {project->EdFileXBM, {before.Merge, after.Merge}},
      {project->EdFileVXR, {before.VXRef, after.VXRef}},
      {project->EdFileCSet, {before.CharSet, after.CharSet}}};
  for (const auto& [field, names] : fields) {
    if (ss(field->text()) == names.first) field->setText(qs(names.second));
  }
  path = chosen;
  lastFolder_ = QFileInfo(chosen).absolutePath();
  setCaption("Velmora - " + chosen);
  project->showSourceNames(chosen);
  keepXbTextAwayFromImport();
  writeSource(chosen);
  SAVEFILE();
}

bool TSourceFiles::prepareToReplace() {
  if (!hasUnsavedEdits()) {
    // Settings changed on the Project or Char tab are kept as always; a
    // project that nobody changed is not written (nor created).
    if (changedSinceSaved()) SAVEFILE();
    return true;
  }
  QString name = p_.sourcePath->isEmpty() ? QString("the new text") : *p_.sourcePath;
  QMessageBox::StandardButton answer =
      udialogs::message(p_.window, QMessageBox::Question, "Confirmation", "Save the changes to " + name + "?",
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Save) SAVEFILE();
  return true;
}

void TSourceFiles::open() {
  QString path = udialogs::fileDialog(p_.window, "Open existing file", kOpenFilter, "sxb", false);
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
  // A file that is not there replaces nothing: only the error is shown.
  if (QFileInfo(path).isFile() && !prepareToReplace()) return;
  LOADFILE(path);
}

void TSourceFiles::openFromCommandLine(const QString& path) {
  QFileInfo info(path);
  if (info.isFile()) {
    LOADFILE(path);
    return;
  }
  if (info.exists()) {
    udialogs::error(p_.window, "Error", "File " + path + " is no regular file and cannot be opened.");
    return;
  }
  // A new text under the given name; nothing is written before it is saved.
  QString absolute = info.absoluteFilePath();
  *p_.sourcePath = absolute;
  setCaption("Velmora - " + absolute);
  p_.project->showSourceNames(absolute);
  p_.project->fieldsFromProject(uproject::loadProject(ss(p_.project->EdFilePrj->text()), ss(absolute)));
  p_.logWriter->WRITELOGLINE(-1,
                             "File " + ss(absolute) + " does not exist yet; it is created when you save.");
  rememberSavedState();
  p_.status->showMessage("New file " + absolute);
}

QString TSourceFiles::startFolder() const {
  if (!p_.sourcePath->isEmpty()) return QFileInfo(*p_.sourcePath).absolutePath();
  return lastFolder_;
}

QString TSourceFiles::suggestedNewName() const {
  // An imported text is named after the file it came from, beside it.
  if (!importedFrom_.isEmpty()) {
    const QFileInfo imported(importedFrom_);
    return imported.absoluteDir().filePath(imported.completeBaseName() + ".sxb");
  }
  const QString folder = startFolder().isEmpty() ? QDir::homePath() : startFolder();
  return QDir(folder).filePath("new.sxb");
}

void TSourceFiles::markImported(const QString& xbFile) {
  importedFrom_ = xbFile;
}

void TSourceFiles::startNewText() {
  p_.sourcePath->clear();
  importedFrom_.clear();
  p_.project->clearForNewText();
  p_.editor->clear();
  p_.editor->setEolMode(QsciScintilla::EolUnix);
  p_.editor->setModified(false);
  ueditorsetup::clearChangeMarks(p_.editor);
  setCaption("Velmora - New File");
  p_.xb->clear();
  p_.log->clear();
  p_.status->showMessage(QString());
  uTICharset::INITCSET();
  unreadCset_ = {};
  p_.chars->reloadFromCharset();
  if (p_.screens) p_.screens->resetScreens();
  p_.logWriter->resetCounts();
  rememberSavedState();
  if (afterNewText) afterNewText();
}
