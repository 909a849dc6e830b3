#pragma once

#include <QListWidget>
#include <filesystem>
#include <map>
#include <vector>

#include "toolkit/core/volumes.h"
#include "toolkit/widgets/event_handler.h"

namespace toolkit {

class BrowserItemDelegate;

// The folder list: the path of its folder from the volume's root down, one
// entry a level, then the folder's sub-folders; the folder's own entry is
// selected. A double click or Enter opens an entry's folder. Each volume
// remembers the last folder shown on it. It starts in the current directory.
class TDirectoryListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);

  // Replaces the volumes the list knows (the system's by default); the folder
  // stays, no event is raised.
  void setVolumes(std::vector<Volume> volumes);

  // The folder shown, as a full path.
  const std::filesystem::path& directory() const { return directory_; }
  // Shows the folder and raises onChange; nothing when it is already shown.
  // Throws toolkit::Error when the folder cannot be read, leaving everything
  // as it was.
  void setDirectory(const std::filesystem::path& folder);

  // The root of the volume the folder lies on.
  const std::filesystem::path& drive() const { return drive_; }
  // Moves to the volume's remembered folder (its root when none is remembered
  // or the remembered one cannot be read) and raises onChange once; nothing
  // when the volume is the current one. Throws toolkit::Error when the volume
  // cannot be read, leaving everything as it was.
  void setDrive(const std::filesystem::path& root);

  int rowHeight() const;
  void setRowHeight(int pixels);

  // Raised when the folder changes: by a double click or Enter (guarded) or
  // through setDirectory/setDrive (passed straight to the caller).
  EventHandler onChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Listing;

  Listing listingOf(const std::filesystem::path& folder, const std::filesystem::path& drive,
                    bool withSubFolders) const;
  void showListing(Listing listing);
  void openEntry(int row);

  BrowserItemDelegate* delegate_;
  std::vector<Volume> volumes_;
  std::filesystem::path drive_;
  std::filesystem::path directory_;
  std::vector<std::filesystem::path> entryFolders_;
  std::map<std::filesystem::path, std::filesystem::path> rememberedFolders_;
};

}  // namespace toolkit
