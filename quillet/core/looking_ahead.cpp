#include "quillet/core/looking_ahead.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "toolkit/core/line_breaks.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/processes.h"

namespace quillet {
namespace {

// How far the file clock may step between a write and the next read of it.
constexpr std::int64_t kClockSteps = 50'000'000;

// Makes each line break of a text kept ahead one LF, as the view would
// when its lines are first asked for.
void makeBreaksLf(ReadText& text) {
  text.bytes.resize(toolkit::unifyLineBreaks(text.bytes.data(), text.bytes.size()));
  text.breaksMade = true;
}

}  // namespace

// The quick look for the expression in a file's pieces. A helper keeps a
// file whole only within kKeptAhead; the search at its turn always.
class LookingAhead::ScanLook final : public PieceLook {
 public:
  ScanLook(const ExpressionScan& scan, LookingAhead* ahead, std::size_t index)
      : scan_(scan), ahead_(ahead), index_(index) {}

  std::size_t overlap() const override {
    // The longest spelling is the typed one: Windows-1250 spells each
    // character in one byte.
    return scan_.expression().empty() ? 0 : scan_.expression().size() - 1;
  }
  bool mayHold(std::string_view bytes) const override {
    // The view reads its letters upper-cased.
    return scan_.mayOccurIn(bytes, TextLetters::kUpperCased);
  }
  // A large file is kept only when no file before it waits to be read whole:
  // room goes to the nearest first. A small one was read whole already.
  bool keepWhole(std::uint64_t size) override {
    if (!ahead_) return true;
    const std::lock_guard lock(ahead_->mutex_);
    if (!ahead_->mayKeep(size)) return false;
    if (size > kLookPiece && ahead_->nextToKeep_ < index_) return false;
    ahead_->keptAhead_ += size;
    kept_ = size;
    hasRoom_ = !ahead_->rooms_.empty();
    if (hasRoom_) room_ = ahead_->spareRoom();
    return true;
  }
  // After a file was kept, the room of its pieces.
  std::string* roomForWhole() override { return hasRoom_ ? &room_ : nullptr; }
  std::uint64_t kept() const { return kept_; }
  std::string& pieceRoom() { return room_; }

 private:
  const ExpressionScan& scan_;
  LookingAhead* const ahead_;
  const std::size_t index_;
  std::uint64_t kept_ = 0;
  bool hasRoom_ = false;
  std::string room_;
};

unsigned LookingAhead::defaultHelpers() { return toolkit::platform::usableProcessors() - 1; }

LookingAhead::LookingAhead(const toolkit::Folder& folder, const std::vector<std::string>& names,
                           const ExpressionScan& scan, unsigned helpers,
                           const toolkit::Clock& clock)
    : folder_(folder), names_(names), scan_(scan), clock_(clock) {
  helpers = static_cast<unsigned>(std::min<std::size_t>(helpers, names.size()));
  if (helpers == 0) return;
  looks_.resize(kWindow);
  for (unsigned i = 0; i < helpers; ++i) {
    try {
      helpers_.emplace_back([this] { helpWhileAhead(); });
    } catch (const std::system_error&) {
      break;  // fewer helpers; with none, every file is looked at its turn
    }
  }
}

LookingAhead::~LookingAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

// While a file that may hold the expression waits for room to be read whole,
// looking further would only read pieces to be read again. Called with the
// lock held.
bool LookingAhead::mayLookFurther(std::size_t ahead) const {
  return next_ < names_.size() && next_ - taken_ < ahead && !waitingForRoom_;
}

bool LookingAhead::helpOnce(Helper& helper, std::unique_lock<std::mutex>& lock) {
  if (!toRead_.empty()) {
    const std::size_t index = toRead_.front();
    toRead_.pop_front();
    readWhole(index, lock);
  } else if (mayLookFurther(kWindow)) {
    const std::size_t count =
        std::min({helper.batch, kWindow - (next_ - taken_), names_.size() - next_});
    lookAt(next_, count, helper, lock);
  } else if (const std::optional<std::size_t> withoutHits = farthestWithoutHits()) {
    findHits(*withoutHits, lock);
  } else {
    return false;
  }
  return true;
}

void LookingAhead::helpWhileAhead() {
  Helper helper;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (helpOnce(helper, lock)) continue;
    // Helpers that wait for the window to move go on once half of it is
    // free, not at each file the search takes.
    ++waiting_;
    work_.wait(lock, [&] {
      return stopping_ || !toRead_.empty() || mayLookFurther(kWindow / 2) || farthestWithoutHits();
    });
    --waiting_;
  }
}

// The pieces of the files looked at go into the helper's own room; a file
// kept whole goes into a room of the search's, handed back with its text, so
// that the rooms of whole texts keep their memory from file to file.
// Small files are looked at a few in a row, so that the helpers take the
// lock once for all of them rather than twice for each.
void LookingAhead::lookAt(std::size_t first, std::size_t count, Helper& helper,
                          std::unique_lock<std::mutex>& lock) {
  next_ = first + count;
  std::vector<Look>& done = helper.done;
  done.assign(count, Look{});
  const unsigned reports = reports_;
  lock.unlock();
  const toolkit::Clock::TimePoint openedAt = clock_.now();
  bool small = true;
  for (std::size_t i = 0; i < count; ++i) {
    Look& look = done[i];
    look.reportsBefore = reports;
    look.openedAt = openedAt;
    ScanLook scan(scan_, this, first + i);
    ReadText read;
    read.bytes = std::move(helper.pieces);
    look.failure = readIfItMayHold(folder_, names_[first + i], scan, read, look.looked);
    look.kept = scan.kept();
    small = small && read.status.size < kWorthFindingAhead;
    if (look.looked == Looked::kKept) {
      makeBreaksLf(read);
      helper.pieces = std::move(scan.pieceRoom());
      look.text = std::move(read);
    } else {
      helper.pieces = std::move(read.bytes);
      look.text.status = read.status;
      look.text.readFromNs = read.readFromNs;
    }
    look.done = true;
  }
  helper.batch = small ? kBatch : 1;
  lock.lock();
  for (std::size_t i = 0; i < count; ++i) {
    Look& published = looks_[(first + i) % kWindow];
    published = std::move(done[i]);
    if (published.looked == Looked::kKept) keptWhole(published);
  }
  if (taken_ >= first && taken_ < first + count && searchWaits_) done_.notify_one();
  readNearestNotKept();
}

void LookingAhead::readWhole(std::size_t index, std::unique_lock<std::mutex>& lock) {
  ReadText read;
  read.bytes = spareRoom();
  const unsigned reports = reports_;
  lock.unlock();
  const toolkit::Clock::TimePoint openedAt = clock_.now();
  const toolkit::ReadFailure failure = readText(folder_, names_[index], read);
  if (!failure) makeBreaksLf(read);
  lock.lock();
  Look& look = looks_[index % kWindow];
  look.reading = false;
  look.failure = failure;
  if (!failure) {
    look.looked = Looked::kKept;
    look.text = std::move(read);
    look.reportsBefore = reports;
    look.openedAt = openedAt;
    keptWhole(look);
  }
  if (index == taken_ && searchWaits_) done_.notify_one();
}

// Called with the lock held.
std::string LookingAhead::spareRoom() {
  if (rooms_.empty()) return {};
  std::string room = std::move(rooms_.back());
  rooms_.pop_back();
  return room;
}

// The kept text farthest ahead whose hits nobody has found yet: the search
// reaches it last. Called with the lock held.
std::optional<std::size_t> LookingAhead::farthestWithoutHits() const {
  if (toFind_ == 0) return std::nullopt;
  for (std::size_t index = next_; index > taken_ + 1;) {
    --index;
    if (looks_[index % kWindow].findAhead) return index;
  }
  return std::nullopt;
}

// A kept text is worth having its hits found ahead when it is not small:
// for a small one, handing it over costs about as much as searching it.
// Called with the lock held.
void LookingAhead::keptWhole(Look& look) {
  look.findAhead = look.text.bytes.size() >= kWorthFindingAhead;
  if (look.findAhead) ++toFind_;
}

// Called with the lock held.
void LookingAhead::noLongerToFind(Look& look) {
  if (!look.findAhead) return;
  look.findAhead = false;
  --toFind_;
}

void LookingAhead::findHits(std::size_t index, std::unique_lock<std::mutex>& lock) {
  Look& look = looks_[index % kWindow];
  look.finding = true;
  noLongerToFind(look);
  const std::string_view text = look.text.bytes;
  lock.unlock();
  HitsAhead found;
  try {
    while (found.hits.size() < kHitsAhead) {
      const std::optional<FoundHit> hit = found.rest.next(scan_, text);
      if (!hit) {
        found.complete = true;
        break;
      }
      found.hits.push_back(*hit);
    }
  } catch (const EmptyExpression&) {
    found = HitsAhead{};  // the search meets it again, where it reports it
  }
  lock.lock();
  look.finding = false;
  look.hits = std::move(found);
  if (index == taken_ && searchWaits_) done_.notify_one();
}

// Called with the lock held.
bool LookingAhead::mayKeep(std::uint64_t size) const {
  return keptAhead_ == 0 || keptAhead_ + size <= kKeptAhead;
}

// Hands the nearest files that were not kept to the helpers to be read whole,
// as far as kKeptAhead allows. Called with the lock held.
void LookingAhead::readNearestNotKept() {
  nextToKeep_ = std::max(nextToKeep_, taken_ + 1);
  waitingForRoom_ = false;
  while (nextToKeep_ < next_) {
    Look& look = looks_[nextToKeep_ % kWindow];
    if (!look.done) return;  // still looked at: it keeps itself, or comes back here
    if (look.looked == Looked::kNotKept && !look.failure) {
      const std::uint64_t size = look.text.status.size;
      if (!mayKeep(size)) {
        waitingForRoom_ = true;
        return;
      }
      keptAhead_ += size;
      look.kept = size;
      look.reading = true;
      toRead_.push_back(nextToKeep_);
      if (waiting_ > 0) work_.notify_one();
    }
    ++nextToKeep_;
  }
}

void LookingAhead::giveRoom(std::string room) {
  if (room.capacity() == 0) return;
  const std::lock_guard lock(mutex_);
  rooms_.push_back(std::move(room));
}

void LookingAhead::hitsReported() { ++reports_; }

bool LookingAhead::stillTheSame(const std::string& name, const ReadText& text) const {
  toolkit::FileStatus now;
  return toolkit::platform::statusOfName(folder_, name, true, now) && now == text.status &&
         std::max(now.modifiedNs, now.changedNs) < text.readFromNs - kClockSteps;
}

toolkit::ReadFailure LookingAhead::take(std::size_t index, ReadText& text, Taken& taken) {
  const std::string& name = names_[index];
  std::optional<Look> ahead;
  bool userHadTime = false;
  if (!helpers_.empty()) {
    std::unique_lock lock(mutex_);
    taken_ = index;
    if (next_ > index) {
      // The search helps as well while its file is not ready.
      Look& look = looks_[index % kWindow];
      const auto ready = [&] { return look.done && !look.reading && !look.finding; };
      while (!ready() && helpOnce(search_, lock)) {
      }
      searchWaits_ = true;
      done_.wait(lock, ready);
      searchWaits_ = false;
      noLongerToFind(look);
      ahead = std::move(look);
      look = Look{};
      keptAhead_ -= ahead->kept;
      userHadTime =
          ahead->reportsBefore != reports_ && clock_.now() - ahead->openedAt >= kNoticeablePause;
    } else {
      next_ = index + 1;  // nobody looks at it yet: it is looked at here
    }
    readNearestNotKept();
    if (waiting_ > 0 && next_ < names_.size() && next_ - taken_ <= kWindow / 2) {
      work_.notify_all();
    }
  }
  taken = Taken{};
  if (ahead && !ahead->failure && ahead->looked != Looked::kNotKept &&
      (!userHadTime || stillTheSame(name, ahead->text))) {
    taken.mayHold = ahead->looked == Looked::kKept;
    if (taken.mayHold) {
      giveRoom(std::move(text.bytes));
      text = std::move(ahead->text);
      taken.hits = std::move(ahead->hits);
    }
    return {};
  }
  if (ahead) giveRoom(std::move(ahead->text.bytes));
  ScanLook look(scan_, nullptr, index);
  Looked looked = Looked::kNothing;
  const toolkit::ReadFailure failure = readIfItMayHold(folder_, name, look, text, looked);
  taken.mayHold = looked == Looked::kKept;
  return failure;
}

}  // namespace quillet
