#pragma once

#include <QString>
#include <string>
#include <vector>

#include "toolkit/widgets/event_handler.h"
#include "toolkit/widgets/selector_combo_box.h"

namespace toolkit {

// The filter selector: its entries are the descriptions of a filter text made
// of "description|mask" pairs joined by "|".
class TFilterComboBox : public SelectorComboBox {
  Q_OBJECT

 public:
  explicit TFilterComboBox(QWidget* parent = nullptr);

  const QString& filter() const { return filter_; }
  // Replaces the entries and selects the first one, raising nothing.
  void setFilter(const QString& filter);

  // The selected entry's mask (bytes of its UTF-8 text). With no entry
  // selected the last one is selected first; with no entries it is "*.*".
  std::string mask();

  // A pick by the user, by mouse or keyboard, raises onClick and then
  // onChange, as one guarded event: an error in onClick skips onChange.
  EventHandler onClick;
  EventHandler onChange;

 private:
  QString filter_;
  std::vector<std::string> masks_;
};

}  // namespace toolkit
