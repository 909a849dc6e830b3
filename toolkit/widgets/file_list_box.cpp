#include "toolkit/widgets/file_list_box.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>

#include "toolkit/core/display_text.h"
#include "toolkit/core/error.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/guarded.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/volumes.h"
#include "toolkit/widgets/browser_item_delegate.h"

namespace fs = std::filesystem;

namespace toolkit {

// The names as bytes; only their picture is text. Rows refer to the names as
// read, and each row keeps its name's hash: a list of thousands of names may
// lose thousands of them in a row, and removing one should then cost a scan
// and a move of small numbers, not compares and moves of strings.
class FileNamesModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int count() const { return int(rows_.size()); }
  const std::string& name(int row) const { return read_[rows_[std::size_t(row)]]; }

  // The names in row order, valid until the list changes.
  const std::vector<std::string>& names() const {
    if (namesStale_) {
      names_.clear();
      names_.reserve(rows_.size());
      for (const auto index : rows_) names_.push_back(read_[index]);
      namesStale_ = false;
    }
    return names_;
  }

  void setNames(std::vector<std::string> names) {
    beginResetModel();
    read_ = std::move(names);
    rows_.resize(read_.size());
    std::iota(rows_.begin(), rows_.end(), std::uint32_t{0});
    hashes_.clear();
    hashes_.reserve(read_.size());
    for (const auto& name : read_) hashes_.push_back(hashOf(name));
    namesStale_ = true;
    endResetModel();
  }

  // Removes every row with this name, with one notice to the view. The names
  // are sorted as readFileList sorts them, so equal names stand together.
  void removeName(const std::string& name) {
    const std::uint32_t hash = hashOf(name);
    auto at = std::find(hashes_.begin(), hashes_.end(), hash);
    while (at != hashes_.end() && this->name(int(at - hashes_.begin())) != name) {
      at = std::find(at + 1, hashes_.end(), hash);
    }
    if (at == hashes_.end()) return;
    const auto first = at - hashes_.begin();
    auto last = first + 1;
    while (last < std::ptrdiff_t(rows_.size()) && hashes_[std::size_t(last)] == hash &&
           this->name(int(last)) == name) {
      ++last;
    }
    beginRemoveRows({}, int(first), int(last) - 1);
    rows_.erase(rows_.begin() + first, rows_.begin() + last);
    hashes_.erase(hashes_.begin() + first, hashes_.begin() + last);
    namesStale_ = true;
    endRemoveRows();
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count(); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count()) return {};
    return displayText(name(index.row()));
  }

 private:
  static std::uint32_t hashOf(const std::string& name) {
    return std::uint32_t(std::hash<std::string>{}(name));
  }

  std::vector<std::string> read_;      // the names as read
  std::vector<std::uint32_t> rows_;    // the row's index in read_
  std::vector<std::uint32_t> hashes_;  // the row's name's hash
  mutable std::vector<std::string> names_;
  mutable bool namesStale_ = false;
};

namespace {

constexpr int kDefaultRowHeight = 16;

}  // namespace

TFileListBox::TFileListBox(QWidget* parent)
    : QListView(parent),
      model_(new FileNamesModel(this)),
      delegate_(new BrowserItemDelegate(kDefaultRowHeight, this)),
      directory_(normalFolderPath(currentFolder())) {
  setModel(model_);
  setItemDelegate(delegate_);
  // One rule for long names in every folder: cut with "...". (With uniform
  // row sizes the first name would otherwise decide whether the list
  // scrolls sideways.)
  delegate_->setRowsFitTheList(true);
  setUniformItemSizes(true);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { selectionTouched_ = true; });
  connect(this, &QListView::clicked, this, [this] {
    clickedSincePress_ = true;
    userSelected();
  });
}

void TFileListBox::setDirectory(const fs::path& folder) {
  const fs::path target = normalFolderPath(folder);
  if (platform::isSameFolder(target, directory_)) return;
  if (!readBefore_) {
    directory_ = target;
    return;
  }
  FileList list = readList(target, mask_);
  directory_ = target;
  showList(std::move(list));
}

void TFileListBox::setMask(const std::string& mask) {
  if (mask == mask_) return;
  if (!readBefore_) {
    mask_ = mask;
    return;
  }
  FileList list = readList(directory_, mask);
  mask_ = mask;
  showList(std::move(list));
}

void TFileListBox::reread() { showList(readList(directory_, mask_)); }

FileList TFileListBox::readList(const fs::path& folder, const std::string& mask) const {
  Folder opened(folder);
  if (beforeReading) beforeReading(opened);
  return readFileList(std::move(opened), mask);
}

int TFileListBox::count() const { return model_->rowCount({}); }

const std::string& TFileListBox::item(int index) const {
  if (index < 0 || index >= model_->rowCount({})) {
    throw Error("List index out of bounds (" + std::to_string(index) + ")");
  }
  return model_->name(index);
}

const std::vector<std::string>& TFileListBox::items() const { return model_->names(); }

void TFileListBox::removeEntries(const std::string& name) {
  model_->removeName(name);
  selectionModel()->clear();
  change();
}

bool TFileListBox::multiSelect() const { return selectionMode() == ExtendedSelection; }

void TFileListBox::setMultiSelect(bool multiSelect) {
  setSelectionMode(multiSelect ? ExtendedSelection : SingleSelection);
}

int TFileListBox::itemIndex() const {
  if (multiSelect()) return currentIndex().row();
  const auto selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

bool TFileListBox::isSelected(int index) const {
  return selectionModel()->isSelected(model_->index(index));
}

std::string TFileListBox::fileName() const {
  const int index = itemIndex();
  if (index < 0 || !isSelected(index)) return {};
  std::string path = platform::bytesOf(directory_);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') {
    path += char(fs::path::preferred_separator);
  }
  return path + model_->name(index);
}

int TFileListBox::rowHeight() const { return delegate_->rowHeight(); }

void TFileListBox::setRowHeight(int pixels) {
  delegate_->setRowHeight(pixels);
  scheduleDelayedItemsLayout();
}

void TFileListBox::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  if (!readBefore_ && !event->spontaneous()) guarded([this] { reread(); });
}

void TFileListBox::paintEvent(QPaintEvent* event) {
  // Removing rows empties the view's layout until its timer lays the rows out
  // again; a window redrawn during long work (see removeEntries) would draw
  // an empty list in between.
  executeDelayedItemsLayout();
  QListView::paintEvent(event);
  // With nothing current the focused list still shows where the keys will
  // act: on the first row, or where it would be in an empty list.
  if (!hasFocus() || currentIndex().isValid()) return;
  QRect firstRow = visualRect(model_->index(0));
  if (firstRow.isEmpty()) firstRow = QRect(0, 0, viewport()->width(), rowHeight());
  QPainter painter(viewport());
  drawFocusMark(painter, firstRow, palette(), false);
}

void TFileListBox::mousePressEvent(QMouseEvent* event) {
  selectionTouched_ = false;
  clickedSincePress_ = false;
  QListView::mousePressEvent(event);
}

void TFileListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  // Released over another entry than the pressed one: no click, but the
  // selection moved with the mouse all the same.
  if (selectionTouched_ && !clickedSincePress_) userSelected();
  selectionTouched_ = false;
}

void TFileListBox::keyPressEvent(QKeyEvent* event) {
  selectionTouched_ = false;
  QListView::keyPressEvent(event);
  if (selectionTouched_) userSelected();
}

void TFileListBox::focusInEvent(QFocusEvent* event) {
  QListView::focusInEvent(event);
  // With nothing selected the first arrow key selects the first entry, not the
  // second one after a focus frame Qt put on the first.
  if (!multiSelect() && !selectionModel()->hasSelection()) selectionModel()->clearCurrentIndex();
}

void TFileListBox::readIfNeverRead() {
  if (!readBefore_) reread();
}

void TFileListBox::showList(FileList list) {
  folder_ = std::move(list.folder);
  model_->setNames(std::move(list.names));
  readBefore_ = true;
  change();
}

void TFileListBox::change() {
  indexAtLastChange_ = itemIndex();
  toolkit::raise(onChange, this);
}

void TFileListBox::userSelected() {
  guarded([this] {
    toolkit::raise(onClick, this);
    if (itemIndex() != indexAtLastChange_) change();
  });
}

}  // namespace toolkit
