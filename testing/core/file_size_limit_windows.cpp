/*
 * Refuses construction with an exception, so the destructor has nothing to undo.
 */
#include <stdexcept>

#include "testing/core/file_size_limit.h"

FileSizeLimit::FileSizeLimit(std::uint64_t) {
  throw std::runtime_error("Windows limits no file sizes");
}

FileSizeLimit::~FileSizeLimit() = default;
