/*
 * Makes the random hidden names that copies carry while they are written or set aside, and clears
 * a folder of abandoned temporary ones. The names are only made here, not the files. What
 * randomName prints and what isTemporaryCopyName accepts must stay in step, or the clean-up misses
 * copies.
 */
#include "quillet/core/temporary_copies.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <system_error>

#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/replacing.h"

namespace quillet {
namespace {

constexpr std::string_view kPrefix = ".quillet-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 8;

bool isLowerHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace {

std::string randomName(int attempt, const char* suffix) {
  static std::mt19937 random{std::random_device{}()};
  char name[48];
  // The longest name takes 9 + 8 + 1 + 11 + 4 = 33 characters and the closing NUL, which fits the
  // 48.
  std::snprintf(name, sizeof name, ".quillet-%08x-%d%s", static_cast<unsigned>(random()), attempt,
                suffix);
  return name;
}

}  // namespace

std::string temporaryCopyName(int attempt) { return randomName(attempt, ".tmp"); }

std::string setAsideCopyName(int attempt) { return randomName(attempt, ".old"); }

bool isTemporaryCopyName(std::string_view name) {
  // The two cannot overlap in a short name, as the prefix ends in '-', which the suffix lacks;
  // both can then be cut off.
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  // Eight digits, the dash and at least one digit of the attempt make ten; the length is tested
  // first so that the index is in range.
  if (name.size() < kRandomDigits + 2 || name[kRandomDigits] != '-') return false;
  const std::string_view random = name.substr(0, kRandomDigits);
  const std::string_view attempt = name.substr(kRandomDigits + 1);
  return std::all_of(random.begin(), random.end(), isLowerHexDigit) &&
         std::all_of(attempt.begin(), attempt.end(), isDigit);
}

void removeAbandonedCopies(const std::filesystem::path& folder) {
  std::error_code error;
  // A folder that cannot be opened gives no round at all, and an error on the way ends the loop.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!isTemporaryCopyName(toolkit::platform::nameBytes(entry->path()))) continue;
    // One that its writer still holds, or that cannot go now, waits for the
    // next clean-up.
    (void)toolkit::platform::removeAbandonedFile(entry->path());
  }
}

}  // namespace quillet
