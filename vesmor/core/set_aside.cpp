/*
 * Builds and reads the private names that hide files in their folder, and makes the renames to and
 * from them. privateNameFor() joins the prefix, the session, a running number and the file's name,
 * and parsePrivateName() takes these pieces apart again by their separators. setAside() and
 * putBack() each report a failed rename to the caller, who decides whether to try again with
 * another name.
 */
#include "vesmor/core/set_aside.h"

#include <atomic>

namespace vesmor {
namespace {

// The longest file name most file systems allow, in bytes.
constexpr std::size_t kLongestName = 255;

constexpr std::size_t kSessionDigits = 32;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading run of characters that pass `accepted`.
template <typename Accepted>
std::size_t runOf(std::string_view text, Accepted accepted) {
  std::size_t length = 0;
  while (length < text.size() && accepted(text[length])) ++length;
  return length;
}

}  // namespace

std::string privateNameFor(std::string_view session, const std::string& name, bool cut) {
  // One counter for the whole process, raised atomically, so asking twice for the same file gives
  // two different names, on different threads too.
  static std::atomic<unsigned long> lastNumber{0};
  std::string privateName(kPrivateNamePrefix);
  privateName += session;
  privateName += '-';
  privateName += std::to_string(++lastNumber);
  // With a 32-digit session and number 7 the name so far has 8 + 32 + 1 + 1 = 42 bytes, so a file
  // name of up to 212 bytes fits whole behind the "-".
  if (!cut && privateName.size() + 1 + name.size() <= kLongestName) {
    return privateName + '-' + name;
  }
  privateName += '~';
  // In the same example a 250-byte name has 212 bytes of room behind the "~" and loses its first
  // 38.
  const std::size_t room =
      kLongestName > privateName.size() ? kLongestName - privateName.size() : 0;
  return privateName + name.substr(name.size() > room ? name.size() - room : 0);
}

std::optional<PrivateName> parsePrivateName(std::string_view privateName) {
  if (privateName.substr(0, kPrivateNamePrefix.size()) != kPrivateNamePrefix) return std::nullopt;
  std::string_view rest = privateName.substr(kPrivateNamePrefix.size());
  PrivateName parsed;
  const std::size_t hexDigits = runOf(rest, isHexDigit);
  const std::size_t digits = runOf(rest, isDigit);
  std::size_t owner = 0;  // the session's digits, or the process's
  // The session is tried first, because one made of decimal digits alone would pass for a process
  // number too.
  if (hexDigits == kSessionDigits && rest.size() > hexDigits && rest[hexDigits] == '-') {
    parsed.session = rest.substr(0, hexDigits);
    owner = hexDigits;
  } else if (digits > 0 && rest.size() > digits && rest[digits] == '-') {
    owner = digits;
  } else {
    return std::nullopt;
  }
  rest.remove_prefix(owner + 1);
  const std::size_t number = runOf(rest, isDigit);
  // At least one byte of name must follow the separator: "7-" is refused, "7-a" is not.
  if (number == 0 || rest.size() <= number + 1 || (rest[number] != '-' && rest[number] != '~')) {
    return std::nullopt;
  }
  parsed.cut = rest[number] == '~';
  parsed.name = rest.substr(number + 1);
  return parsed;
}

std::string visibleNameOf(const std::string& privateName) { return privateName.substr(1); }

toolkit::SystemError setAside(FolderCalls& calls, const toolkit::Folder& folder,
                              const std::string& name, const std::string& privateName) {
  return calls.renameToFreshName(folder, name, privateName);
}

std::optional<std::string> putBack(FolderCalls& calls, const toolkit::Folder& folder,
                                   const std::string& privateName, const std::string& name) {
  // Any error here, not just a taken name, leads to the attempt with the visible name.
  if (!calls.renameNoReplace(folder, privateName, name)) return name;
  const std::string visible = visibleNameOf(privateName);
  if (!calls.renameToFreshName(folder, privateName, visible)) return visible;
  return std::nullopt;
}

}  // namespace vesmor
