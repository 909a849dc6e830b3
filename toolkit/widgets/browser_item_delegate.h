#pragma once

#include <QStyledItemDelegate>

namespace toolkit {

// Draws the rows of the folder browser's lists: every row has the list's fixed
// height, and a row whose kIndentLevelRole holds n starts n steps to the right.
// The focused list's current row carries the focus mark, whatever the style
// draws (some styles show focus only after a key was pressed, or draw it in
// the selection's own colour).
class BrowserItemDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kIndentLevelRole = Qt::UserRole + 1;
  static constexpr int kIndentStep = 8;

  explicit BrowserItemDelegate(int rowHeight, QObject* parent = nullptr);

  int rowHeight() const { return rowHeight_; }
  void setRowHeight(int rowHeight) { rowHeight_ = rowHeight; }

  // Rows no wider than the list: a name too long for it is cut with "..."
  // and the list never scrolls sideways. Otherwise rows are as wide as their
  // text, and the widest one sets the sideways scrolling.
  void setRowsFitTheList(bool fit) { rowsFitTheList_ = fit; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int rowHeight_;
  bool rowsFitTheList_ = false;
};

// The focus mark of a list row: a dotted rectangle just inside the row, in
// the colour of the row's text (selected or not).
void drawFocusMark(QPainter& painter, const QRect& row, const QPalette& palette, bool selected);

}  // namespace toolkit
