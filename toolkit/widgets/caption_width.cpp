#include "toolkit/widgets/caption_width.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

namespace toolkit {
namespace {

// The window icon and up to three buttons (minimise, maximise, close): some
// window managers draw all of them whatever the window asks for.
constexpr int kTitleBarSquares = 4;
// Each square is about as high as the caption's text, with a little room.
constexpr int kSquarePadding = 4;
// Frame edges and the gaps between the caption and its neighbours.
constexpr int kEdges = 24;

}  // namespace

int widthForCaption(const QString& caption) {
  QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  titleFont.setBold(true);
  const QFontMetrics metrics(titleFont);
  const int square = metrics.height() + kSquarePadding;
  return metrics.horizontalAdvance(caption) + kTitleBarSquares * square + kEdges;
}

}  // namespace toolkit
