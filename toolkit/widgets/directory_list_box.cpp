#include "toolkit/widgets/directory_list_box.h"

#include <QKeyEvent>
#include <QStyle>

#include "toolkit/core/display_text.h"
#include "toolkit/core/error.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/folder_tree.h"
#include "toolkit/core/guarded.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/widgets/browser_item_delegate.h"

namespace fs = std::filesystem;

namespace toolkit {
namespace {

constexpr int kDefaultRowHeight = 16;

}  // namespace

// Everything showListing() needs, gathered before the widget is touched. folderRow is the row of
// the folder itself, which becomes the current one.
struct TDirectoryListBox::Listing {
  struct Entry {
    QString text;
    fs::path folder;
    int level;
    bool open;
  };
  fs::path drive;
  fs::path folder;
  std::vector<Entry> entries;
  int folderRow = 0;
};

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListWidget(parent),
      delegate_(new BrowserItemDelegate(kDefaultRowHeight, this)),
      volumes_(mountedVolumes()) {
  setItemDelegate(delegate_);
  setIconSize(QSize(16, 16));
  const fs::path start = normalFolderPath(currentFolder());
  const fs::path drive = volumeRootOf(start, volumes_);
  try {
    showListing(listingOf(start, drive, true));
  } catch (const Error&) {
    showListing(listingOf(start, drive, false));  // an unreadable start shows its path only
  }
  connect(this, &QListWidget::doubleClicked, this,
          [this](const QModelIndex& index) { openEntry(index.row()); });
}

void TDirectoryListBox::setVolumes(std::vector<Volume> volumes) {
  volumes_ = std::move(volumes);
  const fs::path drive = volumeRootOf(directory_, volumes_);
  // The list depends on the volumes only through the drive, so with the same drive it can stay,
  // selection included.
  if (drive == drive_) return;
  try {
    showListing(listingOf(directory_, drive, true));
  } catch (const Error&) {
    showListing(listingOf(directory_, drive, false));
  }
}

void TDirectoryListBox::setDirectory(const fs::path& folder) {
  const fs::path target = normalFolderPath(folder);
  if (target == directory_) return;
  // Going down into another volume's mount folder keeps the path from the
  // volume already shown.
  const fs::path drive = isWithinFolder(target, drive_) ? drive_ : volumeRootOf(target, volumes_);
  // An Error from here travels to the caller, before anything has changed and without onChange.
  showListing(listingOf(target, drive, true));
  toolkit::raise(onChange, this);
}

// Returns to the folder last shown on that drive, or to its root when none is remembered. If the
// remembered folder can no longer be listed, the root is tried instead, and only an error from the
// root reaches the caller.
void TDirectoryListBox::setDrive(const fs::path& root) {
  const fs::path drive = normalFolderPath(root);
  if (drive == drive_) return;
  const auto remembered = rememberedFolders_.find(drive);
  Listing listing;
  // A remembered root goes this way too, since falling back from the root to the root would only
  // repeat the failure.
  if (remembered == rememberedFolders_.end() || remembered->second == drive) {
    listing = listingOf(drive, drive, true);
  } else {
    try {
      listing = listingOf(remembered->second, drive, true);
    } catch (const Error&) {
      listing = listingOf(drive, drive, true);
    }
  }
  showListing(std::move(listing));
  toolkit::raise(onChange, this);
}

int TDirectoryListBox::rowHeight() const { return delegate_->rowHeight(); }

void TDirectoryListBox::setRowHeight(int pixels) {
  delegate_->setRowHeight(pixels);
  // The view keeps the row positions it has worked out, so it must be told to lay out the items
  // again.
  scheduleDelayedItemsLayout();
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  // Enter is used up here, so it opens the folder and does not go on to press the default button
  // of a surrounding dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    openEntry(currentRow());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

TDirectoryListBox::Listing TDirectoryListBox::listingOf(const fs::path& folder,
                                                        const fs::path& drive,
                                                        bool withSubFolders) const {
  FolderTree tree = folderTreeOf(folder, drive, withSubFolders);
  Listing listing;
  listing.drive = drive;
  listing.folder = folder;
  for (auto& entry : tree.entries) {
    // The top row shows the drive's whole path, the rows below it only the folder's own name.
    const QString text =
        entry.level == 0 ? platform::folderText(entry.folder) : displayText(entry.name);
    listing.entries.push_back({text, std::move(entry.folder), entry.level, entry.open});
  }
  listing.folderRow = int(tree.folderEntry);
  return listing;
}

void TDirectoryListBox::showListing(Listing listing) {
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);
  clear();
  entryFolders_.clear();
  for (auto& entry : listing.entries) {
    auto* item = new QListWidgetItem(entry.open ? openIcon : closedIcon, entry.text, this);
    item->setData(BrowserItemDelegate::kIndentLevelRole, entry.level);
    // entryFolders_ runs parallel to the rows: the folder of row n is at index n, which
    // openEntry() relies on.
    entryFolders_.push_back(std::move(entry.folder));
  }
  setCurrentRow(listing.folderRow);
  drive_ = std::move(listing.drive);
  directory_ = std::move(listing.folder);
  // Must follow the two moves above, as it reads the new drive and folder from the members.
  rememberedFolders_[drive_] = directory_;
}

void TDirectoryListBox::openEntry(int row) {
  // The current row is -1 when the list has none, as when Enter is pressed without a current item.
  if (row < 0 || row >= int(entryFolders_.size())) return;
  // A copy, not a reference: setDirectory() leads to showListing(), which clears entryFolders_
  // while the folder is still in use.
  const fs::path folder = entryFolders_[std::size_t(row)];
  guarded([&] { setDirectory(folder); });
}

}  // namespace toolkit
