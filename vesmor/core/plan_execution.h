#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "toolkit/core/folder.h"
#include "vesmor/core/copy_deletion.h"
#include "vesmor/core/pass_plan.h"
#include "vesmor/core/worker_pool.h"

namespace vesmor {

// Carries out the deletions of a pass's plan on worker threads (one per core,
// and at least a few, as deletions mostly wait) while the walk that shows
// them runs on the calling thread, taking each result in its turn. Every
// copy is compared with the file its text stays in when the pass is done,
// which the pass never deletes, so that the deletions do not wait for one
// another; the copies of one kept file go together, so that its text is read
// once for them. The records and the folder must outlive the execution.
class PlanExecution {
 public:
  using MakeDeletion = std::function<std::unique_ptr<CopyDeletion>()>;

  PlanExecution(const toolkit::Folder& folder, const std::vector<ListedFile*>& names,
                const PassPlan& plan, const MakeDeletion& makeDeletion);
  // Stops as stop() does.
  ~PlanExecution();
  PlanExecution(const PlanExecution&) = delete;
  PlanExecution& operator=(const PlanExecution&) = delete;

  // The result of the plan's deletion of that index, waited for; `waiting` is
  // called every few milliseconds meanwhile (the window redraws).
  const DeletionResult& result(std::size_t index, const std::function<void()>& waiting);

  // Takes up no more deletions, and waits until those under way have ended.
  void stop();

  // After stop(): the first deletion in the plan's order that failed, if any.
  std::optional<std::size_t> firstFailure() const;
  // The name of the copy of that deletion.
  const std::string& copyName(std::size_t index) const;

 private:
  void carryOut(const std::vector<std::size_t>& deletions, std::uint32_t kept);

  const toolkit::Folder& folder_;
  const std::vector<ListedFile*>& names_;
  const PassPlan& plan_;
  const MakeDeletion& makeDeletion_;

  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<DeletionResult> results_;
  std::vector<bool> finished_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<CopyDeletion>> idle_;
  WorkerPool workers_;  // last: it ends first, waiting for the work under way
};

}  // namespace vesmor
