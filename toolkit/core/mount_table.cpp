#include "toolkit/core/mount_table.h"

#include <algorithm>
#include <cstddef>

#include "toolkit/core/system/paths.h"

namespace toolkit {
namespace {

bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The table writes a blank, tab, line break or backslash in a field as "\"
// and three octal digits.
std::string unescaped(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
        isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
      text +=
          char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace

std::vector<MountTableEntry> parseMountTable(std::string_view text) {
  // A line: id, parent id, device, root within the file system, mount folder,
  // options, optional fields ended by "-", type, source, the file system's
  // options.
  constexpr std::size_t kMountFolder = 4;
  constexpr std::size_t kFirstOptional = 6;
  std::vector<MountTableEntry> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::vector<std::string_view> fields = fieldsOf(text.substr(start, end - start));
    start = end + 1;
    std::size_t separator = kFirstOptional;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    if (separator + 2 >= fields.size()) continue;
    entries.push_back({platform::pathOfBytes(unescaped(fields[kMountFolder])),
                       unescaped(fields[separator + 1]), unescaped(fields[separator + 2])});
  }
  return entries;
}

}  // namespace toolkit
