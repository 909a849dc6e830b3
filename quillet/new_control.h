#pragma once

#include <QRect>
#include <QString>
#include <string_view>

#include "label.h"
#include "window_layout.h"

namespace quillet {

// Creates a control of a window's layout: named as in the layout, at its
// pixel bounds inside the parent.
template <typename Control>
Control* newControl(QWidget* parent, const char* name, QRect bounds) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  toolkit::place(control, bounds.x(), bounds.y(), bounds.width(), bounds.height());
  return control;
}

// A label is placed before its caption is set, so that it sizes itself to the
// caption.
inline toolkit::TLabel* newLabel(QWidget* parent, const char* name, QRect bounds,
                                 std::string_view caption) {
  auto* label = newControl<toolkit::TLabel>(parent, name, bounds);
  label->setCaption(caption);
  return label;
}

}  // namespace quillet
