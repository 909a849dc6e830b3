/*
 * Runs a call on its own thread and reports whether it returned within 20 seconds without a
 * writer's help; an exception counts as a return.
 */
#include "testing/core/unwritten_fifo.h"

#include <chrono>
#include <future>
#include <thread>

bool UnwrittenFifo::returnsUnaided(const std::function<void()>& call) const {
  std::packaged_task<void()> task(call);
  std::future<void> done = task.get_future();
  std::thread caller(std::move(task));
  const bool unaided = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  // Repeated because the call may open the pipe several times; join would otherwise hang.
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    openForWritingOnce();
  }
  caller.join();
  return unaided;
}
