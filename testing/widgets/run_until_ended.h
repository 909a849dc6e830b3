#pragma once

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace toolkit {

// Runs the program's message loop with the window, as the program's main()
// does, and the action from inside it. The exit code the loop ended with, or
// nothing when the loop had not ended within the bound and was stopped.
std::optional<int> runUntilEnded(QWidget& window, std::function<void()> action,
                                 std::chrono::milliseconds bound = std::chrono::seconds(5));

}  // namespace toolkit
