/*
 * Polishes the widget so that its style is applied, then grabs it and saves the picture.
 */
#include "testing/widgets/render_to_png.h"

#include <QPixmap>
#include <QWidget>

namespace toolkit {

bool renderToPng(QWidget& widget, const QString& path) {
  widget.ensurePolished();
  return widget.grab().save(path, "PNG");
}

}  // namespace toolkit
