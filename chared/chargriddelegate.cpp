// Cell painting and pattern editing of the character grid.
#include "chared/chargriddelegate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace {

// Rows with no group colour give an invalid `QColor`; `paint` takes that to mean that the
// selection colour or white applies.
QColor backgroundColour(uchargrid::TRowBackground background) {
  switch (background) {
    case uchargrid::TRowBackground::Current:
      return QColor::fromRgb(uchargrid::kRed);
    case uchargrid::TRowBackground::Group:
      return QColor::fromRgb(uchargrid::kYellow);
    case uchargrid::TRowBackground::GroupHead:
      return QApplication::palette("QMenu").color(QPalette::Window);
    default:
      return {};
  }
}

}  // namespace

TCharGridDelegate::TCharGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TCharGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  // Without a `cellPaint` hook, every cell is painted with the default `TCellPaint`.
  const uchargrid::TCellPaint cell = cellPaint ? cellPaint(index.row(), index.column()) : uchargrid::TCellPaint{};
  const bool selected = option.state & QStyle::State_Selected;
  QColor background = backgroundColour(cell.background);
  // The group colours win over the selection, which is the current row anyway.
  if (!background.isValid()) background = selected ? option.palette.color(QPalette::Highlight) : Qt::white;
  painter->save();
  painter->fillRect(option.rect, background);
  // Column 1 shows the character picture; the other columns show their text.
  if (index.column() == 1) {
    if (picture) {
      const QImage image = picture(index.row());
      // Whole multiples of 8 keep every pattern pixel the same size.
      const int side = std::max(8, (std::min(option.rect.width(), option.rect.height()) - 4) / 8 * 8);
      // The square is centred in the cell and then moved 1 pixel right and down.
      const QRect target(option.rect.center().x() - side / 2 + 1, option.rect.center().y() - side / 2 + 1, side,
                         side);
      painter->drawImage(target, image);
    }
  } else {
    QFont font = option.font;
    font.setBold(cell.bold);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(option.rect.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
  }
  // The light grey lines on the bottom and right edges stand in for the table grid, which the Char
  // tab switches off.
  painter->setPen(QColor(0xC0, 0xC0, 0xC0));
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
  painter->restore();
}

QWidget* TCharGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  // The opening hook runs before the editor exists, and the closing hook runs only after the
  // editor has been destroyed.
  if (editorOpened) editorOpened();
  return QStyledItemDelegate::createEditor(parent, option, index);
}

void TCharGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  QStyledItemDelegate::destroyEditor(editor, index);
  if (editorClosed) editorClosed();
}

void TCharGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  // Editors other than line edits, or a delegate without a `validate` hook, fall back to Qt's
  // default commit.
  if (!line || !validate) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  // The model stores what `validate` returns for the row, which may differ from the typed text.
  model->setData(index, validate(index.row(), line->text()), Qt::EditRole);
}
