/*
 * Paints the glyphs of the bit buttons at run time, so no image files are needed. setKind() asks
 * bitButtonGlyph() for a fresh pixmap and makes it the button's icon.
 */
#include "toolkit/widgets/bit_button.h"

#include <QPainter>
#include <QPainterPath>

#include "toolkit/widgets/program_font.h"

namespace toolkit {
namespace {

constexpr int kGlyphSize = 16;

// A new pixmap has undefined content, so it must be filled before a glyph is painted on it.
QPixmap emptyGlyph() {
  QPixmap glyph(kGlyphSize, kGlyphSize);
  glyph.fill(Qt::transparent);
  return glyph;
}

QPixmap helpGlyph() {
  QPixmap glyph = emptyGlyph();
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = programFont();
  // The size is in pixels, not points, so that the question mark fits the 16 pixel square whatever
  // the screen's resolution.
  font.setPixelSize(15);
  font.setWeight(QFont::Bold);
  painter.setFont(font);
  painter.setPen(QColor(0, 128, 128));
  painter.drawText(glyph.rect(), Qt::AlignCenter, QStringLiteral("?"));
  return glyph;
}

QPixmap cancelGlyph() {
  QPixmap glyph = emptyGlyph();
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
  // Both strokes run from 3.5 to 12.5, which centres the cross on 8, the middle of the square.
  painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
  return glyph;
}

}  // namespace

QPixmap bitButtonGlyph(TBitBtnKind kind) {
  switch (kind) {
    case TBitBtnKind::bkHelp:
      return helpGlyph();
    case TBitBtnKind::bkCancel:
      return cancelGlyph();
    case TBitBtnKind::bkCustom:
      break;
  }
  return {};
}

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) { setIconSize(QSize(kGlyphSize, kGlyphSize)); }

void TBitBtn::setKind(TBitBtnKind kind) {
  kind_ = kind;
  const QPixmap glyph = bitButtonGlyph(kind);
  // The null pixmap of bkCustom becomes an empty icon, which removes the glyph of an earlier kind.
  setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
}

}  // namespace toolkit
