#include "vesmor/core/set_aside.h"

#include <atomic>
#include <cerrno>
#include <charconv>

#include "toolkit/core/platform.h"

namespace vesmor {
namespace {

// The longest file name most file systems allow, in bytes.
constexpr std::size_t kLongestName = 255;

std::string privateNameFor(const std::string& name, unsigned long number, bool cut) {
  std::string privateName(kPrivateNamePrefix);
  privateName += std::to_string(toolkit::platform::processId());
  privateName += '-';
  privateName += std::to_string(number);
  if (!cut) return privateName + '-' + name;
  privateName += '~';
  const std::size_t room =
      kLongestName > privateName.size() ? kLongestName - privateName.size() : 0;
  return privateName + name.substr(name.size() > room ? name.size() - room : 0);
}

bool readNumber(std::string_view& text, long& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

SetAside setAside(FolderCalls& calls, const toolkit::Folder& folder, const std::string& name) {
  static std::atomic<unsigned long> lastNumber{0};
  bool cut = false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string privateName = privateNameFor(name, ++lastNumber, cut);
    const int error = calls.renameNoReplace(folder, name, privateName);
    if (error == 0) return {privateName, 0};
    if (error == ENAMETOOLONG && !cut) {
      cut = true;
      continue;
    }
    if (error != EEXIST) return {{}, error};
  }
  return {{}, EEXIST};
}

bool putBack(FolderCalls& calls, const toolkit::Folder& folder, const std::string& privateName,
             const std::string& name) {
  if (calls.renameNoReplace(folder, privateName, name) == 0) return true;
  return calls.renameNoReplace(folder, privateName, privateName.substr(1)) == 0;
}

std::optional<PrivateName> parsePrivateName(const std::string& privateName) {
  std::string_view rest(privateName);
  if (rest.substr(0, kPrivateNamePrefix.size()) != kPrivateNamePrefix) return std::nullopt;
  rest.remove_prefix(kPrivateNamePrefix.size());
  PrivateName parsed;
  long number = 0;
  if (!readNumber(rest, parsed.process) || rest.empty() || rest.front() != '-') return std::nullopt;
  rest.remove_prefix(1);
  if (!readNumber(rest, number) || rest.size() < 2) return std::nullopt;
  if (rest.front() == '-') {
    parsed.name = std::string(rest.substr(1));
  } else if (rest.front() != '~') {
    return std::nullopt;
  }
  return parsed;
}

}  // namespace vesmor
