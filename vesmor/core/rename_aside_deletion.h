#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vesmor/core/copy_deletion.h"
#include "vesmor/core/text_loader.h"

namespace vesmor {

// Deletes a copy by first setting it aside under a private name (see
// set_aside.h), where no program finds it by its old name; then checking that
// what moved is the very file that was read, that no program has it open for
// writing (or can open it so until it is freed), and that it still holds the
// kept file's text, read again as both are then. Only then is it freed;
// otherwise it gets its name back. Times and sizes only ever tell early that
// something changed; the texts decide. A symbolic link goes alone, compared by
// the text it leads to before it is set aside.
class RenameAsideDeletion : public CopyDeletion {
 public:
  RenameAsideDeletion(DeletionJournal& journal, FolderCalls& calls, DeletionsShared& shared)
      : journal_(journal), calls_(calls), shared_(shared) {}
  ~RenameAsideDeletion() override;

  bool keepFrom(const toolkit::Folder& folder, const ListedFile& kept) override;
  DeletionResult remove(const toolkit::Folder& folder, ListedFile& copy,
                        const ListedFile& kept) override;
  void letGo() override;

  // Another program has the file open for writing, or nobody can promise
  // that none has: the lease is asked for and let go. A link goes alone,
  // whatever its target: it is never in use.
  static void askWhetherInUse(const toolkit::Folder& folder, ListedFile& file);

 private:
  DeletionResult removeLink(const toolkit::Folder& folder, ListedFile& copy,
                            const ListedFile& kept);
  // The kept file's text now: read once while it is held against writers,
  // else again each time.
  std::optional<std::string_view> keptText();
  bool keptStillNamed(const toolkit::Folder& folder, const ListedFile& kept) const;
  // No program waits to write the kept file while it is held against writers.
  bool keptUnwritten() const;
  DeletionResult giveBack(const toolkit::Folder& folder, const std::string& privateName,
                          const std::string& name, bool keptUnsettled);
  DeletionResult refusedBySystem(toolkit::SystemError error);
  std::optional<DeletionResult> setAsideJournalled(const toolkit::Folder& folder,
                                                   const ListedFile& copy, const ListedFile& kept,
                                                   std::string& privateName);

  DeletionJournal& journal_;
  FolderCalls& calls_;
  DeletionsShared& shared_;
  TextLoader keptLoader_;
  FileSignature keptSignature_;
  bool keptLeased_ = false;
  bool keptRead_ = false;
  TextLoader copyLoader_;
  // The copies freed, written to the journal together when the kept file is
  // let go: one line each, one write for all.
  const toolkit::Folder* folder_ = nullptr;
  std::vector<DeletionJournal::Freed> deleted_;
};

}  // namespace vesmor
