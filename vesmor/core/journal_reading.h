#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vesmor {

// Reads a journal file of deletions line by line, as a stream: memory stays
// small whatever the file's size. Each record reaches `visit` as its fields
// (see journal_line.h). Comments are skipped, and so is whatever is no whole
// record: a line cut by a full disk or a power cut, and bytes that never were
// a line. A record that such a piece runs into (an older journal's cut line
// followed by the next process's line) is still found, as it begins with its
// time. A file that is no regular file of the user's own is not read, and
// neither is one that cannot be opened.
void forEachJournalRecord(const std::filesystem::path& file,
                          const std::function<void(const std::vector<std::string>&)>& visit);

// The number of fields of a record.
inline constexpr std::size_t kJournalFields = 9;

// Whether a field is a record's time, "2027-01-04T13:20:21+01:00".
bool isJournalTime(std::string_view field);

}  // namespace vesmor
