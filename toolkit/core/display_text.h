#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// The code pages that bytes from the file system (file texts, file names) are
// read in. One rule decides, one line or one path component at a time: bytes
// that are valid UTF-8 are UTF-8, any others are Windows-1250, the 8-bit code
// page of the Polish texts these programs grew up with. Deciding per line
// keeps one stray Windows-1250 byte from garbling a whole UTF-8 file. The
// bytes themselves are never changed: this is only how they are read.
enum class CodePage { kUtf8, kWindows1250 };

// The code page of one line (or one path component), given without breaks.
CodePage codePageOf(std::string_view line);

// Text typed by the user (UTF-8) as the bytes the code page spells it with;
// nothing when the code page cannot hold one of its characters.
std::optional<std::string> encodedIn(CodePage codePage, std::string_view utf8);

// Bytes decoded in the given code page (a piece of a line in its line's code
// page).
QString decodedIn(CodePage codePage, std::string_view bytes);

// One line (or path component) decoded in its code page. Every byte of a
// Windows-1250 line is one character; a byte-order mark is kept as a
// character, so that no byte goes unshown.
QString decodedLine(std::string_view line);

// How bytes are shown: each line (CR LF, lone CR and lone LF end a line and
// are kept as they are) decoded in its own code page.
QString displayText(std::string_view bytes);

// How a path is shown: each component (between separators) decoded in its
// own code page, so that a folder named in Windows-1250 inside a UTF-8 path
// shows right.
QString displayPath(std::string_view bytes);

}  // namespace toolkit
