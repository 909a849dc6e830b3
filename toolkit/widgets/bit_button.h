#pragma once

#include <QPixmap>

#include "toolkit/widgets/button.h"

namespace toolkit {

// What a bit button shows beside its caption.
enum class TBitBtnKind { bkCustom, bkHelp, bkCancel };

// A push button with a glyph left of its caption: a question mark for
// bkHelp, a red cross for bkCancel, none for bkCustom. The kind sets only
// the glyph: which button Esc presses is the window's choice.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(QWidget* parent = nullptr);

  void setKind(TBitBtnKind kind);
  TBitBtnKind kind() const { return kind_; }

 private:
  TBitBtnKind kind_ = TBitBtnKind::bkCustom;
};

// The glyph drawn for a kind (a null pixmap for bkCustom), 16 x 16 pixels.
QPixmap bitButtonGlyph(TBitBtnKind kind);

}  // namespace toolkit
