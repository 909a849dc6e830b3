#include "vesmor/core/plan_execution.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "toolkit/core/system/processes.h"
#include "vesmor/core/loading_budget.h"

namespace vesmor {
namespace {

// The copies of one kept file taken up at once: enough to read its text once
// for many, few enough that one large group still spreads over the cores.
constexpr std::size_t kCopiesAtOnce = 32;

// A deletion mostly waits: for the folder's lock, and on a disk that
// discards freed blocks for the device. Threads beyond the cores overlap
// those waits (on two cores and such a disk, 3,011 deletions took 0.30 s on
// 8 threads against 0.43 s on 2); in memory they cost nothing more.
constexpr std::size_t kFewestThreads = 8;

std::size_t threads() {
  return std::max<std::size_t>(toolkit::platform::usableProcessors(), kFewestThreads);
}

}  // namespace

PlanExecution::PlanExecution(const toolkit::Folder& folder, const std::vector<ListedFile*>& names,
                             const PassPlan& plan, const MakeDeletion& makeDeletion)
    : folder_(folder),
      names_(names),
      plan_(plan),
      makeDeletion_(makeDeletion),
      results_(plan.deletions.size()),
      finished_(plan.deletions.size(), false),
      workers_(threads()) {
  const std::vector<std::uint32_t> kept = plan.keptFiles(names.size());
  // The copies of each kept file in the plan's order, the kept files in the
  // order of their first copy.
  std::vector<std::uint32_t> order;
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> copiesOf;
  for (std::size_t index = 0; index < plan.deletions.size(); ++index) {
    auto& copies = copiesOf[kept[index]];
    if (copies.empty()) order.push_back(kept[index]);
    copies.push_back(index);
  }
  for (const std::uint32_t keptName : order) {
    const std::vector<std::size_t>& copies = copiesOf[keptName];
    for (std::size_t first = 0; first < copies.size(); first += kCopiesAtOnce) {
      std::vector<std::size_t> some(copies.begin() + static_cast<std::ptrdiff_t>(first),
                                    copies.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                         copies.size(), first + kCopiesAtOnce)));
      workers_.post([this, some = std::move(some), keptName] { carryOut(some, keptName); });
    }
  }
}

PlanExecution::~PlanExecution() { stop(); }

void PlanExecution::carryOut(const std::vector<std::size_t>& deletions, std::uint32_t kept) {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
  }
  // The kept file's text stays in memory while each copy is read beside it.
  std::uint64_t longest = 0;
  for (const std::size_t index : deletions) {
    longest = std::max(longest, names_[plan_.deletions[index].copy]->signature.file.size);
  }
  const LoadingBudget::Share share =
      LoadingBudget::ofThisProcess().take(names_[kept]->signature.file.size + longest);
  // A way of deleting keeps its buffers from file to file: one per thread at
  // work, taken up by job after job (a long text's room is freed at once).
  std::unique_ptr<CopyDeletion> deletion;
  {
    const std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      deletion = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!deletion) deletion = makeDeletion_();
  struct GiveBack {
    PlanExecution& execution;
    std::unique_ptr<CopyDeletion>& deletion;
    ~GiveBack() {
      deletion->letGo();
      const std::lock_guard lock(execution.mutex_);
      execution.idle_.push_back(std::move(deletion));
    }
  } giveBack{*this, deletion};
  const ListedFile& keptFile = *names_[kept];
  const bool keptAsPlanned = deletion->keepFrom(folder_, keptFile);
  for (const std::size_t index : deletions) {
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    DeletionResult result =
        keptAsPlanned ? deletion->remove(folder_, *names_[plan_.deletions[index].copy], keptFile)
                      : DeletionResult::stays(false, true);
    const std::lock_guard lock(mutex_);
    results_[index] = std::move(result);
    finished_[index] = true;
    done_.notify_all();
  }
}

const DeletionResult& PlanExecution::result(std::size_t index,
                                            const std::function<void()>& waiting) {
  std::unique_lock lock(mutex_);
  while (!finished_[index]) {
    done_.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished_[index]; });
    if (finished_[index]) break;
    lock.unlock();
    waiting();
    lock.lock();
  }
  return results_[index];
}

void PlanExecution::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workers_.wait();
}

std::optional<std::size_t> PlanExecution::firstFailure() const {
  for (std::size_t index = 0; index < results_.size(); ++index) {
    if (finished_[index] && results_[index].kind == DeletionResult::Kind::kFailed) return index;
  }
  return std::nullopt;
}

const std::string& PlanExecution::copyName(std::size_t index) const {
  return names_[plan_.deletions[index].copy]->name;
}

}  // namespace vesmor
