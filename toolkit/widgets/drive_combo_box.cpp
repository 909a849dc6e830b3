#include "toolkit/widgets/drive_combo_box.h"

#include <QShowEvent>

#include "toolkit/core/display_text.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/guarded.h"

namespace fs = std::filesystem;

namespace toolkit {

TDriveComboBox::TDriveComboBox(QWidget* parent) : SelectorComboBox(parent) {
  setVolumes(mountedVolumes());
  connect(this, &QComboBox::activated, this,
          [this] { guarded([this] { toolkit::raise(onChange, this); }); });
}

void TDriveComboBox::setVolumes(std::vector<Volume> volumes) {
  volumes_ = std::move(volumes);
  clear();
  for (const auto& volume : volumes_) addItem(driveEntryText(volume));
  setCurrentIndex(indexOfRoot(volumeRootOf(normalFolderPath(currentFolder()), volumes_)));
}

fs::path TDriveComboBox::drive() const {
  const int index = currentIndex();
  if (index < 0 || index >= int(volumes_.size())) return {};
  return volumes_[std::size_t(index)].root;
}

void TDriveComboBox::setDrive(const fs::path& path) {
  const int index = indexOfRoot(volumeRootOf(normalFolderPath(path), volumes_));
  // A path on no listed volume leaves the selection as it was.
  if (index < 0 || index == currentIndex()) return;
  setCurrentIndex(index);
  toolkit::raise(onChange, this);
}

void TDriveComboBox::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  // Spontaneous show events come from the window system, as when a minimised window is restored,
  // and don't count as the first showing.
  if (shownBefore_ || event->spontaneous()) return;
  shownBefore_ = true;
  guarded([this] { toolkit::raise(onChange, this); });
}

int TDriveComboBox::indexOfRoot(const fs::path& root) const {
  for (std::size_t i = 0; i < volumes_.size(); ++i) {
    if (volumes_[i].root == root) return int(i);
  }
  return -1;
}

}  // namespace toolkit
