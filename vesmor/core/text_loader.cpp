/*
 * Reads files into one reused buffer, turns them into canonical form there and can keep the last
 * file open for another reading. A load by name runs through openFile(), which also takes the
 * signature, then a read into buffer_, then keep() if the file is to stay open, and
 * canonicalText() at the end. The views handed out point into buffer_, so the next read through
 * the same loader overwrites them. The kept file, its folder, name and signature belong together
 * and are set and dropped as one; the signature is the one from the opening, not from a later
 * reading.
 */
#include "vesmor/core/text_loader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "toolkit/core/system/files.h"
#include "toolkit/core/system/which_system.h"
#include "vesmor/core/text_lines.h"

namespace vesmor {

// The other buffer's capacity must drop to 0 along with its bytes, or its room() would hand out a
// null pointer as if there were room.
TextLoader::Buffer::Buffer(Buffer&& other) noexcept
    : bytes_(std::move(other.bytes_)), capacity_(std::exchange(other.capacity_, 0)) {}

TextLoader::Buffer& TextLoader::Buffer::operator=(Buffer&& other) noexcept {
  bytes_ = std::move(other.bytes_);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

// Growth at least doubles the room: from 100 bytes, a request for 120 gives 200 and one for 500
// gives 500. Only the first `keep` bytes survive it, and pointers to the old room are dead
// afterwards. The old bytes are replaced last, so a failed allocation leaves the buffer as it was.
char* TextLoader::Buffer::room(std::size_t capacity, std::size_t keep) {
  if (capacity <= capacity_) return bytes_.get();
  const std::size_t grown = std::max(capacity, capacity_ * 2);
  std::unique_ptr<char[]> bytes(new char[grown]);
  if (keep != 0) std::memcpy(bytes.get(), bytes_.get(), keep);
  bytes_ = std::move(bytes);
  capacity_ = grown;
  return bytes_.get();
}

void TextLoader::countRoomFor(std::uint64_t bytes) {
  if (bytes < LoadingBudget::kCountedFrom || bytes <= counted_.bytes()) return;
  // Freed before take() may wait: loaders that waited while holding long rooms could block each
  // other for good.
  freeLongRoom();
  counted_ = LoadingBudget::ofThisProcess().take(bytes);
}

// A shorter room stays for the next file, with its text; the count goes back in either case.
void TextLoader::freeLongRoom() {
  if (buffer_.capacity() >= LoadingBudget::kCountedFrom) {
    buffer_.free();
    size_ = 0;
  }
  counted_.giveBack();
}

void TextLoader::closeKeptFile() {
  kept_.close();
  keptFolder_ = nullptr;
  keptName_.clear();
}

toolkit::WholeFile TextLoader::takeKeptFile() {
  // Moved out first, since closing first would close the very file the caller is to get.
  toolkit::WholeFile file = std::move(kept_);
  closeKeptFile();
  return file;
}

LoadFailure TextLoader::openFile(const toolkit::Folder& folder, const std::string& name,
                                 std::uint64_t largest, toolkit::WholeFile& file,
                                 FileSignature& signature) {
  // A file another program is writing is read as it is now: it is never
  // deleted (see copy_deletion.h), but its copies may be.
  if (const LoadFailure failure = file.open(folder, name, toolkit::WholeFile::Links::kNoteLink,
                                            toolkit::WholeFile::Writers::kMayGoOn)) {
    return failure;
  }
  if (file.status().size > largest) return {LoadFailure::Kind::kTooLarge};
  // The caller may pass a signature used before; link numbers left in it would make a plain file
  // look like a link.
  signature = {};
  signature.file = file.status();
  if (file.nameIsLink()) {
    toolkit::FileStatus link;
    // Seen after the open: if the name changed in between, the signature
    // differs from the name's next one, and nothing trusts it.
    if (toolkit::platform::statusOfName(folder, name, false, link)) {
      signature.linkDevice = link.device;
      signature.linkInode = link.inode;
    }
  }
  return {};
}

// Only the folder's address is stored, and keeps() compares addresses: the same directory through
// another Folder object is not recognised, and the Folder must outlive the kept file's use by
// name.
void TextLoader::keep(toolkit::WholeFile file, const toolkit::Folder& folder,
                      const std::string& name, const FileSignature& signature) {
  kept_ = std::move(file);
  keptFolder_ = &folder;
  keptName_ = name;
  keptSignature_ = signature;
}

LoadFailure TextLoader::readFile(const toolkit::Folder& folder, const std::string& name,
                                 FileSignature& signature, Keep keep, std::uint64_t largest) {
  toolkit::WholeFile file;
  if (const LoadFailure failure = openFile(folder, name, largest, file, signature)) return failure;
  // A file that fails to read is never kept, so a kept file has been opened and, on this path,
  // read once.
  if (const LoadFailure failure = file.read(buffer_, size_)) return failure;
  if (keep != Keep::kClose) this->keep(std::move(file), folder, name, signature);
  return {};
}

// False leaves `signature` untouched when no file could be opened, but fills it when the file is
// open and differs from `known`.
bool TextLoader::keepIfUnchanged(const toolkit::Folder& folder, const std::string& name,
                                 const FileSignature& known, FileSignature& signature) {
  if constexpr (toolkit::platform::kWindows) return false;
  // A file kept under that name is not looked up again: whatever the name
  // leads to by now, the file that goes is checked to be this one once it is
  // set aside. One that cannot be opened is reported by the load that follows.
  if (!keeps(folder, name) && !openAndKeep(folder, name)) return false;
  signature = keptSignature_;
  return signature == known;
}

// May write one byte behind the text for a missing last line break, so the buffer needs room for
// size_ + 1 bytes.
std::string_view TextLoader::canonicalText() {
  size_ = makeCanonicalInPlace(buffer_.data(), size_);
  return {buffer_.data(), size_};
}

// The file kept before is closed even when the new one cannot be opened. The buffer is not
// touched, so lastText() still gives the earlier text.
bool TextLoader::openAndKeep(const toolkit::Folder& folder, const std::string& name,
                             std::uint64_t largest) {
  closeKeptFile();
  toolkit::WholeFile file;
  FileSignature signature;
  if (openFile(folder, name, largest, file, signature)) return false;
  keep(std::move(file), folder, name, signature);
  return true;
}

std::string_view TextLoader::readBytes(const toolkit::Folder& folder, const std::string& name,
                                       FileSignature& signature) {
  closeKeptFile();
  if (const LoadFailure failure = readFile(folder, name, signature, Keep::kClose)) {
    toolkit::throwReadFailure(folder, name, failure);
  }
  // Returned without canonicalText(), so line breaks stay as they are in the file.
  return {buffer_.data(), size_};
}

std::string_view TextLoader::loadText(const toolkit::Folder& folder, const std::string& name,
                                      FileSignature& signature, Keep keep) {
  LoadFailure failure;
  const std::string_view text = tryLoadText(folder, name, signature, failure, keep);
  if (failure) toolkit::throwReadFailure(folder, name, failure);
  return text;
}

std::optional<std::string_view> TextLoader::keptText(FileSignature& signature,
                                                     LoadFailure& failure) {
  // `failure` is not set here: both callers go on to a load by name, which reports its own result.
  if (kept_.read(buffer_, size_)) return std::nullopt;
  canonicalText();
  signature = keptSignature_;
  failure = {};
  return std::string_view(buffer_.data(), size_);
}

bool TextLoader::keeps(const toolkit::Folder& folder, const std::string& name) const {
  return kept_.isOpen() && keptFolder_ == &folder && keptName_ == name;
}

// No folder or name is recorded, so keeps() does not match this file, and a load by name closes it
// instead of reading it.
void TextLoader::keepFile(toolkit::WholeFile file) {
  closeKeptFile();
  kept_ = std::move(file);
}

std::optional<std::string_view> TextLoader::rereadKeptFile() {
  if (!kept_.isOpen() || kept_.read(buffer_, size_)) return std::nullopt;
  return canonicalText();
}

std::string_view TextLoader::reloadKeptText(const toolkit::Folder& folder, const std::string& name,
                                            FileSignature& signature, LoadFailure& failure) {
  if (keeps(folder, name)) {
    // A failed reading is not final: tryLoadText() below checks the name and, if need be, opens
    // the file anew.
    if (const auto text = keptText(signature, failure)) return *text;
  }
  return tryLoadText(folder, name, signature, failure, Keep::kOpen);
}

std::string_view TextLoader::tryLoadStart(const toolkit::Folder& folder, const std::string& name,
                                          FileSignature& signature, LoadFailure& failure,
                                          std::size_t rawBytes, bool& whole) {
  closeKeptFile();
  whole = true;
  toolkit::WholeFile file;
  failure = openFile(folder, name, UINT64_MAX, file, signature);
  if (failure) return {};
  if (file.status().size <= rawBytes) {
    // Short enough to be read whole, as any load reads it.
    failure = file.read(buffer_, size_);
  } else if (file.status().size > toolkit::kTextViewCapacity) {
    failure = {LoadFailure::Kind::kTooLarge};
  } else {
    whole = false;
    // One byte more than is read, for the line break canonicalText() may add.
    char* bytes = buffer_.room(rawBytes + 1, 0);
    size_ = 0;
    // A read may bring less than was asked: if 40 of 64 bytes came, the next asks for 24 at offset
    // 40. Zero bytes mean the file has become shorter since it was opened, and the start ends
    // there.
    while (size_ < rawBytes) {
      std::size_t got = 0;
      if (toolkit::platform::readAt(file.descriptor(), bytes + size_, rawBytes - size_, size_,
                                    got)) {
        failure = {LoadFailure::Kind::kReadError};
        break;
      }
      if (got == 0) break;
      size_ += got;
    }
  }
  if (failure) return {};
  keep(std::move(file), folder, name, signature);
  // A line cut short gets a line break as well: the first 6 bytes of "abc\ndefg" become
  // "abc\nde\n", with a last line the file does not hold.
  return canonicalText();
}

std::string_view TextLoader::tryLoadText(const toolkit::Folder& folder, const std::string& name,
                                         FileSignature& signature, LoadFailure& failure,
                                         Keep keep) {
  // On Windows an open file may not be written by others: none is kept open.
  if (!toolkit::platform::kWindows && keeps(folder, name)) {
    // Unchanged, down to its permissions and change time: opening it again
    // would give this file, and succeed.
    FileSignature now;
    if (currentSignature(folder, name, now) && now == keptSignature_) {
      if (const auto text = keptText(signature, failure)) {
        // The text lies in buffer_, so it outlives the closing of its file.
        if (keep == Keep::kClose) closeKeptFile();
        return *text;
      }
    }
  }
  // Reached too when the kept file has changed or could not be read again; it is closed before the
  // name is opened afresh.
  closeKeptFile();
  // Keep::kHold passes unchanged, as a deletion needs the file held open there.
  if (toolkit::platform::kWindows && keep == Keep::kOpen) keep = Keep::kClose;
  failure = readFile(folder, name, signature, keep);
  if (failure) return {};
  return canonicalText();
}

}  // namespace vesmor
