#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

// A named pipe that nobody writes: opening it the usual way waits for a
// writer forever. returnsUnaided() runs a call that must not wait for one; if
// it has not returned within a generous bound, the pipe is opened for writing
// once, which lets a waiting open go on, and the answer is false, so that a
// test fails instead of hanging.
class UnwrittenFifo {
 public:
  explicit UnwrittenFifo(std::filesystem::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
  }

  const std::filesystem::path& path() const { return path_; }

  bool returnsUnaided(const std::function<void()>& call) const {
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread caller(std::move(task));
    const bool unaided = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    caller.join();
    return unaided;
  }

 private:
  std::filesystem::path path_;
};
