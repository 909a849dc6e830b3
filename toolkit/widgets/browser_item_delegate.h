#pragma once

#include <QStyledItemDelegate>

namespace toolkit {

// Draws the rows of the folder browser's lists: every row has the list's fixed
// height, and a row whose kIndentLevelRole holds n starts n steps to the right.
class BrowserItemDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kIndentLevelRole = Qt::UserRole + 1;
  static constexpr int kIndentStep = 8;

  explicit BrowserItemDelegate(int rowHeight, QObject* parent = nullptr);

  int rowHeight() const { return rowHeight_; }
  void setRowHeight(int rowHeight) { rowHeight_ = rowHeight; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int rowHeight_;
};

}  // namespace toolkit
