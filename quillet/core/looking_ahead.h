#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "quillet/core/expression_scan.h"
#include "quillet/core/hit_finding.h"
#include "quillet/core/text_reading.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/folder.h"

namespace quillet {

// Looks at the listed files of a folder-wide search ahead of the one
// searched, on every other processor the process may use: each file is read
// in pieces and looked at for the expression (readIfItMayHold), at most
// kWindow files ahead. A file that may hold it is kept whole while the texts
// kept ahead stay within kKeptAhead bytes (one file alone may be larger);
// beyond that it is read whole later, nearest first, as the search takes the
// texts kept before it. A text kept ahead has its line breaks made LF, and
// helpers with nothing else to do find its first hits, the farthest text
// first, so that the search seldom waits for one. The search takes the files
// one by one in list order, so what it reports and asks keeps its order.
//
// A file looked at ahead is taken as it was looked at when no hit was
// reported since, or when it was looked at less than kNoticeablePause before
// its turn: the search could as well have reached it a moment sooner, and no
// user answers a hit's boxes that fast. Else the user may have changed files
// while the boxes waited, and the look is used only for the file it is: its
// name must still lead to that very file, unchanged since it was opened and
// not changed shortly before (a write within one step of the file clock would
// not show in its times). Otherwise, and when it could not be read ahead, the
// file is looked at again at its turn, so that what is searched, and any
// failure, is what reading it then gives.
class LookingAhead {
 public:
  // The folder, the names, the scan and the clock must outlive this object.
  // Helpers: how many threads look ahead; with none every file is looked at
  // its turn.
  LookingAhead(const toolkit::Folder& folder, const std::vector<std::string>& names,
               const ExpressionScan& scan, unsigned helpers = defaultHelpers(),
               const toolkit::Clock& clock = toolkit::Clock::steady());
  // Stops the looks; waits for the files being read.
  ~LookingAhead();
  LookingAhead(const LookingAhead&) = delete;
  LookingAhead& operator=(const LookingAhead&) = delete;

  // One helper for every processor beside the searching thread's.
  static unsigned defaultHelpers();

  static constexpr std::size_t kWindow = 256;
  static constexpr std::uint64_t kKeptAhead = std::uint64_t{16} << 20;
  // Hits found ahead in one file, at most; the search finds the rest.
  static constexpr std::size_t kHitsAhead = std::size_t{1} << 16;
  static constexpr std::size_t kWorthFindingAhead = std::size_t{64} << 10;
  // Files looked at in a row while they are smaller than kWorthFindingAhead.
  static constexpr std::size_t kBatch = 8;

  // The first hits of a text kept ahead, and where the search goes on.
  struct HitsAhead {
    std::vector<FoundHit> hits;
    HitFinder rest;
    bool complete = false;  // no hit follows the last
  };
  struct Taken {
    bool mayHold = false;  // then `text` holds the whole file
    std::optional<HitsAhead> hits;
  };

  // The file names[index] as it is now, for indices asked for one after the
  // other: whether it may hold the expression, its whole text in `text`, and
  // perhaps its first hits. The bytes that `text` holds are room to read
  // into; a search that hands the bytes of the file it is done with back in
  // here reads into rooms that keep their memory from file to file.
  toolkit::ReadFailure take(std::size_t index, ReadText& text, Taken& taken);

  // The search has reported hits of a file: the user may have changed files
  // while their boxes waited.
  void hitsReported();

  static constexpr auto kNoticeablePause = std::chrono::milliseconds(50);

 private:
  class ScanLook;
  struct Look {
    bool done = false;
    bool reading = false;    // being read whole, after it was not kept
    bool finding = false;    // its hits are being found
    bool findAhead = false;  // kept, and its hits are to be found ahead
    Looked looked = Looked::kNothing;
    ReadText text;  // the whole file when kept; else only its status
    toolkit::ReadFailure failure;
    std::uint64_t kept = 0;      // bytes counted against kKeptAhead
    unsigned reportsBefore = 0;  // hitsReported() before the file was opened
    toolkit::Clock::TimePoint openedAt;
    std::optional<HitsAhead> hits;
  };

  void helpWhileAhead();
  bool mayLookFurther(std::size_t ahead) const;
  // What a thread that helps keeps from one look to the next.
  struct Helper {
    std::string pieces;      // the room of the pieces it looks at
    std::size_t batch = 1;   // how many files it looks at in a row
    std::vector<Look> done;  // its looks until they are handed over
  };
  // Does one thing a helper does, if there is one; false when there is none.
  bool helpOnce(Helper& helper, std::unique_lock<std::mutex>& lock);
  void lookAt(std::size_t first, std::size_t count, Helper& helper,
              std::unique_lock<std::mutex>& lock);
  void readWhole(std::size_t index, std::unique_lock<std::mutex>& lock);
  std::string spareRoom();
  std::optional<std::size_t> farthestWithoutHits() const;
  void keptWhole(Look& look);
  void noLongerToFind(Look& look);
  void findHits(std::size_t index, std::unique_lock<std::mutex>& lock);
  bool mayKeep(std::uint64_t size) const;
  void readNearestNotKept();
  void giveRoom(std::string room);
  bool stillTheSame(const std::string& name, const ReadText& text) const;

  const toolkit::Folder& folder_;
  const std::vector<std::string>& names_;
  const ExpressionScan& scan_;
  const toolkit::Clock& clock_;
  std::mutex mutex_;
  std::condition_variable work_;  // work for the helpers, or the end
  std::condition_variable done_;  // the file the search waits for is done
  std::vector<Look> looks_;       // names_[i] in looks_[i % kWindow]
  std::size_t next_ = 0;          // the first file nobody looks at yet
  std::size_t taken_ = 0;         // the file the search takes now
  std::size_t nextToKeep_ = 0;    // files before it are kept or need not be
  bool waitingForRoom_ = false;   // the file at nextToKeep_ waits for room
  std::deque<std::size_t> toRead_;
  std::uint64_t keptAhead_ = 0;
  unsigned waiting_ = 0;  // helpers waiting for work
  bool searchWaits_ = false;
  std::size_t toFind_ = 0;  // looks with findAhead
  std::atomic<unsigned> reports_ = 0;
  std::vector<std::string> rooms_;
  Helper search_;  // the search, when it helps
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace quillet
