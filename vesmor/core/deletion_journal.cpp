/*
 * Appends one tab-separated line per deletion event to a log that several processes may share, and
 * reads it back to find files that were set aside but neither deleted nor put back. The event
 * methods hand an Event to record(), which adds time, session and folder; append() then writes the
 * line under the mutex, opening the log and taking the session's lock on first use. leftovers()
 * replays the lines added since its last call into open_ and asks the session locks which entries
 * belong to sessions that have ended.
 */
#include "vesmor/core/deletion_journal.h"

#include <QDateTime>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "toolkit/core/error.h"
#include "vesmor/core/journal_line.h"

namespace fs = std::filesystem;

namespace vesmor {
namespace {

// The events, as the second field names them.
constexpr const char* kSetAside = "set aside";
constexpr const char* kDeleted = "deleted";
constexpr const char* kPutBack = "put back";
constexpr const char* kNotSetAside = "not set aside";
constexpr const char* kNotFound = "not found";
// This event and "deleted at once" neither open nor close an entry in readNewLines(); "set aside"
// opens one, and the others close it.
constexpr const char* kDeleting = "deleting";
constexpr const char* kDeletedAtOnce = "deleted at once";

// The fields of a line, by position.
enum Field : std::size_t {
  kTime,
  kEvent,
  kSession,
  kFolderId,
  kFolderPath,
  kPrivateName,
  kName,
  kKept,
  kFileId,
  // Nine: readNewLines() skips a line with fewer fields and ignores fields beyond these.
  kFieldCount
};

// The process number and eight random hex digits, such as 4711-0a1b2c3d. The random part keeps a
// process number that the system hands out again from naming an earlier session's lock file.
std::string newSession() {
  std::random_device random;
  char tail[16];
  std::snprintf(tail, sizeof tail, "%08x", static_cast<unsigned>(random()));
  return std::to_string(toolkit::platform::processId()) + "-" + tail;
}

// The local time, in the offset from UTC it had when the journal was opened
// (looked up once: asking the time zone every line costs several calls).
std::string timeNow(int offsetSeconds) {
  using namespace std::chrono;
  // The offset is added to the UTC clock, so the calendar fields taken from the sum are local
  // ones.
  const auto now = floor<seconds>(system_clock::now()) + seconds(offsetSeconds);
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(now - day);
  // The sign is printed on its own, so the minutes are taken without it: an offset of -12600
  // seconds gives 210 and prints as -03:30.
  const int minutes = std::abs(offsetSeconds) / 60;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld%c%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<long>(time.hours().count()),
                static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()), offsetSeconds < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return text;
}

}  // namespace

// The leading "#" is what makes readNewLines() pass over these lines; any line added here needs it
// too.
const char* const DeletionJournal::kHeader =
    "# Vesmor's journal of deletions: one line per event, its fields separated by tabs:\n"
    "# time, event, session, folder's id, folder, hidden name, name, kept file, file's id.\n"
    "# \"set aside\" is written before a copy leaves its folder for its hidden name;\n"
    "# \"deleted\" once it was found to hold the kept file's text still and was deleted;\n"
    "# \"put back\" when it got a name back instead (the name is the one it got);\n"
    "# \"not set aside\" when it never left, \"not found\" when a crash left no trace of it.\n"
    "# Where a copy is held for its deletion instead of being set aside, \"deleting\"\n"
    "# is written before it is marked to go and \"deleted at once\" after.\n"
    "# Bytes that are no text, tabs, line breaks and \"%\" stand as %XX.\n";

// Creates nothing on the disk: openForWriting() does that at the first line. file_ is built from
// folder_, which must therefore stay declared before it.
DeletionJournal::DeletionJournal(fs::path folder)
    : folder_(std::move(folder)),
      file_(folder_ / "deletions.log"),
      session_(newSession()),
      offsetFromUtc_(QDateTime::currentDateTime().offsetFromUtc()) {}

DeletionJournal::~DeletionJournal() {
  if (descriptor_ >= 0) toolkit::platform::closeDescriptor(descriptor_);
  // The lock goes with its descriptor; the file stays for whoever reads the
  // journal, and is removed once its session is seen to have ended.
  if (lock_ >= 0) toolkit::platform::closeDescriptor(lock_);
}

fs::path DeletionJournal::defaultFolder() {
  return toolkit::platform::userStateFolder() / (toolkit::platform::kWindows ? "Vesmor" : "vesmor");
}

// Device 2049 and inode 77 give "2049:77".
std::string DeletionJournal::identityText(const toolkit::FileStatus& status) {
  return std::to_string(status.device) + ":" + std::to_string(status.inode);
}

// Empty when the folder's status holds neither device nor inode. leftovers() finds nothing for
// such a folder, since the entries of all folders without an identity would look alike.
std::string DeletionJournal::folderIdentity(const toolkit::Folder& folder) {
  const toolkit::FileStatus& status = folder.status();
  if (status.device == 0 && status.inode == 0) return {};
  return identityText(status);
}

fs::path DeletionJournal::lockFile(const std::string& session) const {
  return folder_ / "sessions" / (session + ".lock");
}

// The session's lock is taken before its first line, so that no line of a
// running session is ever read as one of a session that ended.
void DeletionJournal::openForWriting() {
  if (descriptor_ >= 0) return;
  std::error_code ignored;
  fs::create_directories(folder_ / "sessions", ignored);
  // An earlier call may have taken the lock and then failed to open the log; the lock is kept and
  // only the opening is tried again.
  if (lock_ < 0) {
    if (const int error = toolkit::platform::holdLock(lockFile(session_), lock_); error != 0) {
      throw toolkit::Error("Cannot write the journal of deletions \"" +
                           toolkit::platform::bytesOf(file_) + "\". " +
                           toolkit::systemErrorDescription(error));
    }
  }
  // Opened into a local first, so that descriptor_ stays negative after a failure and the next
  // line tries again.
  int descriptor = -1;
  if (const int error = toolkit::platform::openForAppending(file_, descriptor); error != 0) {
    throw toolkit::Error("Cannot write the journal of deletions \"" +
                         toolkit::platform::bytesOf(file_) + "\". " +
                         toolkit::systemErrorDescription(error));
  }
  descriptor_ = descriptor;
  std::error_code sizeError;
  if (fs::file_size(file_, sizeError) == 0 && !sizeError) {
    toolkit::platform::writeAll(descriptor_, kHeader);
  }
}

// Expects no lock held: it takes mutex_ itself, over both the opening and the write, because
// openForWriting() changes descriptor_ and lock_. With mustSucceed false, a line that cannot be
// written is dropped without a word to the caller.
void DeletionJournal::append(const std::vector<std::string>& fields, bool mustSucceed) {
  const std::string line = journalLine(fields);
  const std::lock_guard lock(mutex_);
  try {
    openForWriting();
  } catch (const toolkit::Error&) {
    if (mustSucceed) throw;
    return;
  }
  // One write for the whole line: lines of several processes never mix.
  const int error = toolkit::platform::writeAll(descriptor_, line);
  if (error != 0 && mustSucceed) {
    throw toolkit::Error("Cannot write the journal of deletions \"" +
                         toolkit::platform::bytesOf(file_) + "\". " +
                         toolkit::systemErrorDescription(error));
  }
}

// One event of a file, as one line.
struct DeletionJournal::Event {
  const char* what;
  // Only referred to, which is enough because an Event lives no longer than the call to record()
  // it is made for.
  const toolkit::Folder& folder;
  std::string privateName;
  std::string name;
  std::string kept;
  std::string file;
};

// The fields must stand in the order of Field, by which readNewLines() picks them out; one that
// does not apply is passed empty to hold its place. The time is taken before append() locks, so
// lines of several threads may stand slightly out of time order.
void DeletionJournal::record(const Event& event, bool mustSucceed) {
  append({timeNow(offsetFromUtc_), event.what, session_, folderIdentity(event.folder),
          toolkit::platform::bytesOf(event.folder.path()), event.privateName, event.name,
          event.kept, event.file},
         mustSucceed);
}

void DeletionJournal::settingAside(const toolkit::Folder& folder, const std::string& privateName,
                                   const std::string& name, const std::string& kept,
                                   const toolkit::FileStatus& file) {
  record({kSetAside, folder, privateName, name, kept, identityText(file)}, true);
}

void DeletionJournal::deleted(const toolkit::Folder& folder, const std::string& privateName,
                              const std::string& name, const std::string& kept) {
  record({kDeleted, folder, privateName, name, kept, {}}, false);
}

// Folder and private name are enough to close the entry, so the kept file and the file's identity
// stay empty.
void DeletionJournal::putBack(const toolkit::Folder& folder, const std::string& privateName,
                              const std::string& nameNow) {
  record({kPutBack, folder, privateName, nameNow, {}, {}}, false);
}

void DeletionJournal::notSetAside(const toolkit::Folder& folder, const std::string& privateName) {
  record({kNotSetAside, folder, privateName, {}, {}, {}}, false);
}

void DeletionJournal::notFound(const toolkit::Folder& folder, const std::string& privateName) {
  record({kNotFound, folder, privateName, {}, {}, {}}, false);
}

// The private name is empty because the file keeps its own, so this line has no key that could
// match an entry.
void DeletionJournal::deleting(const toolkit::Folder& folder, const std::string& name,
                               const std::string& kept, const toolkit::FileStatus& file) {
  record({kDeleting, folder, {}, name, kept, identityText(file)}, true);
}

void DeletionJournal::deletedAtOnce(const toolkit::Folder& folder, const std::string& name,
                                    const std::string& kept) {
  record({kDeletedAtOnce, folder, {}, name, kept, {}}, false);
}

void DeletionJournal::flush() {
  const std::lock_guard lock(mutex_);
  if (descriptor_ >= 0) toolkit::platform::syncToDisk(descriptor_);
}

// Reads the lines appended since the last reading; a last line not yet
// whole is left for the next one.
void DeletionJournal::readNewLines() {
  // Expects mutex_ to be held. A log that cannot be opened, as before the first line ever written,
  // just adds nothing.
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  in.seekg(static_cast<std::streamoff>(readUpTo_));
  const std::string appended{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t whole = appended.rfind('\n');
  if (whole == std::string::npos) return;
  // With "a\nbc" appended, whole is 1 and the position moves on by 2; "bc" is read again next
  // time, together with its end.
  readUpTo_ += whole + 1;
  std::string_view rest(appended.data(), whole + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto fields = journalFields(line);
    // The position has already moved past this line, so one that cannot be parsed is not looked at
    // again.
    if (!fields || fields->size() < kFieldCount) continue;
    const std::vector<std::string>& f = *fields;
    sessionsSeen_.insert(f[kSession]);
    // Keyed by the folder's identity, not its path, so an entry is still found after the folder
    // was renamed.
    Key key{f[kFolderId], f[kPrivateName]};
    if (f[kEvent] == kSetAside) {
      open_[key] = {f[kSession], f[kPrivateName], f[kName], f[kKept], f[kFileId]};
    } else if (f[kEvent] != kDeletedAtOnce && f[kEvent] != kDeleting) {
      // Erasing a key that is not open does nothing, so a second closing line does no harm.
      open_.erase(key);
    }
  }
}

std::vector<DeletionJournal::Leftover> DeletionJournal::leftovers(const toolkit::Folder& folder) {
  const std::string folderId = folderIdentity(folder);
  const std::lock_guard lock(mutex_);
  readNewLines();
  // Asks for each session's lock once per call. The answers are not kept longer, because a session
  // running now may have ended by the next call.
  std::map<std::string, bool> ended;  // by session
  const auto hasEnded = [&](const std::string& session) {
    if (session == session_) return true;  // nothing of ours is in flight now
    const auto known = ended.find(session);
    if (known != ended.end()) return known->second;
    return ended[session] = !toolkit::platform::lockIsHeld(lockFile(session));
  };
  std::vector<Leftover> found;
  std::set<std::string> withOpenEntries;
  for (const auto& [key, entry] : open_) {
    // Collected for every folder, not just the one asked for: a session's lock file must stay
    // while it has an open entry anywhere.
    withOpenEntries.insert(entry.session);
    if (key.first == folderId && !folderId.empty() && hasEnded(entry.session)) {
      found.push_back(entry);
    }
  }
  // The lock files of sessions that ended with nothing left open go. A
  // session's lock is held before its first line, so none of these runs.
  for (auto session = sessionsSeen_.begin(); session != sessionsSeen_.end();) {
    // This session is left out by name, since hasEnded() answers true for it although its lock is
    // still in use.
    if (*session != session_ && !withOpenEntries.count(*session) && hasEnded(*session)) {
      std::error_code ignored;
      fs::remove(lockFile(*session), ignored);
      session = sessionsSeen_.erase(session);
    } else {
      ++session;
    }
  }
  return found;
}

}  // namespace vesmor
