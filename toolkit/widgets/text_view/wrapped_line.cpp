/*
 * Lays a wrapped line out in chunks of whole rows, from the line's start up to shownEnd_.
 * ensureRows() and pointOf() append chunks until the row or position asked for is covered; the
 * other methods then find the chunk by row and work in its layout. Chunks are not changed once
 * appended, so row numbers handed out stay valid. When the line is cut short, the last chunk's
 * layout also holds the mark, and positions past shownEnd_ map to the mark's end.
 */
#include "toolkit/widgets/text_view/wrapped_line.h"

#include <QPainter>
#include <algorithm>

namespace toolkit {
namespace {

// A line is laid out in stretches of about this many bytes.
constexpr std::size_t kChunkBytes = std::size_t{8} << 10;
// Rows that end this close to where a stretch was cut might break otherwise
// once the text after the cut is known: they are left to the next stretch.
constexpr int kCutMargin = 64;

QString cutShortMark() { return QStringLiteral(" [...]"); }

}  // namespace

WrappedLine::WrappedLine(std::string_view line, const MemoLook& look)
    : MemoLineLayout(line, look),
      shownEnd_(decoding_.floorBoundary(std::min(line.size(), kWrappedLineLimit))) {}

void WrappedLine::layOutNextChunk() {
  // The previous chunk may have given up its last rows, so its end, not a multiple of kChunkBytes,
  // is where this one starts.
  const std::size_t from = chunks_.empty() ? 0 : chunks_.back().stretch.end;
  std::size_t end = shownEnd_;
  if (end - from > kChunkBytes) {
    end = decoding_.floorBoundary(from + kChunkBytes);
    // Takes at least one character, since an empty chunk before the end would make no progress.
    if (end <= from) end = decoding_.nextBoundary(from);
  }
  Chunk chunk;
  chunk.stretch = decoding_.decode(from, end);
  chunk.last = end == shownEnd_;
  chunk.firstRow = rows_;
  chunk.shown = static_cast<int>(chunk.stretch.text.size());
  QString text = chunk.stretch.text;
  QList<QTextLayout::FormatRange> formats;
  if (chunk.last && cutShort()) {
    text += cutShortMark();
    QTextLayout::FormatRange mark;
    mark.start = chunk.shown;
    mark.length = static_cast<int>(text.size()) - chunk.shown;
    mark.format.setForeground(look_.markColor);
    formats.push_back(mark);
  }
  chunk.layout = makeLayout(text, true, formats);
  int rows = chunk.layout->lineCount();
  if (!chunk.last) {
    // With 8192 characters the limit is 8128: rows ending at or before it are kept, and the first
    // row that goes past it starts the next chunk.
    const int limit = chunk.shown - kCutMargin;
    int kept = 0;
    while (kept < rows) {
      const QTextLine row = chunk.layout->lineAt(kept);
      if (row.textStart() + row.textLength() > limit) break;
      ++kept;
    }
    // Keeping no row would end the chunk where it began, and the next call would lay out the same
    // text again without end.
    kept = std::max(kept, 1);
    if (kept < rows) {
      // The layout still holds the rows given up, so shown, stretch.end and rows must all be cut
      // back to the same place; other methods rely on them to ignore what follows.
      chunk.shown = chunk.layout->lineAt(kept).textStart();
      chunk.stretch.end = chunk.stretch.byteOffset(chunk.shown);
      rows = kept;
    }
  }
  chunk.rows = rows;
  rows_ += rows;
  done_ = chunk.last;
  chunks_.push_back(std::move(chunk));
}

// May return more than asked for, as a chunk adds all its rows at once, or fewer when the line is
// done.
int WrappedLine::ensureRows(int rows) {
  while (!done_ && rows_ < rows) layOutNextChunk();
  return rows_;
}

const WrappedLine::Chunk& WrappedLine::chunkOfRow(int row) const {
  // Finds the first chunk that starts after the row and steps back one. The row must exist
  // already: with no chunks there would be nothing to step back to.
  const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), row,
                                      [](int r, const Chunk& c) { return r < c.firstRow; });
  return *(after - 1);
}

qreal WrappedLine::rowHeight(int row) {
  const Chunk& chunk = chunkOfRow(row);
  const QTextLine line = chunk.layout->lineAt(row - chunk.firstRow);
  // Only the line's very last row takes its full height. The last row made so far, while more text
  // is to come, still uses the advance to a next row.
  return done_ && row + 1 == rows_ ? line.height() : rowAdvance(line);
}

std::size_t WrappedLine::byteAt(const Chunk& chunk, int index) const {
  // Indexes inside the stretch convert directly. In the last chunk, the index just before the mark
  // means shownEnd_, and one inside or after the mark means the line's end.
  if (index < chunk.shown) return chunk.stretch.byteOffset(index);
  if (!chunk.last) return chunk.stretch.end;
  // The mark stands for the rest of a line cut short.
  return index > chunk.shown ? decoding_.size() : shownEnd_;
}

void WrappedLine::draw(QPainter& painter, QPointF origin, int firstRow, int lastRow,
                       const QRectF& clip, const LineDrawing& drawing) {
  ensureRows(lastRow + 1);
  qreal y = origin.y();
  for (const Chunk& chunk : chunks_) {
    const int chunkEnd = chunk.firstRow + chunk.rows - 1;
    if (chunkEnd < firstRow) continue;
    if (chunk.firstRow > lastRow) break;
    const int from = std::max(firstRow, chunk.firstRow) - chunk.firstRow;
    const int to = std::min(lastRow, chunkEnd) - chunk.firstRow;
    const QTextLine top = chunk.layout->lineAt(from);
    qreal height = 0;
    for (int row = from; row <= to; ++row) height += rowHeight(chunk.firstRow + row);
    // Shifts the layout up so that row `from` lands at y: if that row lies 60 below the layout's
    // top, the layout is drawn from y - 60.
    const QPointF position(origin.x(), y - top.y());
    const QRectF rows = clip & QRectF(clip.left(), y, clip.width(), height);
    const int layoutLength = static_cast<int>(chunk.layout->text().size());
    painter.save();
    // The layout draws whole, so without this clip its rows above `from`, or those given up to the
    // next chunk, could paint over neighbouring rows.
    painter.setClipRect(rows, Qt::IntersectClip);
    chunk.layout->draw(
        &painter, position,
        selectionRanges(chunk.stretch, chunk.shown, layoutLength, chunk.last, drawing), rows);
    if (drawing.caret) {
      const std::size_t caret = *drawing.caret;
      // A caret at a chunk's end belongs to the start of the next chunk, except in the last, which
      // has none after it. This keeps it from being drawn twice.
      const bool inChunk =
          caret >= chunk.stretch.first && (caret < chunk.stretch.end || chunk.last);
      if (inChunk) {
        int index = chunk.shown;
        if (caret < chunk.stretch.end) index = chunk.stretch.charIndex(caret);
        if (caret > shownEnd_) index = layoutLength;
        const int row = chunk.layout->lineForTextPosition(index).lineNumber();
        if (row >= from && row <= to) chunk.layout->drawCursor(&painter, position, index, 1);
      }
    }
    painter.restore();
    look_.work->paintedRows += static_cast<std::size_t>(to - from + 1);
    y += height;
  }
}

std::size_t WrappedLine::positionAt(int row, qreal x) {
  ensureRows(row + 1);
  const Chunk& chunk = chunkOfRow(row);
  const QTextLine line = chunk.layout->lineAt(row - chunk.firstRow);
  return byteAt(chunk, line.xToCursor(x));
}

MemoLineLayout::Point WrappedLine::pointOf(std::size_t position) {
  while (!done_ && (chunks_.empty() || position >= chunks_.back().stretch.end)) layOutNextChunk();
  const auto after =
      std::upper_bound(chunks_.begin(), chunks_.end(), position,
                       [](std::size_t p, const Chunk& c) { return p < c.stretch.first; });
  const Chunk& chunk = *(after - 1);
  // A position at or past the stretch's end can only get here in the last chunk, as the loop above
  // goes on until a chunk ends beyond it.
  int index = chunk.shown;
  if (position < chunk.stretch.end) index = chunk.stretch.charIndex(position);
  if (chunk.last && position > shownEnd_) index = static_cast<int>(chunk.layout->text().size());
  const QTextLine line = chunk.layout->lineForTextPosition(index);
  return Point{chunk.firstRow + line.lineNumber(), line.cursorToX(index)};
}

std::size_t WrappedLine::rowStart(int row) {
  ensureRows(row + 1);
  const Chunk& chunk = chunkOfRow(row);
  return byteAt(chunk, chunk.layout->lineAt(row - chunk.firstRow).textStart());
}

std::size_t WrappedLine::rowEnd(int row) {
  // Asks for one row beyond this one, because only then is it known whether this is the line's
  // last row.
  ensureRows(row + 2);
  if (row + 1 >= rows_) return decoding_.size();
  // The end of a row that wraps is before its last character (mostly the
  // blank it broke at), so that the caret stays on the row.
  return decoding_.previousBoundary(rowStart(row + 1));
}

}  // namespace toolkit
