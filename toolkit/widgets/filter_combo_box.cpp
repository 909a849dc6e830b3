/*
 * Splits a filter text into descriptions, shown as entries, and masks, kept in masks_ under the
 * same index. A pick by the user raises both events.
 */
#include "toolkit/widgets/filter_combo_box.h"

#include "toolkit/core/guarded.h"

namespace toolkit {
namespace {

constexpr const char* kEveryFile = "*.*";

}  // namespace

TFilterComboBox::TFilterComboBox(QWidget* parent) : SelectorComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this] {
    guarded([this] {
      toolkit::raise(onClick, this);
      toolkit::raise(onChange, this);
    });
  });
}

void TFilterComboBox::setFilter(const QString& filter) {
  filter_ = filter;
  clear();
  masks_.clear();
  if (!filter.isEmpty()) {
    const QStringList parts = filter.split(u'|');
    // "Text|*.txt|All" gives three parts: i = 0 pairs Text with *.txt, and i = 2 finds no mask for
    // All, so "*.*" is stored.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
      // A description without a mask lists every file.
      const QString mask = i + 1 < parts.size() ? parts[i + 1] : QString();
      addItem(parts[i]);
      masks_.push_back(mask.isEmpty() ? kEveryFile : mask.toStdString());
    }
  }
  setCurrentIndex(masks_.empty() ? -1 : 0);
}

std::string TFilterComboBox::mask() {
  if (masks_.empty()) return kEveryFile;
  // This moves the visible selection too, so the method can't be const.
  if (currentIndex() < 0) setCurrentIndex(int(masks_.size()) - 1);
  return masks_[std::size_t(currentIndex())];
}

}  // namespace toolkit
