#pragma once

#include <string>

#include "toolkit/core/message_boxes.h"

namespace toolkit {

// The report of an error that ended an event handler: one message box with
// errorReportText(message), the application title as caption, one OK button
// and the stop icon.
void showDefaultErrorReport(MessageBoxes& boxes, const std::string& applicationTitle,
                            const std::string& message);

}  // namespace toolkit
