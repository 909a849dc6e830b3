/*
 * Keeps one reporter for the whole process and sends messages to standard error while none is set.
 */
#include "toolkit/core/guarded.h"

#include <cstdio>

namespace toolkit {
namespace {

ErrorReporter& installedReporter() {
  // Built on the first call, so static initializers elsewhere can use it.
  static ErrorReporter reporter;
  return reporter;
}

}  // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter) {
  return std::exchange(installedReporter(), std::move(reporter));
}

void reportError(const std::string& message) {
  if (const auto& reporter = installedReporter()) {
    reporter(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

}  // namespace toolkit
