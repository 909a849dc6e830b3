#pragma once

#include <filesystem>
#include <functional>

// A named pipe that nobody writes: opening it the usual way waits for a
// writer forever. returnsUnaided() runs a call that must not wait for one; if
// it has not returned within a generous bound, the pipe is opened for writing
// once, which lets a waiting open go on, and the answer is false, so that a
// test fails instead of hanging. Windows has no such pipes in its folders:
// there the constructor throws, and tests skip before making one.
class UnwrittenFifo {
 public:
  explicit UnwrittenFifo(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  bool returnsUnaided(const std::function<void()>& call) const;

 private:
  // Opens the pipe for writing once without waiting, and closes it.
  void openForWritingOnce() const;

  std::filesystem::path path_;
};
