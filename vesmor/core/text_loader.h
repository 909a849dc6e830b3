#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/whole_file.h"
#include "vesmor/core/file_signature.h"
#include "vesmor/core/loading_budget.h"

namespace vesmor {

// Why a file could not be loaded (see toolkit::ReadFailure).
using LoadFailure = toolkit::ReadFailure;

// Loads whole files through the toolkit's reader into one buffer that is kept
// from file to file, so that loading many files allocates almost nothing.
// A loaded text stays valid until the next load through the same loader.
class TextLoader {
 public:
  TextLoader() = default;
  TextLoader(const TextLoader&) = delete;
  TextLoader& operator=(const TextLoader&) = delete;
  // Moves hand a loaded file over, kept open, with its text.
  TextLoader(TextLoader&&) = default;
  TextLoader& operator=(TextLoader&&) = default;

  // The file's bytes as they are, and the signature of the file they came
  // from. Throws as toolkit::throwReadFailure does.
  std::string_view readBytes(const toolkit::Folder& folder, const std::string& name,
                             FileSignature& signature);

  // The file's text in canonical form (see text_lines.h); errors as above.
  // With Keep::kOpen the file stays open until closeKeptFile() or the next
  // load (see tryLoadText), except on Windows, where an open file may not be
  // written by others; Keep::kHold keeps it open there too, for the moment of
  // a deletion.
  enum class Keep { kClose, kOpen, kHold };
  std::string_view loadText(const toolkit::Folder& folder, const std::string& name,
                            FileSignature& signature, Keep keep = Keep::kClose);

  // The canonical form of the file's start: its first `rawBytes` bytes, or the
  // whole file when it is no longer (`whole` says which), read as
  // tryLoadText reads and kept open as Keep::kOpen keeps it. A start may end
  // in a line cut short, so only a part well before its end tells anything.
  std::string_view tryLoadStart(const toolkit::Folder& folder, const std::string& name,
                                FileSignature& signature, LoadFailure& failure,
                                std::size_t rawBytes, bool& whole);

  // As loadText, but a file that cannot be loaded sets `failure` instead of
  // throwing, so that it can run on any thread. Loading the file kept open
  // again reads it through that descriptor when its name still leads to the
  // same, unchanged file: one look-up and one read instead of opening it
  // anew, for a file read again and again in a short time.
  std::string_view tryLoadText(const toolkit::Folder& folder, const std::string& name,
                               FileSignature& signature, LoadFailure& failure,
                               Keep keep = Keep::kClose);

  // As tryLoadText with Keep::kOpen, but the file kept open under that name
  // is read again through its descriptor without looking the name up first,
  // and `signature` is the one it had when opened: for a caller that checks
  // afterwards that the name still leads to that file, unchanged.
  std::string_view reloadKeptText(const toolkit::Folder& folder, const std::string& name,
                                  FileSignature& signature, LoadFailure& failure);

  // Opens the file without reading it and keeps it open with its signature,
  // for a later use of the same name (keepIfUnchanged, tryLoadText,
  // reloadKeptText) to take instead of opening it again: also on another
  // thread, ahead of the one that will compare it. A file larger than
  // `largest` is left closed. False when nothing is kept.
  bool openAndKeep(const toolkit::Folder& folder, const std::string& name,
                   std::uint64_t largest = UINT64_MAX);

  // Keeps the named file open without reading it when it is unchanged since
  // its text was last read, that is when its signature is still `known`: a
  // caller that holds that text's fingerprint reads the file only when it
  // must. A file this loader keeps open under that name already is taken as
  // it was opened, without a look-up (the caller checks what the name leads
  // to before it relies on that). False otherwise, with nothing read; a file
  // that differs stays open, for the load that follows to read.
  // Never on Windows, where no file is kept open.
  bool keepIfUnchanged(const toolkit::Folder& folder, const std::string& name,
                       const FileSignature& known, FileSignature& signature);

  // The kept file's text as it is now, read again through its descriptor
  // whatever its name leads to meanwhile; nothing when that read fails.
  std::optional<std::string_view> rereadKeptFile();
  // The text of the last load or reading, as it was left.
  std::string_view lastText() const { return {buffer_.data(), size_}; }
  // Before a text of `bytes` is loaded: a long one's room is counted in the
  // process's budget (see loading_budget.h), waiting for it with no room
  // held; the count stays with the room, for the next texts to use. For a
  // loader whose caller takes a share for its work instead, not this.
  void countRoomFor(std::uint64_t bytes);
  // Frees the room a long text took, and gives back its count; the last text
  // is gone with it.
  void freeLongRoom();

  // Keeps a file opened otherwise, for rereadKeptFile() to read.
  void keepFile(toolkit::WholeFile file);

  // The file kept open by the last load, if any (descriptor -1 when none).
  int keptDescriptor() const { return kept_.descriptor(); }
  void closeKeptFile();
  // Hands the file kept open over to the caller; the loader keeps none.
  toolkit::WholeFile takeKeptFile();

 private:
  class Buffer : public toolkit::ReadBuffer {
   public:
    Buffer() = default;
    Buffer(Buffer&& other) noexcept;
    Buffer& operator=(Buffer&& other) noexcept;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() override = default;
    char* room(std::size_t capacity, std::size_t keep) override;
    char* data() const { return bytes_.get(); }
    std::size_t capacity() const { return capacity_; }
    void free() {
      bytes_.reset();
      capacity_ = 0;
    }

   private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
  };

  // Opens the named file as every load does, with its signature; a file
  // larger than `largest` is left closed.
  static LoadFailure openFile(const toolkit::Folder& folder, const std::string& name,
                              std::uint64_t largest, toolkit::WholeFile& file,
                              FileSignature& signature);
  void keep(toolkit::WholeFile file, const toolkit::Folder& folder, const std::string& name,
            const FileSignature& signature);
  LoadFailure readFile(const toolkit::Folder& folder, const std::string& name,
                       FileSignature& signature, Keep keep, std::uint64_t largest = UINT64_MAX);
  std::string_view canonicalText();
  bool keeps(const toolkit::Folder& folder, const std::string& name) const;
  // The kept file's text, read through its descriptor; none when that read
  // fails.
  std::optional<std::string_view> keptText(FileSignature& signature, LoadFailure& failure);

  Buffer buffer_;
  std::size_t size_ = 0;
  LoadingBudget::Share counted_;

  toolkit::WholeFile kept_;
  const toolkit::Folder* keptFolder_ = nullptr;
  std::string keptName_;
  FileSignature keptSignature_;
};

}  // namespace vesmor
