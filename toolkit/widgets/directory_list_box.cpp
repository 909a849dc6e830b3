#include "toolkit/widgets/directory_list_box.h"

#include <QKeyEvent>
#include <QStyle>

#include "toolkit/core/display_text.h"
#include "toolkit/core/error.h"
#include "toolkit/core/file_list_reader.h"
#include "toolkit/core/guarded.h"
#include "toolkit/widgets/browser_item_delegate.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace toolkit {
namespace {

constexpr int kDefaultRowHeight = 16;

QString folderText(const fs::path& path) {
#ifdef _WIN32
  return QString::fromStdWString(path.native()).toLower();
#else
  return displayText(path.native());
#endif
}

std::string nameBytes(const fs::path& path) {
#ifdef _WIN32
  return path.filename().string();
#else
  return path.filename().native();
#endif
}

bool isListedFolder(const fs::directory_entry& entry, const std::string& name) {
  std::error_code error;
  if (!entry.is_directory(error) || isHiddenName(name)) return false;
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(entry.path().c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) return false;
#endif
  return true;
}

// Names of the folder's visible sub-folders in the file list's order.
std::vector<std::string> subFolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = nameBytes(it->path());
    if (isListedFolder(*it, name)) names.push_back(std::move(name));
  }
  if (error) throw Error(ioErrorText(error.value()));
  sortFileNames(names);
  return names;
}

fs::path currentFolder() {
  std::error_code error;
  const fs::path folder = fs::current_path(error);
  return error ? fs::path("/") : folder;
}

}  // namespace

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
  showListing(listingOf(target, drive, true));
  toolkit::raise(onChange, this);
}

void TDirectoryListBox::setDrive(const fs::path& root) {
  const fs::path drive = normalFolderPath(root);
  if (drive == drive_) return;
  const auto remembered = rememberedFolders_.find(drive);
  Listing listing;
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
  scheduleDelayedItemsLayout();
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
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
  Listing listing;
  listing.drive = drive;
  listing.folder = folder;
  listing.entries.push_back({folderText(drive), drive, 0, true});
  fs::path level = drive;
  if (folder != drive) {
    for (const auto& part : folder.lexically_relative(drive)) {
      level /= part;
      listing.entries.push_back(
          {displayText(nameBytes(level)), level, int(listing.entries.size()), true});
    }
  }
  listing.folderRow = int(listing.entries.size()) - 1;
  if (withSubFolders) {
    const int subLevel = int(listing.entries.size());
    for (const auto& name : subFolderNames(folder)) {
      listing.entries.push_back({displayText(name), folder / name, subLevel, false});
    }
  }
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
    entryFolders_.push_back(std::move(entry.folder));
  }
  setCurrentRow(listing.folderRow);
  drive_ = std::move(listing.drive);
  directory_ = std::move(listing.folder);
  rememberedFolders_[drive_] = directory_;
}

void TDirectoryListBox::openEntry(int row) {
  if (row < 0 || row >= int(entryFolders_.size())) return;
  const fs::path folder = entryFolders_[std::size_t(row)];
  guarded([&] { setDirectory(folder); });
}

}  // namespace toolkit
