/*
 * Lowers the process's soft file size limit and later restores it. SIGXFSZ is ignored meanwhile,
 * since by default it would end the process before the write could fail.
 */
#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

#include "testing/core/file_size_limit.h"

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited{};
  ::getrlimit(RLIMIT_FSIZE, &limited);
  previousSoft_ = limited.rlim_cur;
  limited.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
    // The destructor does not run after a throwing constructor.
    std::signal(SIGXFSZ, previousHandler_);
    throw std::runtime_error("cannot limit file sizes");
  }
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previousSoft_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}
