/*
 * Adjusts the standard item painting and measuring for indented rows of one fixed height. paint()
 * and sizeHint() read the same indent role, so the width a row asks for includes the shift it is
 * drawn with.
 */
#include "toolkit/widgets/browser_item_delegate.h"

#include <QPainter>

namespace toolkit {

BrowserItemDelegate::BrowserItemDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

void BrowserItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QStyleOptionViewItem indented(option);
  // Only the left edge moves, so the row loses width: level 3 starts 24 pixels further right and
  // ends where it did. An item without the role counts as level 0.
  indented.rect.setLeft(option.rect.left() + index.data(kIndentLevelRole).toInt() * kIndentStep);
  QStyledItemDelegate::paint(painter, indented, index);
  // The view marks its current row with this state only while it has the focus.
  if (option.state & QStyle::State_HasFocus) {
    drawFocusMark(*painter, indented.rect, option.palette, option.state & QStyle::State_Selected);
  }
}

QSize BrowserItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.rwidth() += index.data(kIndentLevelRole).toInt() * kIndentStep;
  size.setHeight(rowHeight_);
  // A list view stretches a narrower row to its own width.
  if (rowsFitTheList_) size.setWidth(0);
  return size;
}

void drawFocusMark(QPainter& painter, const QRect& row, const QPalette& palette, bool selected) {
  painter.save();
  QPen dots(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  dots.setCosmetic(true);
  dots.setDashPattern({1.0, 1.0});
  painter.setPen(dots);
  painter.setBrush(Qt::NoBrush);
  // A one pixel outline covers one pixel more than the rectangle's width and height: for a row of
  // 100 x 16 it is drawn as 99 x 15 and stays inside.
  painter.drawRect(row.adjusted(0, 0, -1, -1));
  painter.restore();
}

}  // namespace toolkit
