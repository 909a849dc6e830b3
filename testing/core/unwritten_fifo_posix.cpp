/*
 * Makes a named pipe on construction and can briefly open its writing end, sending nothing.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "testing/core/unwritten_fifo.h"

UnwrittenFifo::UnwrittenFifo(std::filesystem::path path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
}

void UnwrittenFifo::openForWritingOnce() const {
  // Without O_NONBLOCK this open would wait for a reader; with it, no reader means a failure at
  // once.
  const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
}
