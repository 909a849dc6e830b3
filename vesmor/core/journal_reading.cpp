#include "vesmor/core/journal_reading.h"

#include <memory>
#include <optional>
#include <string_view>

#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/files.h"
#include "vesmor/core/journal_line.h"

namespace vesmor {
namespace {

constexpr std::size_t kPiece = std::size_t{64} << 10;
// No record is this long (its longest fields are a path and three names);
// longer runs without a line break are no records, and are skipped.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The record a line holds: the whole line, or, when something else runs into
// it from the left, the last part of it that begins with a time and reads as
// a whole record. A part that begins inside a record has fewer fields than a
// record, so it never reads as one.
std::optional<std::vector<std::string>> recordAt(std::string_view part) {
  if (!isJournalTime(part.substr(0, part.find('\t')))) return std::nullopt;
  auto fields = journalFields(part);
  if (!fields || fields->size() != kJournalFields) return std::nullopt;
  return fields;
}

std::optional<std::vector<std::string>> recordIn(std::string_view line) {
  if (auto whole = recordAt(line)) return whole;
  for (std::size_t start = line.size(); start-- > 1;) {
    if (!isDigit(line[start])) continue;
    if (auto found = recordAt(line.substr(start))) return found;
  }
  return std::nullopt;
}

void visitLine(std::string_view line,
               const std::function<void(const std::vector<std::string>&)>& visit) {
  if (line.empty() || line.front() == '#') return;
  if (const auto fields = recordIn(line)) visit(*fields);
}

}  // namespace

bool isJournalTime(std::string_view field) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd+dd:dd";
  if (field.size() != kShape.size()) return false;
  for (std::size_t at = 0; at < kShape.size(); ++at) {
    const char wanted = kShape[at];
    const char seen = field[at];
    if (wanted == 'd'   ? !isDigit(seen)
        : wanted == '+' ? seen != '+' && seen != '-'
                        : seen != wanted)
      return false;
  }
  return true;
}

void forEachJournalRecord(const std::filesystem::path& file,
                          const std::function<void(const std::vector<std::string>&)>& visit) {
  int descriptor = -1;
  if (toolkit::platform::openOwnFileForReading(file, descriptor)) return;
  std::string line;
  bool skipping = false;  // within a run too long to be a record
  const auto piece = std::make_unique<char[]>(kPiece);
  for (std::size_t offset = 0;;) {
    std::size_t read = 0;
    if (toolkit::platform::readAt(descriptor, piece.get(), kPiece, offset, read) || read == 0)
      break;
    offset += read;
    std::string_view rest(piece.get(), read);
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view part = rest.substr(0, end);
      if (!skipping) line.append(part);
      if (line.size() > kLongestLine) {
        line.clear();
        skipping = true;
      }
      if (end == std::string_view::npos) break;
      if (!skipping) visitLine(line, visit);
      line.clear();
      skipping = false;
      rest.remove_prefix(end + 1);
    }
  }
  // The last line is whole only when it ends with a line break: a line still
  // being written is left for the next reading.
  toolkit::platform::closeDescriptor(descriptor);
}

}  // namespace vesmor
