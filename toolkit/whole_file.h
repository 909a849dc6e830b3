#pragma once

#include <cstddef>
#include <string>

namespace toolkit {

// The most text one text view holds: loading a larger file fails with
// "Text exceeds memo capacity".
inline constexpr std::size_t kTextViewCapacity = std::size_t{256} << 20;  // 256 MiB

// Reads the whole file, named relative to the current directory or by an
// absolute path, as bytes. Throws toolkit::Error with
//   "Cannot open file "<full path>". <system description>"
// when it cannot be opened, "Text exceeds memo capacity" when it holds more
// than kTextViewCapacity bytes and "Stream read error" when reading fails.
std::string readWholeFile(const std::string& name);

// The failures of loading a file into a text view, with the texts every reader
// of whole files reports them by.
[[noreturn]] void throwCannotOpenFile(const std::string& name, int errorNumber);
[[noreturn]] void throwTextTooLarge();
[[noreturn]] void throwReadError();

// The full path under which error texts name a file: absolute names as they
// are, others behind the current directory.
std::string fullPathForMessages(const std::string& name);

}  // namespace toolkit
