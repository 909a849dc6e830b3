/*
 * Undoes the hexadecimal escapes of a link name in one pass, copying all other bytes unchanged.
 */
#include "toolkit/core/device_label_name.h"

#include <cstddef>

namespace toolkit {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string labelOfLinkName(std::string_view name) {
  std::string label;
  label.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // All four bytes must be there and both digits valid; a cut-off escape such as "\x2" is copied
    // as it stands.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        hexValue(name[i + 2]) >= 0 && hexValue(name[i + 3]) >= 0) {
      label += char(hexValue(name[i + 2]) * 16 + hexValue(name[i + 3]));
      i += 3;
    } else {
      label += name[i];
    }
  }
  return label;
}

}  // namespace toolkit
