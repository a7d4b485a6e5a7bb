// The main window's Variables tab, the commands of the Edit menu and the
// completion pop-up of the source editor.
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <cctype>
#include <stdexcept>

#include "shell/editing/uautocomplete.h"
#include "shell/editing/ubeautifier.h"
#include "shell/editing/ueditlines.h"
#include "shell/editing/ufind.h"
#include "common/fileutil.h"
#include "common/strutil.h"
#include "shell/ubuild.h"
#include "shell/window/udialogs.h"
#include "shell/window/ucompletioncontext.h"
#include "shell/window/ufinddialog.h"
#include "shell/window/uforms.h"
#include "shell/window/umain.h"
#include "shell/window/ulogview.h"
#include "shell/window/uprojecttab.h"
#include "shell/window/ustatuspanels.h"

namespace {

// Indices of the tabs in PageControl1 that the find and replace commands act on; any other tab
// index falls through their branches and does nothing.
constexpr int kTabSxb = 0;
constexpr int kTabXb = 1;
constexpr int kTabLog = 2;
constexpr int kTabVariables = 4;
// Column of the grid that holds the short name; it is the only column that addGridRow leaves
// editable.
constexpr int kShortColumn = 2;

// Latin-1 maps each byte to one character and back, so byte counts and character counts agree and
// text read from a file comes back byte for byte.
QString qs(const std::string& s) {
  return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}
std::string ss(const QString& s) {
  QByteArray bytes = s.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The short-name column hands every finished edit to the window's check,
// which decides what the cell keeps.
class VarGridDelegate : public QStyledItemDelegate {
 public:
  VarGridDelegate(TForm1* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

  // Edits of other columns, or editors that are not line edits, are stored unchanged by the base
  // class; only the short-name cell goes through SGvarValidateEntry.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit || index.column() != kShortColumn) {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    QString oldValue = index.data().toString();
    QString newValue = edit->text();
    bool committed = false;
    form_->guarded([&] {
      // The model row is 0-based, while SGvarValidateEntry counts data rows from 1, so model row 0
      // is passed as 1.
      form_->SGvarValidateEntry(index.row() + 1, oldValue, newValue);
      committed = true;
    });
    // When the check throws, guarded reports the exception and `committed` stays false, so the
    // cell keeps its old text.
    if (committed) model->setData(index, newValue);
  }

 private:
  TForm1* form_;
};

// The word being completed is a run of the characters of XB names: blanks,
// "()[]." and every other separator or operator end it.
bool endsCompletionWord(char c) {
  // The `u >= 128` test makes every byte above 127 end a word, whatever std::isalnum returns for
  // such bytes in the current locale.
  const unsigned char u = static_cast<unsigned char>(c);
  return !(std::isalnum(u) || c == '_' || c == '$' || c == '@') || u >= 128;
}

// Strips any mix of trailing CR and LF, so CRLF, LF and CR line ends all give the same line.
QByteArray withoutLineEnd(QByteArray line) {
  while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r'))) line.chop(1);
  return line;
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up

void TForm1::setUpVarGrid() {
  SGvar->setColumnCount(4);
  SGvar->setHorizontalHeaderLabels({"", "Variable", "Shortname", "Cross-Reference Line Numbers"});
  SGvar->verticalHeader()->hide();
  SGvar->setSelectionMode(QAbstractItemView::ContiguousSelection);
  SGvar->setSelectionBehavior(QAbstractItemView::SelectItems);
  SGvar->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  SGvar->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  SGvar->horizontalHeader()->setSectionsClickable(true);
  // The delegate is parented to the grid, so it is deleted with the grid.
  auto* delegate = new VarGridDelegate(this, SGvar);
  SGvar->setItemDelegate(delegate);
  // After an edit confirmed with Enter the cursor moves down.
  connect(delegate, &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // The delegate signals SubmitModelCache when the editor is closed with Enter; other
            // ways of leaving the cell keep the current row. On the last row the cursor stays
            // where it is.
            if (hint != QAbstractItemDelegate::SubmitModelCache) return;
            int row = SGvar->currentRow();
            if (row + 1 < SGvar->rowCount()) SGvar->setCurrentCell(row + 1, SGvar->currentColumn());
          });
  // A click on a title sorts by that column; a second click reverses the order.
  connect(SGvar->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // sortColumn_ starts at -1, so the first click on any title sorts ascending. Clicking column 1
    // three times gives ascending, descending, ascending; switching to another column starts
    // ascending again.
    sortOrder_ = (column == sortColumn_ && sortOrder_ == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder;
    sortColumn_ = column;
    SGvar->sortItems(column, sortOrder_);
    SGvar->horizontalHeader()->setSortIndicator(column, sortOrder_);
  });
  // The grid's events pass through TForm1::eventFilter before the grid handles them.
  SGvar->installEventFilter(this);
  connect(BnPreScan, &QPushButton::clicked, this, [this] { guarded([this] { BnPreScanClick(); }); });
  // Tooltip text shown as is on the PreScan button.
  BnPreScan->setToolTip("Copies the list of variables to the clipboard for PreScan !@P- to the Clipboard");
  VarGridResize();
}

void TForm1::setUpEditing() {
  FindDialog1 = new TFindDialog(false, this);
  // One dialog class serves both commands; the flag selects the replace form. Find and Replace
  // from the replace dialog both run ReplaceDialog1Replace, which tells them apart by the dialog's
  // options.
  ReplaceDialog1 = new TFindDialog(true, this);
  connect(FindDialog1, &TFindDialog::find, this, [this] { guarded([this] { FindDialog1Find(); }); });
  // Closing the find dialog clears the grid selection that a search of the Variables tab left
  // behind.
  connect(FindDialog1, &QDialog::finished, this, [this] { FindDialog1Close(); });
  connect(ReplaceDialog1, &TFindDialog::find, this, [this] { guarded([this] { ReplaceDialog1Replace(); }); });
  connect(ReplaceDialog1, &TFindDialog::replace, this,
          [this] { guarded([this] { ReplaceDialog1Replace(); }); });

  // A found text stays visible while the find dialog has the focus.
  for (QPlainTextEdit* view : {xb, static_cast<QPlainTextEdit*>(Log)}) {
    QPalette p = view->palette();
    // Copying the active highlight colours into the inactive group keeps a found text looking
    // selected while the focus is in the dialog.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(p);
  }

  // Highlight marks.
  SynEdit1->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kHighlightIndicator,
                          QsciScintilla::INDIC_ROUNDBOX);
  // Indicator kHighlightIndicator is drawn as a translucent orange box under the text, so the
  // marked word stays readable.
  SynEdit1->SendScintilla(QsciScintilla::SCI_INDICSETFORE, kHighlightIndicator, QColor(0xff, 0xc0, 0x00));
  SynEdit1->SendScintilla(QsciScintilla::SCI_INDICSETALPHA, kHighlightIndicator, 120L);
  SynEdit1->SendScintilla(QsciScintilla::SCI_INDICSETUNDER, kHighlightIndicator, 1L);
  // Edits can add or move occurrences, so after every change highlightWord clears all marks and
  // searches the whole text again.
  connect(SynEdit1, &QsciScintilla::textChanged, this, [this] {
    if (!highlighted_.isEmpty()) highlightWord(highlighted_);
  });

  // The completion pop-up: opened with Ctrl+Space (handled by the window),
  // 8 lines, letter case ignored, entries separated by line breaks so that
  // entries may hold blanks.
  if (QsciCommand* command = SynEdit1->standardCommands()->boundTo(Qt::CTRL | Qt::Key_Space))
    command->setKey(0);
  // Taking the key from Scintilla's own command lets the keystroke reach the window's event
  // filter, which opens the completion list.
  SynEdit1->installEventFilter(this);
  SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
  // Moving the type separator to byte 1 keeps Scintilla from cutting an entry at a question mark,
  // its default type separator.
  SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned long>('\x01'));
  SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, 1L);
  SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCSETORDER,
                          static_cast<unsigned long>(QsciScintilla::SC_ORDER_PERFORMSORT));
  SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCSETMAXHEIGHT, 8L);
  SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCSETDROPRESTOFWORD, 0L);
  // A maximum width of 0 lets the list grow to fit its widest entry.
  SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCSETMAXWIDTH, 0L);
  connect(SynEdit1, qOverload<const char*, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
          [this](const char* selection, int) {
            // The window inserts the entry itself, by its own rule.
            QString entry = QString::fromLatin1(selection);
            // The entry is copied into a QString before the list is cancelled, and cancelling
            // stops Scintilla from inserting the selection itself.
            SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
            guarded([&] { SynCompletion1CodeCompletion(entry); });
          });
  // While the list is open it narrows with every character typed.
  connect(SynEdit1, &QsciScintillaBase::SCN_CHARADDED, this, [this](int) {
    // Passing false keeps a single remaining match in the list rather than inserting it while the
    // user types.
    if (SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE)) guarded([this] { showCompletion(false); });
  });
  // Until the first rebuild the list holds the form's own entries.
  completion_.clear();
  // UPDATEAUTOCOMPLETE later replaces this whole list with entries built from the grid and the
  // project settings.
  for (const std::string& entry : uautocomplete::designTimeEntries()) completion_ << qs(entry);
}

void TForm1::VarGridResize() {
  SGvar->setColumnWidth(0, 40);
  SGvar->setColumnWidth(1, 240);
  SGvar->setColumnWidth(2, 130);
  // The first three columns have fixed widths; the line-number column is sized to its longest
  // content.
  SGvar->resizeColumnToContents(3);
}

// ---------------------------------------------------------------------------
// Variables tab

std::vector<uvartab::VarRow> TForm1::gridRows() const {
  std::vector<uvartab::VarRow> rows;
  // A cell without an item gives an empty string, so every row has four fields even when the grid
  // was filled only partly.
  auto cell = [this](int r, int c) {
    QTableWidgetItem* item = SGvar->item(r, c);
    return item ? ss(item->text()) : std::string();
  };
  for (int r = 0; r < SGvar->rowCount(); ++r)
    rows.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3)});
  return rows;
}

void TForm1::addGridRow(const uvartab::VarRow& row) {
  int r = SGvar->rowCount();
  SGvar->insertRow(r);
  const std::string* values[] = {&row.number, &row.name, &row.shortName, &row.lines};
  for (int c = 0; c < 4; ++c) {
    auto* item = new QTableWidgetItem(qs(*values[c]));
    // Only the short name can be edited; the number, name and line columns are read-only.
    if (c != kShortColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // The number column takes the button colour, so it looks like a row header.
    if (c == 0) item->setBackground(palette().color(QPalette::Button));
    SGvar->setItem(r, c, item);
  }
}

void TForm1::TabSheet6Show() {
  loadVarTable(true);
}

void TForm1::loadVarTable(bool boxForMissing) {
  // Once the file is loaded the grid is not reread, so the user's edits are kept across tab
  // switches.
  if (VXRLOADED) return;
  std::string name = strutil::trim(ss(ProjectTab->EdFileVXR->text()));
  // An empty VXR field returns before the double-use check and the completion update run.
  if (name.empty()) return;
  if (fileutil::fileExists(name)) {
    QFile file(qs(name));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Unable to open file " + name);
    QByteArray bytes = file.readAll();
    // The grid is emptied only after the file has opened, so a failed open throws and leaves the
    // old rows in place.
    SGvar->setRowCount(0);
    std::vector<std::string> lines =
        strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    size_t i = 0;
    // `++i` gives the parser 1-based line numbers: the first line is 1.
    for (const std::string& line : lines) addGridRow(uvartab::parseVxrLine(line, ++i));
    VarGridResize();
    VXRLOADED = true;
  } else if (boxForMissing) {
    udialogs::warning(this, "Warning", "File " + qs(name) + " not found.");
  } else {
    // A project that was never built has no cross-reference file yet.
    WRITELOGLINE(2, "Variable cross-reference " + name + " not found; the next build writes it.");
  }
  // The double-use check and the completion update also run when the file is missing, on whatever
  // rows the grid holds; each message gets its own box.
  for (const std::string& message : uvartab::doubleUseMessages(gridRows())) {
    udialogs::error(this, "Error", qs(message));
  }
  UPDATEAUTOCOMPLETE();
}

void TForm1::TabSheet6Hide() {
  // Only a grid that holds the file's content (with the user's edits) is
  // written back; a stale grid would overwrite a newer file.
  if (!VXRLOADED) return;
  std::string name = strutil::trim(ss(ProjectTab->EdFileVXR->text()));
  // A file that no longer exists is not created again here.
  if (name.empty() || !fileutil::fileExists(name)) return;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
  // midway leaves the old file unchanged.
  QSaveFile file(qs(name));
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("Unable to create file " + name);
  for (const uvartab::VarRow& row : gridRows()) {
    // Every row ends with LF, including the last, whatever line ends the file had when it was
    // read.
    std::string line = uvartab::vxrLine(row) + "\n";
    file.write(line.data(), static_cast<qint64>(line.size()));
  }
  if (!file.commit()) throw std::runtime_error("Unable to write file " + name);
}

void TForm1::SGvarValidateEntry(int row, const QString& oldValue, QString& newValue) {
  // A modal error box takes the focus from the cell's editor, which makes the delegate commit a
  // second time; that nested call keeps the old value and shows no second box.
  if (validating_) {  // the error box took the focus from the cell's editor
    newValue = oldValue;
    return;
  }
  validating_ = true;
  // The destructor clears the flag on every exit from this method, including when checkShortName
  // or the error box throws.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{validating_};
  uvartab::ShortNameCheck check =
      uvartab::checkShortName(gridRows(), static_cast<size_t>(row - 1), ss(newValue));
  if (!check.error.empty()) udialogs::error(this, "Error", qs(check.error));
  // When the check returns no value the cell keeps its old text; with a value that value is
  // stored, so the check may also rewrite what was typed.
  newValue = check.value ? qs(*check.value) : oldValue;
}

void TForm1::BnPreScanClick() {
  // The text is built from the grid's current rows, so unsaved edits of short names are included.
  QString text = qs(uvartab::preScanText(gridRows()));
  udialogs::setClipboardText(text);
  udialogs::showMessage(this, "Copied to Clipboard:", text);
}

// ---------------------------------------------------------------------------
// Find and replace

void TForm1::MnFindClick() {
  ufind::startFind();
  FindDialog1->show();
  FindDialog1->raise();
  FindDialog1->activateWindow();
}

void TForm1::FindDialog1Find() {
  const int tab = PageControl1->currentIndex();
  const std::string search = ss(FindDialog1->findText());
  const bool matchCase = FindDialog1->cbMatchCase->isChecked();
  // A search that reaches the end goes on from the top once, and says so;
  // one that finds nothing says that too.
  auto findWrapping = [&](const std::string& text) {
    // FINDPOS of 1 or less means this search already began at the top, so a miss is not retried.
    const bool fromTop = FINDPOS <= 1;
    ufind::TextMatch m = ufind::findInText(text, search, matchCase);
    // The repeated call runs only after a miss, with a non-empty search text, when the search did
    // not begin at the top; the status then says it wrapped only if this retry finds the text.
    if (!m.found && !fromTop && !search.empty()) {
      m = ufind::findInText(text, search, matchCase);
      if (m.found) Status->showMessage("Search wrapped to the top.");
    } else {
      Status->showMessage(QString());
    }
    if (!m.found && !search.empty()) Status->showMessage("\"" + qs(search) + "\" not found.");
    return m;
  };
  if (tab == kTabSxb) {
    ufind::TextMatch m = findWrapping(ss(SynEdit1->text()));
    if (!m.found) return;
    // Match positions are 1-based: a match with start 5 and length 3 selects the 0-based range 4
    // to 7.
    long start = static_cast<long>(m.start - 1);
    SynEdit1->SendScintilla(QsciScintilla::SCI_SETSEL, start, start + static_cast<long>(m.length));
  } else if (tab == kTabXb || tab == kTabLog) {
    QPlainTextEdit* view = tab == kTabXb ? xb : static_cast<QPlainTextEdit*>(Log);
    ufind::TextMatch m = findWrapping(ss(view->toPlainText()));
    if (!m.found) return;
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(static_cast<int>(m.start - 1));
    cursor.setPosition(static_cast<int>(m.start - 1 + m.length), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
  } else if (tab == kTabVariables) {
    std::vector<ufind::GridRow> rows;
    ufind::GridRow titles;
    for (int c = 0; c < 4; ++c) {
      QTableWidgetItem* header = SGvar->horizontalHeaderItem(c);
      titles[static_cast<size_t>(c)] = header ? ss(header->text()) : std::string();
    }
    // Row 0 of the searched table holds the column titles, so the grid's row r is table row r + 1.
    rows.push_back(titles);
    for (const uvartab::VarRow& r : gridRows()) rows.push_back({r.number, r.name, r.shortName, r.lines});
    ufind::CellMatch m = ufind::findInGrid(rows, search);
    // A title cannot become the current cell; the next search goes on after it.
    if (m.found && m.row > 0) SGvar->setCurrentCell(static_cast<int>(m.row) - 1, static_cast<int>(m.col));
  }
}

void TForm1::MnFindPrevClick() {
  // Backwards from the selection in the source, wrapping to the end once.
  const QString search = FindDialog1->findText();
  if (search.isEmpty() || PageControl1->currentIndex() != kTabSxb) return;
  const Qt::CaseSensitivity cs =
      FindDialog1->cbMatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const QString text = SynEdit1->text();
  const long selStart = SynEdit1->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
  // The match must start before the selection: with the selection at position 10 the search begins
  // at index 9 and goes backward. A selection starting at 0 goes straight to the wrap from the
  // end.
  qsizetype at = selStart > 0 ? text.lastIndexOf(search, static_cast<qsizetype>(selStart) - 1, cs) : -1;
  Status->showMessage(QString());
  if (at < 0) {
    // Searching from -1 starts at the last character, so the wrap covers the whole text.
    at = text.lastIndexOf(search, -1, cs);
    Status->showMessage(at < 0 ? "\"" + search + "\" not found." : QString("Search wrapped to the end."));
    if (at < 0) return;
  }
  SynEdit1->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<long>(at),
                          static_cast<long>(at + search.size()));
  // `at` is 0-based, so its 1-based position is at + 1; FINDPOS becomes one past that. A match at
  // 4 gives FINDPOS 6.
  FINDPOS = static_cast<int32_t>(at) + 2;
}

void TForm1::FindDialog1Close() {
  SGvar->clearSelection();
}

void TForm1::MnReplaceClick() {
  // The options are set anew each time the dialog is shown.
  ReplaceDialog1->gbDirection->setEnabled(false);
  ReplaceDialog1->cbPrompt->hide();
  ReplaceDialog1->cbWholeWord->setEnabled(PageControl1->currentIndex() != kTabXb);
  ReplaceDialog1->show();
  ReplaceDialog1->raise();
  ReplaceDialog1->activateWindow();
}

void TForm1::ReplaceDialog1Replace() {
  const int tab = PageControl1->currentIndex();
  const TFindOptions o = ReplaceDialog1->options();
  const QString search = ReplaceDialog1->findText();
  const QString replacement = ReplaceDialog1->replaceText();
  if (tab == kTabSxb) {
    // The confirmation is asked before the empty-search check, so an empty search text still shows
    // the question when replaceAllQuestion returns one.
    if (auto question = ueditlines::replaceAllQuestion(ss(search), ss(replacement), o.replaceAll)) {
      if (udialogs::message(this, QMessageBox::Question, ueditlines::kConfirmTitle, qs(*question),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    }
    if (search.isEmpty()) return;
    const QByteArray find = search.toLatin1();
    const QByteArray with = replacement.toLatin1();
    unsigned long flags = 0;
    if (o.matchCase) flags |= QsciScintilla::SCFIND_MATCHCASE;
    if (o.wholeWord) flags |= QsciScintilla::SCFIND_WHOLEWORD;
    SynEdit1->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS, flags);
    // The length is read anew for each search because each replacement can change it.
    auto length = [this] { return SynEdit1->SendScintilla(QsciScintilla::SCI_GETLENGTH); };
    auto searchFrom = [&](long from) {
      // The target runs from `from` to the end of the text; SEARCHINTARGET returns the match
      // start, or -1, and moves the target onto the match.
      SynEdit1->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), length());
      return SynEdit1->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                                     static_cast<unsigned long>(find.size()), find.constData());
    };
    const long caret = SynEdit1->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    // "Find" continues from the caret; a replace covers the whole text when
    // the scope is the entire text.
    long from = (o.findNext || !o.entireScope) ? caret : 0;
    // Find Next starts at the selection end, so the match already selected is skipped. Without it,
    // a replace in the selected scope starts at the caret and a replace in the entire scope starts
    // at 0.
    if (o.findNext) from = SynEdit1->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    if (!o.replace) {
      long at = searchFrom(from);
      // The retry from 0 runs only when the search did not already start at the top.
      if (at < 0 && from > 0) {
        at = searchFrom(0);
        Status->showMessage(at >= 0 ? QString("Search wrapped to the top.") : QString());
      } else {
        Status->showMessage(QString());
      }
      if (at >= 0)
        SynEdit1->SendScintilla(QsciScintilla::SCI_SETSEL, at,
                                SynEdit1->SendScintilla(QsciScintilla::SCI_GETTARGETEND));
      else
        Status->showMessage("\"" + search + "\" not found.");
      return;
    }
    SynEdit1->beginUndoAction();
    long end = -1;
    // Each search starts at the end of the text just inserted, so a replacement that contains the
    // search text is not matched again: replacing A by AA in AXA gives AAXAA.
    for (long at = searchFrom(from); at >= 0; at = searchFrom(end)) {
      SynEdit1->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(with.size()),
                              with.constData());
      end = SynEdit1->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
      // A single replace stops after the first match; all replacements of a run are undone as one
      // step.
      if (!o.replaceAll) break;
    }
    SynEdit1->endUndoAction();
    // `end` stays -1 when nothing matched; otherwise the caret goes after the last replacement.
    if (end >= 0) SynEdit1->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(end));
    Status->showMessage(end >= 0 ? QString() : "\"" + search + "\" not found.");
  } else if (tab == kTabXb) {
    QString text = xb->toPlainText();
    QByteArray bytes = text.toLatin1();
    std::vector<std::string> lines =
        strutil::splitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // A count of zero leaves the XB text as it is.
    if (ueditlines::replaceInXbLines(lines, ss(search), ss(replacement), o.replaceAll, o.matchCase) == 0)
      return;
    std::string joined = strutil::join(lines, "\n");
    // Restores a final line break when the original text had one.
    if (text.endsWith('\n')) joined += "\n";
    xb->setPlainText(qs(joined));
  }
}

// ---------------------------------------------------------------------------
// Line commands

std::vector<std::string> TForm1::allEditorLines() const {
  std::vector<std::string> lines;
  // The count includes the last line even when it is empty, so the result has one entry per editor
  // line.
  const int count = SynEdit1->lines();
  for (int i = 0; i < count; ++i)
    lines.push_back(ss(QString::fromLatin1(withoutLineEnd(SynEdit1->text(i).toLatin1()))));
  return lines;
}

void TForm1::replaceEditorLines(const std::vector<std::string>& before,
                                const std::vector<std::string>& after) {
  SynEdit1->beginUndoAction();
  // Lines are compared by index; when the lists differ in length, lines past the shorter one are
  // left alone.
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    const unsigned long line = static_cast<unsigned long>(i);
    long start = SynEdit1->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    // The target ends at the line end position, which excludes the line break, so only the text of
    // the line changes and the line count stays the same.
    long end = SynEdit1->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    SynEdit1->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    SynEdit1->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(after[i].size()),
                            after[i].data());
  }
  SynEdit1->endUndoAction();
}

void TForm1::MnRepIdentClick() {
  std::vector<std::string> names;
  // The dialog offers the grid's variable names, in the grid's current order.
  for (const uvartab::VarRow& row : gridRows()) names.push_back(row.name);
  TFormRepIdent* dialog = formRepIdent();
  dialog->setNames(names);
  if (udialogs::execForm(dialog) != QDialog::Accepted) return;
  std::vector<std::string> before = allEditorLines();
  std::vector<std::string> after = before;
  TLOGPROC log = log_.proc();
  // The replacement works on a copy; replaceEditorLines then writes back only the lines it
  // changed, and messages go to the log.
  ueditlines::replaceIdentifier(after, ss(dialog->cbRepFrom->currentText()), ss(dialog->EdRepTo->text()), &log);
  replaceEditorLines(before, after);
}

void TForm1::MnHighlightClick() {
  TFormHighlight* dialog = formHighlight();
  if (udialogs::execForm(dialog) == QDialog::Accepted) {
    highlightWord(dialog->EdHighlight->text());
  } else {
    // Cancelling the dialog removes every highlight mark.
    highlightWord(QString());
  }
}

void TForm1::highlightWord(const QString& word) {
  highlighted_ = word;
  const long length = SynEdit1->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  SynEdit1->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kHighlightIndicator);
  // Old marks are cleared over the whole text first, so a new word does not leave the previous
  // word's marks behind.
  SynEdit1->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0UL, length);
  if (word.isEmpty()) return;
  const QByteArray find = word.toLatin1();
  // Search flags are shared with the replace command; both set them before each use, and 0 here
  // means no match-case.
  SynEdit1->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS, 0UL);  // letter case ignored
  long from = 0;
  while (from < length) {
    SynEdit1->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), length);
    long at = SynEdit1->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                                      static_cast<unsigned long>(find.size()), find.constData());
    if (at < 0) break;
    long end = SynEdit1->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
    SynEdit1->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(at), end - at);
    // The start moves at least one position, so an empty match cannot loop forever.
    from = end > at ? end : at + 1;
  }
}

void TForm1::MnBeautyClick() {
  if (udialogs::message(this, QMessageBox::Question, ubeautifier::kConfirmTitle, ubeautifier::kConfirmText,
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // The beautifier works on a copy, and only the lines it changed are written back, as one undo
  // step.
  std::vector<std::string> before = allEditorLines();
  std::vector<std::string> after = before;
  TLOGPROC log = log_.proc();
  ubeautifier::beautifyLines(after, &log);
  replaceEditorLines(before, after);
}

void TForm1::MnCommentClick() {
  int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
  SynEdit1->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
  // QScintilla reports -1 when nothing is selected; then only the caret's line is toggled.
  if (lineFrom < 0) {
    int index = 0;
    SynEdit1->getCursorPosition(&lineFrom, &index);
    lineTo = lineFrom;
  }
  std::vector<std::string> before = allEditorLines();
  std::vector<std::string> after = before;
  ueditlines::toggleComment(after, static_cast<size_t>(lineFrom), static_cast<size_t>(lineTo));
  replaceEditorLines(before, after);
}

void TForm1::MnSpecialClick() {
  // Only the stored bytes and the log are passed; nothing is written back to the editor here.
  ueditlines::specialFunction(editorLines(), log_.proc());
}

// ---------------------------------------------------------------------------
// Completion

void TForm1::UPDATEAUTOCOMPLETE() {
  uautocomplete::AutoCompleteSources sources;
  for (const uvartab::VarRow& row : gridRows()) sources.variableNames.push_back(row.name);
  sources.userLibrary = ss(ProjectTab->EdFileLib->text());
  // The package file is derived from the program folder and the extension chosen on the Project
  // tab.
  sources.package = ubuild::packageFile(ss(programDir_), ss(ProjectTab->cbExt->currentText()));
  sources.standardLibrary = ProjectTab->cbStandardLib->isChecked();
  sources.sourceFile = ss(ProjectTab->EdFileSXB->text());
  QStringList entries;
  for (const std::string& entry : uautocomplete::UPDATEAUTOCOMPLETE(sources)) entries << qs(entry);
  // The whole list is replaced, including the entries set when the editor was set up.
  completion_ = entries;
}

int TForm1::completionWordStart(const QByteArray& line, int caret) const {
  // The caret is limited to the line length. For "CALL MY_SUB" with the caret at 11, the walk
  // stops at 5, after the blank.
  int start = std::min(caret, static_cast<int>(line.size()));
  while (start > 0 && !endsCompletionWord(line[start - 1])) --start;
  return start;
}

void TForm1::SynCompletion1Execute() {
  showCompletion(true);
}

void TForm1::showCompletion(bool takeSingle) {
  int lineNr = 0, index = 0;
  SynEdit1->getCursorPosition(&lineNr, &index);
  QByteArray line = withoutLineEnd(SynEdit1->text(lineNr).toLatin1());
  int start = completionWordStart(line, index);
  // The word is the text from the word start to the caret; it is empty when the caret follows a
  // separator.
  QString word = QString::fromLatin1(line.mid(start, index - start));
  // The list, with the SUBs and labels of the text as it is now, narrowed
  // to what fits the place: subprograms after CALL, labels after a jump.
  uautocomplete::CompletionList all;
  for (const QString& entry : completion_) all.add(ss(entry));
  // From the text as it is now: its SUBs and labels, not its CALLs (which
  // may be unfinished words like the one being typed), and not the line
  // being typed.
  std::vector<std::string> lines = editorLines(), definitions;
  for (size_t i = 0; i < lines.size(); ++i) {
    // CALL lines and the line being typed are left out, so a half-typed name is not offered as a
    // definition.
    if (static_cast<int>(i) != lineNr && !strutil::startsWithNoCase(strutil::trim(lines[i]), "CALL "))
      definitions.push_back(lines[i]);
  }
  uautocomplete::readLibLines(definitions, all);
  const auto place = ucompletioncontext::placeOf(
      std::string_view(line.constData(), static_cast<size_t>(line.size())), static_cast<size_t>(start));
  completionShown_.clear();
  for (const std::string& entry : ucompletioncontext::entriesFor(all.entries(), place, ss(word)))
    completionShown_ << qs(entry);
  if (completionShown_.isEmpty()) {
    // An empty result also closes a list that is already open, so typing past every match hides
    // it.
    SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    return;
  }
  // A single matching entry is taken at once.
  if (takeSingle && !word.isEmpty() && completionShown_.size() == 1) {
    SynCompletion1CodeCompletion(completionShown_.first());
    return;
  }
  QByteArray list = completionShown_.join('\n').toLatin1();
  // The first argument tells Scintilla how many characters before the caret belong to the word, so
  // it selects the matching entry in the list.
  SynEdit1->SendScintilla(QsciScintilla::SCI_AUTOCSHOW, static_cast<unsigned long>(index - start),
                          list.constData());
}

void TForm1::SynCompletion1CodeCompletion(const QString& entry) {
  int lineNr = 0, index = 0;
  SynEdit1->getCursorPosition(&lineNr, &index);
  QByteArray line = withoutLineEnd(SynEdit1->text(lineNr).toLatin1());
  int start = completionWordStart(line, index);
  // This call takes a 1-based word start, hence `start + 1`.
  std::string text = uautocomplete::SynCompletion1CodeCompletion(
      ss(entry), std::string_view(line.constData(), static_cast<size_t>(line.size())),
      static_cast<size_t>(start) + 1);
  long lineStart =
      SynEdit1->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineNr));
  // Only the typed part is replaced: for "CALL MY" with the caret at 7 and the start at 5, the
  // bytes 5 to 7 of the line become the text, and the caret goes after it.
  SynEdit1->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, static_cast<unsigned long>(lineStart + start),
                          lineStart + index);
  SynEdit1->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()),
                          text.data());
  SynEdit1->SendScintilla(QsciScintilla::SCI_GOTOPOS,
                          static_cast<unsigned long>(lineStart + start + static_cast<long>(text.size())));
}
