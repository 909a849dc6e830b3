#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// Windows-1250, the 8-bit code page of Polish texts on Windows, by a table of
// its own: Qt knows it only through ICU, which a Qt built without ICU (for
// Windows) lacks. The five bytes the code page leaves unassigned stand for the
// control characters of the same number, as Windows decodes them.
QString decodedAsWindows1250(std::string_view bytes);
// Nothing when the text holds a character the code page has not.
std::optional<std::string> encodedAsWindows1250(const QString& text);

}  // namespace toolkit
