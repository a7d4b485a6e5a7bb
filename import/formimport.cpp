/*
 * Loads an XB file through uimport into lines_, which feeds both the text pane and the SXB output,
 * and lets the user rename the generated labels before handing the text on. showText and
 * showLabels redraw the pane from lines_ and the table from uimport's label list. A rename goes
 * from the table through takeNewLabels into that list, then through uimport::applyNewLabels into
 * lines_, and both views are redrawn. exec runs the file choice first and opens the modal dialog
 * only when a file loaded. chooseFile and messageBox are std::function members that the
 * constructor points at real Qt dialogs, so tests can answer them instead.
 */
#include "import/formimport.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <stdexcept>

#include "common/strutil.h"
#include "import/uimport.h"

namespace {

// The editor keeps its text as Latin-1 bytes; the import works on the same.
QString qs(const std::string& s) {
  // Latin-1 maps each byte to one code point below 256 and back, so bytes read from the file pass
  // through the pane and the table without change.
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
std::string ss(const QString& s) {
  return s.toLatin1().toStdString();
}

// Object names let findChild and the tests locate each widget; returning the widget allows naming
// inside the assignment.
template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

TFormImport::TFormImport(QWidget* parent) : QDialog(parent) {
  setObjectName("FormImport");
  setWindowTitle("Import Extended BASIC as SXB");
  setModal(true);
  resize(900, 560);

  // An empty string stands for a cancelled choice, whether the dialog was dismissed or no file was
  // selected; FormShow treats it as cancel.
  chooseFile = [](QWidget* p, const QString& title) {
    QFileDialog dialog(p, title);
    dialog.setObjectName("OpenDialogImport");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("xb");
    dialog.setNameFilters(
        {"Extended BASIC (*.xb *.XB *.txt *.TXT)", "TI PROGRAM, long or MERGE files (*)", "All files (*)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  messageBox = [](QWidget* p, QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, p);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  };

  auto* layout = new QHBoxLayout(this);
  xbtext = named(new QPlainTextEdit(this), "xbtext");
  xbtext->setReadOnly(true);
  xbtext->setLineWrapMode(QPlainTextEdit::NoWrap);
  xbtext->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  xbtext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  xbtext->setFont(fixed);
  layout->addWidget(xbtext, 1);

  GroupBoxImport = named(new QGroupBox("Assign Labels", this), "GroupBoxImport");
  auto* side = new QVBoxLayout(GroupBoxImport);
  ValueListEditor1 = named(new QTableWidget(0, 2, GroupBoxImport), "ValueListEditor1");
  ValueListEditor1->setHorizontalHeaderLabels({"Current", "New Label"});
  ValueListEditor1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->verticalHeader()->setDefaultSectionSize(ValueListEditor1->fontMetrics().height() + 8);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed starts editing as soon as the user types; the "Current" column is locked by its
  // item flags in showLabels, not here.
  ValueListEditor1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  ValueListEditor1->setMinimumWidth(300);
  side->addWidget(ValueListEditor1, 1);

  BitBtnApply = named(new QPushButton("Apply Changes", GroupBoxImport), "BitBtnApply");
  BitBtnApply->setToolTip("Renames all labels where a new name is given");
  BitBtnApply->setDefault(true);
  side->addWidget(BitBtnApply);
  auto* closeRow = new QHBoxLayout();
  BitBtnOK = named(new QPushButton("&Ok", GroupBoxImport), "BitBtnOK");
  BitBtnCancel = named(new QPushButton("Cancel", GroupBoxImport), "BitBtnCancel");
  closeRow->addWidget(BitBtnOK);
  closeRow->addWidget(BitBtnCancel);
  side->addLayout(closeRow);
  layout->addWidget(GroupBoxImport);

  connect(BitBtnApply, &QPushButton::clicked, this, &TFormImport::BitBtnApplyClick);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormImport::BitBtnOKClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &TFormImport::reject);
  connect(ValueListEditor1, &QTableWidget::cellClicked, this, &TFormImport::ValueListEditor1SelectCell);
  // Moving through rows by keyboard also highlights the label, not only a mouse click.
  connect(ValueListEditor1, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { showLabelInText(row); });
}

bool TFormImport::FormShow() {
  // With no chooseFile set the path stays empty and nothing loads.
  const QString path = chooseFile ? chooseFile(this, "Select Extended BASIC File") : QString();
  if (path.isEmpty()) return false;
  return loadFile(path);
}

bool TFormImport::loadFile(const QString& path) {
  std::vector<std::string> lines;
  uimport::ListingFaults faults;
  try {
    // If loading throws, lines_ is never assigned, so the text and labels of any earlier load stay
    // as they were.
    lines = uimport::loadXbFile(path.toLocal8Bit().toStdString(), &faults);
  } catch (const std::exception& e) {
    if (messageBox)
      messageBox(this, QMessageBox::Critical, "Error", QString::fromLocal8Bit(e.what()), QMessageBox::Ok);
    return false;
  }
  lines_ = std::move(lines);
  showText();
  showLabels();
  tellListingFaults(faults);
  return true;
}

void TFormImport::tellListingFaults(const uimport::ListingFaults& faults) {
  // The import lists a TI program file before converting it; what was wrong
  // with the program is told here as well as in the log.
  std::vector<std::string> notes = faults.errors;
  notes.insert(notes.end(), faults.warnings.begin(), faults.warnings.end());
  if (notes.empty() || !messageBox) return;
  // A single box carries errors first, then warnings; any error makes the whole box Critical.
  const bool damaged = !faults.errors.empty();
  messageBox(this, damaged ? QMessageBox::Critical : QMessageBox::Warning, damaged ? "Error" : "Warning",
             QString::fromLocal8Bit(strutil::join(notes, "\n")), QMessageBox::Ok);
}

int TFormImport::exec() {
  // Every showing starts with the file choice; without a file no dialog opens.
  if (!FormShow()) {
    // setResult keeps result() equal to the returned code, because QDialog::exec never ran to set
    // it.
    setResult(kMrCancel);
    return kMrCancel;
  }
  return QDialog::exec();
}

std::optional<QString> TFormImport::execImport() {
  if (exec() != kMrOk) return std::nullopt;
  return sxbText();
}

QString TFormImport::sxbText() const {
  // Converts lines_ as it stands at call time, so names typed in the table but not yet applied are
  // not in it.
  return qs(uimport::joinLines(uimport::transferToSxb(lines_)));
}

void TFormImport::reject() {
  // done(kMrCancel) instead of QDialog's Rejected (0), so Cancel and Escape both make exec return
  // 2.
  done(kMrCancel);
}

void TFormImport::showText() {
  QString text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += '\n';
    text += qs(lines_[i]);
  }
  xbtext->setPlainText(text);
}

void TFormImport::showLabels() {
  // Without the blocker, setRowCount and setItem would fire currentCellChanged and move the
  // selection in the pane while the table is half rebuilt.
  const QSignalBlocker blocker(ValueListEditor1);
  const std::vector<uimport::TLabelRow>& rows = uimport::labelList();
  ValueListEditor1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    auto* key = new QTableWidgetItem(qs(rows[static_cast<size_t>(r)].Current));
    // The label's own name is changed only through "New Label".
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    ValueListEditor1->setItem(r, 0, key);
    ValueListEditor1->setItem(r, 1, new QTableWidgetItem(qs(rows[static_cast<size_t>(r)].NewLabel)));
  }
}

void TFormImport::takeNewLabels() {
  std::vector<uimport::TLabelRow>& rows = uimport::labelList();
  // The smaller count guards against the table and the label list differing in length.
  const int n = std::min(ValueListEditor1->rowCount(), static_cast<int>(rows.size()));
  for (int r = 0; r < n; ++r) {
    const QTableWidgetItem* item = ValueListEditor1->item(r, 1);
    rows[static_cast<size_t>(r)].NewLabel = item ? ss(item->text()) : std::string();
  }
}

void TFormImport::BitBtnApplyClick() {
  takeNewLabels();
  // The text is redrawn only when at least one label was renamed; the table is always rebuilt from
  // the list.
  if (uimport::applyNewLabels(lines_) > 0) showText();
  showLabels();
}

void TFormImport::BitBtnOKClick() {
  // Applying first means names typed without pressing Apply still reach the SXB text.
  BitBtnApplyClick();
  done(kMrOk);
}

void TFormImport::ValueListEditor1SelectCell(int row, int column) {
  // Choosing the "New Label" cell keeps the focus there so the name can be typed.
  if (showLabelInText(row) && column == 0) xbtext->setFocus();
}

bool TFormImport::showLabelInText(int row) {
  if (row < 0 || row >= ValueListEditor1->rowCount()) return false;
  const QTableWidgetItem* key = ValueListEditor1->item(row, 0);
  if (!key) return false;
  // The trailing colon matches the label's definition line, not the jumps that name it.
  const QString what = key->text() + ":";
  // findInText answers a 1-based position, 0 when absent. Example: in "\nLOOP:\n100 ..." "LOOP:"
  // is found at 2, so the selection spans characters 1 to 6. One Latin-1 byte is one QString
  // character, so the positions agree.
  const int32_t at = uimport::findInText(ss(xbtext->toPlainText()), ss(what), 1);
  if (at == 0) return false;
  QTextCursor cursor(xbtext->document());
  cursor.setPosition(at - 1);
  cursor.setPosition(at - 1 + static_cast<int>(what.size()), QTextCursor::KeepAnchor);
  xbtext->setTextCursor(cursor);
  xbtext->ensureCursorVisible();
  return true;
}
