#pragma once

#include <QTextLayout>
#include <cstddef>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/widgets/text_view/memo_line_layout.h"

namespace toolkit {

class CharacterWidths;

// A line shown on one row however long it is, scrolled sideways. A line of
// up to kPieceBytes is laid out whole. A longer one is cut into pieces of
// about that size, placed one after another by the quick measure of their
// characters, and only the pieces in view are laid out; the line is measured
// only as far as the view needs, so its width stays an estimate until the
// view nears its end.
class UnwrappedLine final : public MemoLineLayout {
 public:
  static constexpr std::size_t kPieceBytes = std::size_t{8} << 10;

  UnwrappedLine(std::string_view line, const MemoLook& look, CharacterWidths& widths);

  int ensureRows(int) override { return 1; }
  qreal rowHeight(int row) override;
  void draw(QPainter& painter, QPointF origin, int firstRow, int lastRow, const QRectF& clip,
            const LineDrawing& drawing) override;
  std::size_t positionAt(int row, qreal x) override;
  Point pointOf(std::size_t position) override;
  std::size_t rowStart(int) override { return 0; }
  std::size_t rowEnd(int) override { return decoding_.size(); }
  qreal width() override;
  bool widthKnown() const override { return measured() == pieceCount_; }
  void measureAll() override;

 private:
  struct Piece {
    DecodedStretch stretch;
    std::unique_ptr<QTextLayout> layout;
  };

  std::size_t pieceFirst(std::size_t piece) const;
  std::size_t pieceEnd(std::size_t piece) const;
  std::size_t pieceOf(std::size_t position) const;
  Piece& laidOut(std::size_t piece);
  std::size_t measured() const { return x_.size() - 1; }
  void measureNext();
  // Where a piece starts; measures the pieces before it.
  qreal pieceX(std::size_t piece);
  // The piece under x.
  std::size_t pieceAtX(qreal x);
  int charIndex(const Piece& piece, std::size_t position) const;

  CharacterWidths& widths_;
  std::size_t pieceCount_ = 1;
  std::vector<qreal> x_{0};  // where each measured piece starts, and the end of the last
  std::map<std::size_t, Piece> pieces_;
};

}  // namespace toolkit
