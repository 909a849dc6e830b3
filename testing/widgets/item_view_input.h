#pragma once

#include <QAbstractItemView>
#include <QTest>

// Simulated mouse input on the rows of a list or other item view.

// The centre of a row, where a click on that row lands.
inline QPoint rowCentre(QAbstractItemView& view, int row) {
  return view.visualRect(view.model()->index(row, 0)).center();
}

inline void clickRow(QAbstractItemView& view, int row,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rowCentre(view, row));
}

// Presses the left button on one row and releases it on another, moving the
// mouse between them as a hand would.
inline void dragAcrossRows(QAbstractItemView& view, int fromRow, int toRow) {
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, rowCentre(view, fromRow));
  QTest::mouseMove(view.viewport(), rowCentre(view, toRow));
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, rowCentre(view, toRow));
}

// The events of a real double click: QTest's own sends the second press alone.
inline void doubleClickRow(QAbstractItemView& view, int row) {
  const QPoint at = rowCentre(view, row);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
}
