#pragma once

#include <QTextLayout>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/widgets/text_view/memo_line_layout.h"

namespace toolkit {

// A line wrapped at the view's width: at word boundaries where they fit, or
// anywhere in a word longer than a row. The rows are made a stretch of the
// line at a time, as far as they are asked for. Only the first
// kWrappedLineLimit bytes of a line are shown; a longer line ends in a mark
// that says it goes on, so that no line takes more than a moment to lay out
// whole.
class WrappedLine final : public MemoLineLayout {
 public:
  static constexpr std::size_t kWrappedLineLimit = std::size_t{64} << 10;

  WrappedLine(std::string_view line, const MemoLook& look);

  int ensureRows(int rows) override;
  qreal rowHeight(int row) override;
  void draw(QPainter& painter, QPointF origin, int firstRow, int lastRow, const QRectF& clip,
            const LineDrawing& drawing) override;
  std::size_t positionAt(int row, qreal x) override;
  Point pointOf(std::size_t position) override;
  std::size_t rowStart(int row) override;
  std::size_t rowEnd(int row) override;
  qreal width() override { return look_.wrapWidth; }
  bool widthKnown() const override { return true; }
  void measureAll() override {}

  // Whether the line is shown cut short, with the mark after it.
  bool cutShort() const { return shownEnd_ < decoding_.size(); }

 private:
  // A stretch of the line laid out as whole rows.
  struct Chunk {
    DecodedStretch stretch;
    std::unique_ptr<QTextLayout> layout;
    int firstRow = 0;
    int rows = 0;   // the layout's first `rows` lines are the line's rows
    int shown = 0;  // the characters of the layout's text that are the stretch's
    bool last = false;
  };

  void layOutNextChunk();
  const Chunk& chunkOfRow(int row) const;
  std::size_t byteAt(const Chunk& chunk, int index) const;

  std::size_t shownEnd_;
  std::vector<Chunk> chunks_;
  int rows_ = 0;
  bool done_ = false;
};

}  // namespace toolkit
