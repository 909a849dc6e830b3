#pragma once

#include <QListView>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/folder_listing.h"
#include "toolkit/widgets/event_handler.h"

namespace toolkit {

class BrowserItemDelegate;
class FileNamesModel;

// The file list: the bare names (bytes) of the files in its folder that match
// its mask, read by toolkit::readFileList, which also makes the folder the
// current directory. It starts in the current directory with mask "*.*" and
// is first read as it is first shown or by readIfNeverRead(); until then
// setDirectory and setMask only store their value, and the list is empty.
// The folder it was read from is held (folder()): the names are the names in
// that folder, whatever the current directory becomes.
class TFileListBox : public QListView {
  Q_OBJECT

 public:
  explicit TFileListBox(QWidget* parent = nullptr);

  const std::filesystem::path& directory() const { return directory_; }
  // The folder the names were read from; it holds none before the first
  // reading.
  const Folder& folder() const { return folder_; }
  // Switches to the folder and re-reads; nothing when it is the same folder
  // (without regard to case on Windows). On failure throws toolkit::Error and
  // keeps the folder, the entries and the current directory.
  void setDirectory(const std::filesystem::path& folder);

  const std::string& mask() const { return mask_; }
  // Stores a different mask (compared exactly) and re-reads; on failure throws
  // and keeps the old mask and entries.
  void setMask(const std::string& mask);

  // Re-reads the list now and raises onChange. Throws toolkit::Error when the
  // folder cannot be entered or read, keeping the old entries and folder.
  void reread();
  // Reads the list unless it was read before.
  void readIfNeverRead();

  // Runs before every reading, with the folder about to be read: what must
  // happen to a folder before its files are listed (a program may have
  // names of its own to put right there). Errors travel to the reader.
  std::function<void(const Folder& folder)> beforeReading;

  int count() const;
  // Throws toolkit::Error "List index out of bounds (<index>)" outside 0..count()-1.
  const std::string& item(int index) const;
  // All entries in order; the vector holds them as they were when asked for.
  const std::vector<std::string>& items() const;

  // Removes every entry with this name without looking at the disk, then
  // raises onChange as a re-read would: what the list shows after a file was
  // deleted, without reading the whole folder again.
  void removeEntries(const std::string& name);

  // Single selection (the default) or extended multiple selection: a click
  // selects one entry, Ctrl+click toggles one, Shift+click selects a range.
  bool multiSelect() const;
  void setMultiSelect(bool multiSelect);

  // The entry that counts as chosen: the selected one with single selection,
  // the focused one (selected or not) with multiple selection; -1 for none.
  int itemIndex() const;
  bool isSelected(int index) const;
  // The chosen entry's path: folder, a separator unless the folder ends with
  // one, and the name; empty when the chosen entry is not selected or there
  // is none.
  std::string fileName() const;

  int rowHeight() const;
  void setRowHeight(int pixels);

  // onChange: after every reading (and removeEntries), and after onClick when
  // the chosen entry differs from the one at the last onChange. onClick: each
  // selection by the user, by mouse or keyboard: a click on an entry, and any
  // key or mouse press that changed the selection (pressing on one entry and
  // releasing on another included). User events run guarded.
  EventHandler onChange;
  EventHandler onClick;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  FileList readList(const std::filesystem::path& folder, const std::string& mask) const;
  void showList(FileList list);
  void change();
  void userSelected();

  FileNamesModel* model_;
  BrowserItemDelegate* delegate_;
  std::filesystem::path directory_;
  Folder folder_;
  std::string mask_ = "*.*";
  bool readBefore_ = false;
  int indexAtLastChange_ = -1;
  bool selectionTouched_ = false;  // since the key or mouse press began
  bool clickedSincePress_ = false;
};

}  // namespace toolkit
