#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vesmor/core/copy_deletion.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/folder_calls.h"
#include "vesmor/core/listed_file.h"
#include "vesmor/core/pass_operations.h"
#include "vesmor/core/pass_plan.h"

namespace vesmor {

// A deletion a dry run records instead of doing it: the file that would go,
// and the kept file whose text it holds (the one that text stays in).
struct WouldDelete {
  std::string name;
  std::string kept;
  bool operator==(const WouldDelete&) const = default;
};

// Vesmor's work: in the listed files of a folder, delete all files of each
// text but one. The window keeps one instance and binds it to its buttons:
//
//   void TForm1::Button1Click() { removal.runFirstPass(folder, ops); Button2->click(); }
//   void TForm1::Button2Click() { removal.runLaterPasses(folder, ops); }
//
// A pass walks the list exactly as the window's passes always have (the order
// of deletions, Label3's captions and Gauge1's values follow from that walk),
// but works it out first: every listed file is read once, on every core, and
// the walk is planned in memory from the texts' fingerprints and what the
// system is known to refuse (see planPass). Then the planned deletions are
// carried out on every core, each one journalled, the copy set aside, held
// against writers, read again with the file its text stays in and freed only
// when equal (see CopyDeletion), while the walk is shown in its order, each
// deletion in its turn. When a deletion turns out otherwise than planned (a
// file changed, another program took it up), the pass is planned again from
// the folder as it is then: an unchanged folder ends exactly as the walk
// says, and a changing one never loses a text. A file that cannot be read
// where the walk reaches it, or that the system refuses to take out, ends the
// pass with toolkit::Error; what was deleted before stays deleted. A pass
// ends only when every deletion it began has ended.
class DuplicateRemoval {
 public:
  using MakeDeletion = std::function<std::unique_ptr<CopyDeletion>(
      DeletionJournal& journal, FolderCalls& calls, DeletionsShared& shared)>;

  // Deletions are recorded in the journal (see DeletionJournal); files left
  // set aside by a crash get their names back when a folder is listed (see
  // restoreLeftovers), not here, so that the list the passes walk holds them.
  // `makeDeletion` chooses the way copies are deleted (the system's own by
  // default).
  explicit DuplicateRemoval(DeletionJournal& journal, FolderCalls& calls = systemFolderCalls(),
                            MakeDeletion makeDeletion = systemCopyDeletion);
  // A dry run: the same passes, planned as the click plans them, recording
  // each deletion there instead of doing it.
  explicit DuplicateRemoval(std::vector<WouldDelete>& dryRun);
  ~DuplicateRemoval();

  // Button1Click's pass, over the list as last read.
  void runFirstPass(const toolkit::Folder& folder, PassOperations& ops);

  // Button2Click's work: the second pass over the list as the first pass left
  // it, then one more pass after every pass that deleted a file, so that in
  // the end each text has one file left, or only files that stay.
  void runLaterPasses(const toolkit::Folder& folder, PassOperations& ops);

 private:
  enum class Walked { kDone, kPlanAgain };
  // The number of files deleted.
  int runPass(const toolkit::Folder& folder, PassOperations& ops);
  Walked showAndCarryOut(const toolkit::Folder& folder, PassOperations& ops, const PassPlan& plan,
                         int& deleted);
  [[noreturn]] void stopWith(const toolkit::Folder& folder, const PassPlan::Stop& stop, int hidden);

  std::optional<DeletionJournal> unusedJournal_;
  DeletionJournal& journal_;
  FolderCalls& calls_;
  MakeDeletion makeDeletion_;
  std::vector<WouldDelete>* dryRun_ = nullptr;

  // What the click knows of the listed files, by name; forgotten when it ends.
  std::unordered_map<std::string, ListedFile> files_;
  // The names of the pass, by their numbers in it.
  std::vector<ListedFile*> names_;
  // Whether the plans ask which files another program keeps from going.
  bool askInUse_ = false;
};

}  // namespace vesmor
