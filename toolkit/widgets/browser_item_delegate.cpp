#include "browser_item_delegate.h"

namespace toolkit {

BrowserItemDelegate::BrowserItemDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

void BrowserItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QStyleOptionViewItem indented(option);
  indented.rect.setLeft(option.rect.left() + index.data(kIndentLevelRole).toInt() * kIndentStep);
  QStyledItemDelegate::paint(painter, indented, index);
}

QSize BrowserItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.rwidth() += index.data(kIndentLevelRole).toInt() * kIndentStep;
  size.setHeight(rowHeight_);
  return size;
}

}  // namespace toolkit
