#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace toolkit {

// Where errors that escape an event handler go. The application installs its
// default error report (a message box); tests may install a recorder. Until
// one is installed, errors are written to standard error.
using ErrorReporter = std::function<void(const std::string& message)>;

// Installs a reporter and returns the one it replaces.
ErrorReporter setErrorReporter(ErrorReporter reporter);

// Hands an error's message to the installed reporter.
void reportError(const std::string& message);

// Runs an event handler so that an error it raises ends the handler, reaches
// the error report and never the event loop. Widgets call this at the point
// where an event enters the program; handlers called from inside other
// handlers are not guarded again, so an error travels to the outermost one.
template <typename Handler>
void guarded(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    reportError(error.what());
  } catch (...) {
    reportError("Unknown error");
  }
}

}  // namespace toolkit
