#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesmor {

// One line of the journal of deletions: fields separated by tabs, each field
// written so that any file name (line breaks, tabs, bytes that are no UTF-8,
// 255 bytes) reads back exactly, while a name in UTF-8 stays readable as it
// is. "%", tabs, line breaks and other control bytes are written as "%XX";
// so is every byte of 128 and above in a field that is no valid UTF-8.
std::string encodedField(std::string_view bytes);
// The bytes an encoded field stands for; nothing when it is malformed.
std::optional<std::string> decodedField(std::string_view field);

// The line of these fields, ending in "\n".
std::string journalLine(const std::vector<std::string>& fields);
// The fields of one line (without its "\n"); nothing when a field is
// malformed.
std::optional<std::vector<std::string>> journalFields(std::string_view line);

}  // namespace vesmor
