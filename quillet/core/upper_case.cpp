/*
 * Upper-cases whole strings byte by byte, with the copying form built on the in-place one.
 */
#include "quillet/core/upper_case.h"

namespace quillet {

std::string upperCased(std::string_view text) {
  std::string result(text);
  upperCaseInPlace(result);
  return result;
}

void upperCaseInPlace(std::string& text) {
  for (char& byte : text) byte = upperCased(byte);
}

}  // namespace quillet
