#pragma once

#include <QObject>
#include <functional>

namespace toolkit {

// An event handler of a window, bound to a control's event. It receives the
// control that raised the event.
using EventHandler = std::function<void(QObject* sender)>;

// Raises an event from code: the handler runs at once and its errors travel
// to the caller (so nested events end the outermost handler, as they should).
inline void raise(const EventHandler& handler, QObject* sender) {
  if (handler) handler(sender);
}

}  // namespace toolkit
