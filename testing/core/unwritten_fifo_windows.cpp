/*
 * Construction throws here, so no object exists on which the empty openForWritingOnce could be
 * called.
 */
#include <stdexcept>

#include "testing/core/unwritten_fifo.h"

UnwrittenFifo::UnwrittenFifo(std::filesystem::path path) : path_(std::move(path)) {
  throw std::runtime_error("Windows folders hold no named pipes");
}

void UnwrittenFifo::openForWritingOnce() const {}
