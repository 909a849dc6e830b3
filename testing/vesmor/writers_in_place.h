#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesmor {

// Other programs that keep writing into files in place while Vesmor deletes
// copies: pairs of files "a<i>.txt" and "b<i>.txt" start with the pair's text;
// writers rewrite each "b" file again and again, now with the pair's text,
// now with a text of their own, always of the same size, and, when asked,
// put the file's old times back after each write. A "b" file that is gone is
// written anew. The "a" files are never written, and no two files but a pair
// ever hold one text: a "b" file may only be deleted while it holds its
// pair's text (and an "a" file while its "b" file does). Whatever a writer
// last wrote into a file must survive somewhere.
class WritersInPlace {
 public:
  WritersInPlace(std::filesystem::path folder, int pairs, bool restoreTimes, int writers = 2);
  ~WritersInPlace();
  WritersInPlace(const WritersInPlace&) = delete;
  WritersInPlace& operator=(const WritersInPlace&) = delete;

  // Stops the writers (for good).
  void stop();
  // The writes done so far.
  long writes() const { return writes_; }
  // The last texts the writers left in the files that are found nowhere in
  // the folder, after stop().
  std::vector<std::string> lostTexts() const;
  // Whether a file of that name may be deleted while it holds these bytes:
  // a "b" file only while it holds its pair's text.
  static bool mayDelete(const std::string& name, const std::string& bytes);

 private:
  void write(int writer);

  std::filesystem::path folder_;
  int pairs_;
  bool restoreTimes_;
  std::atomic<bool> stopping_{false};
  std::atomic<long> writes_{0};
  std::vector<std::string> lastWritten_;  // by pair; each pair has one writer
  std::vector<std::thread> threads_;
};

}  // namespace vesmor
