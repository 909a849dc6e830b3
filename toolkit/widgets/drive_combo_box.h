#pragma once

#include <filesystem>
#include <vector>

#include "toolkit/core/volumes.h"
#include "toolkit/widgets/event_handler.h"
#include "toolkit/widgets/selector_combo_box.h"

namespace toolkit {

// The drive selector: one entry per volume, "<mount path> [<label>]" with the
// label in lower case. It starts on the volume of the current directory.
class TDriveComboBox : public SelectorComboBox {
  Q_OBJECT

 public:
  explicit TDriveComboBox(QWidget* parent = nullptr);

  // Replaces the entries (the system's volumes by default) and selects the
  // volume of the current directory, raising nothing.
  void setVolumes(std::vector<Volume> volumes);
  const std::vector<Volume>& volumes() const { return volumes_; }

  // The root of the selected volume; empty when none is selected.
  std::filesystem::path drive() const;
  // Selects the volume that holds the path; raises onChange when the selection
  // changes.
  void setDrive(const std::filesystem::path& path);

  // Raised when the user picks an entry (each pick, by mouse or keyboard) and
  // once as the selector is first shown.
  EventHandler onChange;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int indexOfRoot(const std::filesystem::path& root) const;

  std::vector<Volume> volumes_;
  bool shownBefore_ = false;
};

}  // namespace toolkit
