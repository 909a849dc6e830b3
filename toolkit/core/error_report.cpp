/*
 * Closes a message with a period: "Disk full" becomes "Disk full.", while "Stop!" stays.
 */
#include "toolkit/core/error_report.h"

namespace toolkit {

std::string errorReportText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace toolkit
