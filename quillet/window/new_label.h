#pragma once

#include <QRect>
#include <QString>
#include <string_view>

#include "toolkit/widgets/label.h"
#include "toolkit/widgets/window_layout.h"

namespace quillet {

// A label is placed before its caption is set, so that it sizes itself to the
// caption.
inline toolkit::TLabel* newLabel(QWidget* parent, const char* name, QRect bounds,
                                 std::string_view caption) {
  auto* label = toolkit::makeControl<toolkit::TLabel>(parent, name, bounds);
  label->setCaption(caption);
  return label;
}

}  // namespace quillet
