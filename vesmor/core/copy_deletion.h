#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/core/folder.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/folder_calls.h"
#include "vesmor/core/listed_file.h"

namespace vesmor {

// How one deletion a plan asked for ended.
struct DeletionResult {
  enum class Kind {
    kDeleted,
    // The copy stays: it or the file kept turned out otherwise than planned
    // (changed, gone, taken up by another program). The plan is made again.
    kStays,
    // The system refused (or the journal could not be written): the pass
    // ends with the error.
    kFailed,
    // Not tried: another deletion was refused by the system first.
    kNotTried,
  };
  Kind kind = Kind::kDeleted;
  bool copySurprised = false;  // for kStays: which of the two turned out otherwise
  bool keptSurprised = false;
  bool copyInUse = false;  // another program has it open, or nobody can tell
  // For kFailed: the journal's error, or the system's refusal of this copy.
  std::exception_ptr error;
  toolkit::SystemError systemError{};

  static DeletionResult stays(bool copySurprised, bool keptSurprised = false) {
    DeletionResult result;
    result.kind = Kind::kStays;
    result.copySurprised = copySurprised;
    result.keptSurprised = keptSurprised;
    return result;
  }
  static DeletionResult failed(toolkit::SystemError systemError, std::exception_ptr error = {}) {
    DeletionResult result;
    result.kind = Kind::kFailed;
    result.systemError = systemError;
    result.error = std::move(error);
    return result;
  }
  static DeletionResult notTried() {
    DeletionResult result;
    result.kind = Kind::kNotTried;
    return result;
  }
};

// What the deletions of one click share across threads: whether one was
// refused by the system (no file is set aside after that), and how many
// files could not get their names back.
struct DeletionsShared {
  std::atomic<bool> refused{false};
  std::atomic<int> hidden{0};
};

// The way one system deletes a copy so that no text is ever lost, also while
// other programs change the folder: the copy is deleted only when it is seen
// to hold the text of the file kept, as both are at that moment, and no
// program can write into it afterwards; every deletion is journalled first.
// One instance serves one thread; its calls come one after another. A plan
// names, for each copy, the file kept (the one its text stays in when the
// pass is done, never deleted in the pass); the copies of one kept file come
// together, between keepFrom() and the next keepFrom().
class CopyDeletion {
 public:
  virtual ~CopyDeletion() = default;

  // The copies that follow are compared with this file: read once, and held
  // against writers where the system allows, so that its text cannot change
  // while they are compared. False when it is not the file planned (gone,
  // replaced): then every copy of it stays.
  virtual bool keepFrom(const toolkit::Folder& folder, const ListedFile& kept) = 0;

  // Deletes the copy when it holds the kept file's text now.
  virtual DeletionResult remove(const toolkit::Folder& folder, ListedFile& copy,
                                const ListedFile& kept) = 0;

  // The kept file is let go (writers may come in); the next copies will have
  // another one.
  virtual void letGo() = 0;
};

// The system's own way (the only place that chooses): set aside by a rename,
// then compared and freed (see rename_aside_deletion.h), or held through a
// handle and deleted through it on Windows (see held_handle_deletion.h).
std::unique_ptr<CopyDeletion> systemCopyDeletion(DeletionJournal& journal, FolderCalls& calls,
                                                 DeletionsShared& shared);

// Whether another program keeps the file from going now, as the system's
// way of deleting would find it (file.inUse), or the system would refuse it
// (file.takeOutRefusal); nothing is changed.
void askWhetherInUse(const toolkit::Folder& folder, ListedFile& file);

// Where a file set aside is written down in the journal: the link itself for
// a link.
toolkit::FileStatus setAsideFile(const FileSignature& read);

// The same file or link as before, whatever became of its times or size.
bool sameIdentity(const FileSignature& now, const FileSignature& before);

}  // namespace vesmor
