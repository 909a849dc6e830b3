/*
 * Shows the report through whichever boxes the caller hands in, so replaced boxes receive it too.
 */
#include "toolkit/widgets/default_error_report.h"

#include "toolkit/core/error_report.h"

namespace toolkit {

void showDefaultErrorReport(MessageBoxes& boxes, const std::string& applicationTitle,
                            const std::string& message) {
  boxes.messageBox(errorReportText(message), applicationTitle, kOk | kStopIcon);
}

}  // namespace toolkit
