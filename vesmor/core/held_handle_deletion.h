#pragma once

#include "vesmor/core/copy_deletion.h"
#include "vesmor/core/text_loader.h"

namespace vesmor {

// Deletes a copy through a handle that holds it (Windows' way): the copy is
// opened for deletion, letting others only read it, so that nobody writes,
// renames or deletes it meanwhile; it must be the very file (or link) that was
// read, unchanged. The kept file is opened the same way while its name is seen
// to lead to the file planned. Both are read again through their handles, and
// only equal texts mark the copy to go, which it does as its handle closes.
// Nothing is ever hidden, so nothing is left to put back after a crash. Built
// everywhere, so that it can run against test calls that stand in for
// Windows' (see FolderCalls::openForDeletion).
class HeldHandleDeletion : public CopyDeletion {
 public:
  HeldHandleDeletion(DeletionJournal& journal, FolderCalls& calls, DeletionsShared& shared)
      : journal_(journal), calls_(calls), shared_(shared) {}

  bool keepFrom(const toolkit::Folder& folder, const ListedFile& kept) override;
  DeletionResult remove(const toolkit::Folder& folder, ListedFile& copy,
                        const ListedFile& kept) override;
  void letGo() override {
    keptLoader_.freeLongRoom();
    copyLoader_.freeLongRoom();
  }

  // Opening the file for its deletion tells: another program that has it
  // open for writing (or in a way that lets nobody delete it) makes the open
  // fail with a sharing violation; any other failure is the system's
  // refusal. The handle is closed at once.
  static void askWhetherInUse(const toolkit::Folder& folder, ListedFile& file);

 private:
  DeletionResult failed(toolkit::SystemError systemError, std::exception_ptr error = nullptr);

  DeletionJournal& journal_;
  FolderCalls& calls_;
  DeletionsShared& shared_;
  FileSignature keptSignature_;
  TextLoader keptLoader_;
  TextLoader copyLoader_;
};

}  // namespace vesmor
