#pragma once

#include <optional>
#include <vector>

#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/folder_calls.h"
#include "vesmor/core/pass_operations.h"
#include "vesmor/core/text_fingerprints.h"
#include "vesmor/core/verified_deletion.h"

namespace vesmor {

// Vesmor's work: in the listed files of a folder, delete all files
// of each text but one. The window keeps one instance and binds it to its
// buttons:
//
//   void TForm1::Button1Click() { removal.runFirstPass(folder, ops); Button2->click(); }
//   void TForm1::Button2Click() { removal.runLaterPasses(folder, ops); }
//
// A pass walks the list exactly as the window's passes always have (the order
// of deletions, Label3's captions and Gauge1's values follow from that walk),
// but reads each file at most once for comparison: it compares fingerprints
// of the files' texts, and loads both files again right before each deletion
// to make sure they are still equal (see VerifiedDeletion). A file that cannot
// be loaded when needed, or that the system refuses to delete, ends the pass
// with toolkit::Error; what was deleted before stays deleted. A pass ends
// only when every file it deleted is freed, also when it ends by an error.
class DuplicateRemoval {
 public:
  // Deletions are recorded in the journal (see DeletionJournal); files left
  // set aside by a crash get their names back when a folder is listed (see
  // restoreLeftovers), not here, so that the list the passes walk holds them.
  explicit DuplicateRemoval(DeletionJournal& journal, FolderCalls& calls = systemFolderCalls())
      : deletion_(journal, calls) {}
  // A dry run: the same passes, recording each deletion there instead of
  // doing it (see VerifiedDeletion).
  explicit DuplicateRemoval(std::vector<WouldDelete>& dryRun)
      : unusedJournal_(std::in_place), deletion_(*unusedJournal_, systemFolderCalls(), &dryRun) {}

  // Button1Click's pass, over the list as last read.
  void runFirstPass(const toolkit::Folder& folder, PassOperations& ops);

  // Button2Click's work: the second pass over the list as the first pass left
  // it, then one more pass after every pass that deleted a file, so that in
  // the end each text has one file left, or only read-only files.
  void runLaterPasses(const toolkit::Folder& folder, PassOperations& ops);

 private:
  // One pass; returns the number of files it deleted.
  int runPass(const toolkit::Folder& folder, PassOperations& ops);

  // Fingerprints are kept for the passes of one click only.
  TextFingerprints fingerprints_;
  std::optional<DeletionJournal> unusedJournal_;  // a dry run writes none
  VerifiedDeletion deletion_;
};

}  // namespace vesmor
