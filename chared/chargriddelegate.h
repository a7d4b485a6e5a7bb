// Paints and edits the cells of the character grid `ctab`: the row colours
// that show the current group, the character pictures, and the pattern
// editor whose opening, closing and typed text the Char tab handles.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

#include "chared/uchargrid.h"

class TCharGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TCharGridDelegate(QObject* parent = nullptr);

  std::function<uchargrid::TCellPaint(int row, int column)> cellPaint;
  // The 8 x 8 picture of the character in `row`.
  std::function<QImage(int row)> picture;
  std::function<void()> editorOpened;
  std::function<void()> editorClosed;
  // The text that is stored for what was typed into `row`.
  std::function<QString(int row, const QString& typed)> validate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
