/*
 * Carries out a click in passes: each pass numbers the listed names, lets the survey functions
 * fill their records, has planPass work out the walk, and then replays that walk against the
 * window while PlanExecution deletes. The records live in files_ and names_ only points into them,
 * so files_ must not be cleared while a pass runs. They outlast the first pass, which lets the
 * later ones look files up again instead of reading them all. When a deletion turns out otherwise
 * than planned, runPass starts over from the list as it then stands.
 */
#include "vesmor/core/duplicate_removal.h"

#include <thread>
#include <unordered_map>

#include "toolkit/core/error.h"
#include "toolkit/core/whole_file.h"
#include "vesmor/core/file_survey.h"
#include "vesmor/core/plan_execution.h"
#include "vesmor/core/set_aside.h"

namespace vesmor {
namespace {

[[noreturn]] void throwListChanged() {
  throw toolkit::Error("The file list no longer matches the folder");
}

std::string hiddenFilesText(int hidden) {
  if (hidden == 0) return {};
  return std::to_string(hidden) + (hidden == 1 ? " file stays" : " files stay") +
         " hidden in the folder under names beginning with \"" + std::string(kPrivateNamePrefix) +
         "\"; they get their names back when the folder is listed again and can be written";
}

[[noreturn]] void throwCannotDelete(const toolkit::Folder& folder, const std::string& name,
                                    toolkit::SystemError error, int hidden) {
  std::string text = "Cannot delete file \"" + folder.fullPath(name) + "\". " +
                     toolkit::systemErrorDescription(error);
  if (hidden > 0) text += ". " + hiddenFilesText(hidden);
  throw toolkit::Error(text);
}

}  // namespace

DuplicateRemoval::DuplicateRemoval(DeletionJournal& journal, FolderCalls& calls,
                                   MakeDeletion makeDeletion)
    : journal_(journal), calls_(calls), makeDeletion_(std::move(makeDeletion)) {}

// makeDeletion_ stays empty here, so nothing may call it: showAndCarryOut builds no PlanExecution
// while dryRun_ is set. unusedJournal_ is declared before journal_ and so exists when the
// reference is bound to it.
DuplicateRemoval::DuplicateRemoval(std::vector<WouldDelete>& dryRun)
    : unusedJournal_(std::in_place),
      journal_(*unusedJournal_),
      calls_(systemFolderCalls()),
      dryRun_(&dryRun) {}

DuplicateRemoval::~DuplicateRemoval() = default;

void DuplicateRemoval::runFirstPass(const toolkit::Folder& folder, PassOperations& ops) {
  // Without this, names from an earlier click would count as known and be read again only if their
  // signature had changed.
  files_.clear();
  // A dry run cannot try: it asks whether files are in use before it plans.
  askInUse_ = dryRun_ != nullptr;
  runPass(folder, ops);
}

void DuplicateRemoval::runLaterPasses(const toolkit::Folder& folder, PassOperations& ops) {
  // Clears the records when a pass throws, too.
  struct Forget {
    std::unordered_map<std::string, ListedFile>& files;
    ~Forget() { files.clear(); }
  } forget{files_};
  while (runPass(folder, ops) > 0) {
  }
}

int DuplicateRemoval::runPass(const toolkit::Folder& folder, PassOperations& ops) {
  // Kept outside the loop, so that deletions made before a new plan still count and runLaterPasses
  // goes on to another pass.
  int deleted = 0;
  for (;;) {
    // The list as it stands: each name once, each entry by its name's number.
    names_.clear();
    // Keyed by the record's address, which an unordered_map keeps when it grows. A list of a, b, a
    // gives names_ {a, b} and entries {0, 1, 0}.
    std::unordered_map<const ListedFile*, std::uint32_t> numbers;
    std::vector<std::uint32_t> entries;
    std::vector<ListedFile*> unread, known;
    // A negative count is taken as an empty list; cast to size_t it would ask for an enormous
    // reserve.
    const int count = std::max(ops.fileCount(), 0);
    entries.reserve(static_cast<std::size_t>(count));
    for (int position = 0; position < count; ++position) {
      const std::string name = ops.fileName(position);
      auto [record, added] = files_.try_emplace(name);
      ListedFile& file = record->second;
      const auto [number, first] =
          numbers.try_emplace(&file, static_cast<std::uint32_t>(names_.size()));
      if (first) {
        names_.push_back(&file);
        if (added) {
          file.name = name;
          unread.push_back(&file);
        } else {
          known.push_back(&file);
        }
      }
      entries.push_back(number->second);
    }
    readStarts(folder, unread);
    checkTexts(folder, known);
    // Files may well go: the journal's session begins on a thread of its own
    // while the rest is found out, its syncs waiting for the disk meanwhile.
    std::thread session;
    if (!dryRun_ && anyStartShared(names_)) {
      session = std::thread([this] { journal_.beginSessionNow(); });
    }
    // Destroying a thread that is still joinable ends the program, so this joins it when the
    // survey or the planning throws.
    struct Join {
      std::thread& thread;
      ~Join() {
        if (thread.joinable()) thread.join();
      }
    } join{session};
    readWholeWhereStartsAreShared(folder, names_);
    askOfTwins(folder, names_, askInUse_);
    const PassPlan plan = planPass(names_, entries);
    if (session.joinable()) session.join();
    if (showAndCarryOut(folder, ops, plan, deleted) == Walked::kDone) return deleted;
  }
}

DuplicateRemoval::Walked DuplicateRemoval::showAndCarryOut(const toolkit::Folder& folder,
                                                           PassOperations& ops,
                                                           const PassPlan& plan, int& deleted) {
  // Declared before `execution`, and so destroyed after it: the deletions hold a reference to it.
  DeletionsShared shared;
  const PlanExecution::MakeDeletion make = [&] { return makeDeletion_(journal_, calls_, shared); };
  std::optional<PlanExecution> execution;
  std::vector<std::uint32_t> kept;
  if (dryRun_) {
    kept = plan.keptFiles(names_.size());
  } else if (!plan.deletions.empty()) {
    execution.emplace(folder, names_, plan, make);
  }
  // Everything under way ends before anything is reported.
  const auto endExecution = [&] {
    if (execution) execution->stop();
  };
  // A name listed twice loses both entries with one deletion: of 5 entries listed, 3 must remain.
  std::unordered_map<const ListedFile*, int> entriesOf;
  for (int position = 0; position < ops.fileCount(); ++position) {
    ++entriesOf[&files_.at(ops.fileName(position))];
  }
  int listed = ops.fileCount();
  // Where each name's text stays when the pass is done: in itself, or in the
  // file the copy's deletion keeps.
  std::vector<std::uint32_t> textHolders(names_.size());
  {
    const std::vector<std::uint32_t> keptFiles = plan.keptFiles(names_.size());
    // With three names where 2 is a copy of 0, this ends as {0, 1, 0}. A reference that is itself
    // a copy may be gone from the folder before its turn is shown, so its text is shown from the
    // holder.
    for (std::uint32_t name = 0; name < names_.size(); ++name) textHolders[name] = name;
    for (std::size_t index = 0; index < plan.deletions.size(); ++index) {
      textHolders[plan.deletions[index].copy] = keptFiles[index];
    }
  }

  // Runs on across the turns: with deletionsEnd 2, 2, 5 the first turn takes 0 and 1, the second
  // none, the third 2 to 4.
  std::size_t deletion = 0;
  for (std::size_t turnIndex = 0; turnIndex < plan.turns.size(); ++turnIndex) {
    const PassPlan::Turn& turn = plan.turns[turnIndex];
    const std::string& reference = names_[turn.reference]->name;
    // turn.position counts in the list as the earlier turns' deletions have left it.
    if (ops.fileName(static_cast<int>(turn.position)) != reference) {
      endExecution();
      throwListChanged();
    }
    ops.setReferenceCaption("Nr : " + std::to_string(turn.position + 1) + " - " + reference);
    ops.showReferenceFile(reference, names_[textHolders[turn.reference]]->name);
    for (;; ++deletion) {
      // Tested before the turn's end, so that a stop due after the turn's last deletion is not
      // missed.
      if (plan.stop && plan.stop->turn == turnIndex && plan.stop->deletion == deletion) {
        endExecution();
        stopWith(folder, *plan.stop, shared.hidden);
      }
      if (deletion >= turn.deletionsEnd) break;
      ListedFile& copy = *names_[plan.deletions[deletion].copy];
      if (dryRun_) {
        dryRun_->push_back({copy.name, names_[kept[deletion]]->name});
      } else {
        const DeletionResult& result = execution->result(deletion, [&ops] { ops.stillWorking(); });
        switch (result.kind) {
          case DeletionResult::Kind::kDeleted:
            break;
          case DeletionResult::Kind::kStays: {
            // A file that surprises twice is left as it is, and a copy of a
            // kept file that does: each plan made again comes nearer to the
            // end, so that a folder that keeps changing still ends.
            const auto surprised = [](ListedFile& file) {
              if (++file.surprises >= 2) file.unsettled = true;
            };
            ListedFile& keptFile = *names_[plan.keptFiles(names_.size())[deletion]];
            if (result.keptSurprised) {
              // Tested before this surprise is counted: a kept file's second surprise unsettles
              // it, and only a third one unsettles the copy as well.
              if (keptFile.unsettled) copy.unsettled = true;
              surprised(keptFile);
            }
            if (result.copyInUse) {
              // Where one file is in use, more may be: the next plans ask.
              copy.inUse = true;
              askInUse_ = true;
            } else if (result.copySurprised || !result.keptSurprised) {
              // A copy that stays with no reason given is charged too, otherwise the same plan
              // could come back forever.
              surprised(copy);
            }
            endExecution();
            if (shared.hidden > 0) {
              journal_.flushQuietly();
              throw toolkit::Error(hiddenFilesText(shared.hidden));
            }
            return Walked::kPlanAgain;
          }
          case DeletionResult::Kind::kFailed:
          case DeletionResult::Kind::kNotTried: {
            endExecution();
            journal_.flushQuietly();
            // A deletion not tried has no reason of its own, so the first one that failed is
            // reported.
            const std::size_t failed = execution->firstFailure().value_or(deletion);
            const DeletionResult& failure = execution->result(failed, [] {});
            if (failure.error) std::rethrow_exception(failure.error);
            throwCannotDelete(folder, execution->copyName(failed), failure.systemError,
                              shared.hidden);
          }
        }
      }
      ++deleted;
      listed -= entriesOf[&copy];
      ops.fileDeleted(copy.name);
      // fileDeleted must drop every entry of the name and no other, or the positions planned for
      // later turns would be off.
      if (ops.fileCount() != listed) {
        endExecution();
        throwListChanged();
      }
    }
    if (turn.comparesAny) ops.clearComparedView();
    ops.clearReferenceView();
    ops.setProgress(static_cast<int>(turn.position));
  }
  endExecution();
  // The count is final only once the execution has stopped.
  if (shared.hidden > 0) {
    journal_.flushQuietly();
    throw toolkit::Error(hiddenFilesText(shared.hidden));
  }
  if (!dryRun_) journal_.flush();
  // Comes after the flush, so the gauge is not filled when the flush throws.
  ops.setProgress(ops.progressMax());
  return Walked::kDone;
}

// Reports what the survey noted in the file's record; an exception caught while reading on another
// thread is thrown again here unchanged.
void DuplicateRemoval::stopWith(const toolkit::Folder& folder, const PassPlan::Stop& stop,
                                int hidden) {
  if (!dryRun_) journal_.flushQuietly();
  const ListedFile& file = *names_[stop.name];
  if (stop.kind == PassPlan::Stop::Kind::kCannotTakeOut) {
    throwCannotDelete(folder, file.name, stop.systemError, hidden);
  }
  if (file.exception) std::rethrow_exception(file.exception);
  toolkit::throwReadFailure(folder, file.name, file.failure);
}

}  // namespace vesmor
