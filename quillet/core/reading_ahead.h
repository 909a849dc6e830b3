#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "quillet/core/text_reading.h"
#include "toolkit/core/folder.h"

namespace quillet {

// Reads the next listed file of a folder-wide search on a thread of its own
// while the current one is searched, so that reading and searching go on at
// once on two processors. That pays for files large enough that searching
// one takes about as long as handing the next over: the next file is read
// ahead once the current one holds at least kWorthReadingAhead bytes.
//
// A file read ahead is used only as the file it is: when its turn comes, its
// name must still lead to that very file, unchanged since it was opened and
// not changed shortly before (a write within one step of the file clock
// would not show in its times). Otherwise, and when it could not be read
// ahead, it is read again then, so that what is searched, and any failure,
// is what reading it at its turn gives.
class ReadingAhead {
 public:
  // The folder and the names must outlive this object.
  ReadingAhead(const toolkit::Folder& folder, const std::vector<std::string>& names);
  // Stops the reading; waits for a file being read.
  ~ReadingAhead();
  ReadingAhead(const ReadingAhead&) = delete;
  ReadingAhead& operator=(const ReadingAhead&) = delete;

  static constexpr std::size_t kWorthReadingAhead = std::size_t{256} << 10;

  // The file names[index] as it is now, for indices asked for one after the
  // other; the next one is read ahead meanwhile where that pays. The bytes
  // that `text` holds are room to read into: a search that hands the bytes
  // of the file it is done with back in here reads every file into one of
  // two buffers, which keep their memory from file to file.
  toolkit::ReadFailure take(std::size_t index, ReadText& text);

 private:
  struct Read {
    ReadText text;
    toolkit::ReadFailure failure;
  };

  void readWhenAsked();
  void readAhead(std::size_t index, std::string room);
  bool stillTheSame(const std::string& name, const ReadText& text) const;

  const toolkit::Folder& folder_;
  const std::vector<std::string>& names_;
  const bool spareProcessor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::size_t> asked_;  // the file to read ahead, until it is read
  std::optional<std::size_t> readIndex_;
  Read read_;  // names_[*readIndex_] once it is read; before, the room to read into
  bool stopping_ = false;
  std::thread reader_;  // started when first asked
};

}  // namespace quillet
