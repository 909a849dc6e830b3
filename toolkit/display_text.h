#pragma once

#include <QString>
#include <string_view>

namespace toolkit {

// How bytes from the file system (file names, file texts) are shown: as UTF-8
// where they are valid UTF-8, otherwise as Windows-1250, the 8-bit code page
// of the Polish texts these programs grew up with. The bytes themselves are
// never changed; this is only their picture.
QString displayText(std::string_view bytes);

}  // namespace toolkit
