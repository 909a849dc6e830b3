/*
 * Appends a line for each step of a deletion, and reads the log and the sessions' lock files back
 * to tell which hidden files may get their names again. Lines that must precede a change go
 * through record() with mustSucceed, which first begins the session and throws on failure; lines
 * that follow a change are written if they can be. `ownOpen_` counts this session's files set
 * aside and not yet closed, and decides in the destructor whether the lock's file may go. `mutex_`
 * guards the session's first line and `seenEnded_`.
 */
#include "vesmor/core/deletion_journal.h"

#include <QDateTime>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <system_error>

#include "toolkit/core/error.h"
#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"
#include "vesmor/core/journal_line.h"
#include "vesmor/core/journal_reading.h"
#include "vesmor/core/set_aside.h"

namespace fs = std::filesystem;

namespace vesmor {
namespace {

// The events, as the second field names them.
constexpr const char* kSession = "session";
constexpr const char* kSetAside = "set aside";
constexpr const char* kDeleted = "deleted";
constexpr const char* kPutBack = "put back";
constexpr const char* kNotSetAside = "not set aside";
constexpr const char* kDeleting = "deleting";
constexpr const char* kDeletedAtOnce = "deleted at once";

// The fields of a line, by position.
enum Field : std::size_t {
  // This is the order in which record(), beginSession() and the deleted() for several files hand
  // the fields to journalLine(). The readers below index by it, so a change must be made in all of
  // them, and would misread the lines already written.
  kTime,
  kEvent,
  kSessionField,
  kFolderId,
  kFolderPath,
  kPrivateName,
  kName,
  kKept,
  kFileId,
};

constexpr std::string_view kLockSuffix = ".lock";

// 128 random bits: no two sessions ever share a name, and no name of a user's
// own file is ever taken for one of a session.
std::string newSession() {
  std::random_device random;
  std::string session;
  // Each part is 32 bits, padded with zeros to 8 digits, so the name has exactly the 32 digits
  // isSessionName() asks for. Without the padding a small number would shorten it, and
  // endedSessions() would pass over the session's lock.
  for (int part = 0; part < 4; ++part) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    session += digits;
  }
  return session;
}

bool isSessionName(std::string_view name) {
  return name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The name older Vesmors gave a session: its process's number, "-", 8
// hexadecimal digits.
bool isOlderSessionName(std::string_view name) {
  const std::size_t dash = name.find('-');
  // For example "4711-0a1b2c3d": the dash is at 4, the length is 13 = 4 + 9, with decimal digits
  // before the dash and lower-case hexadecimal ones after it. A name that begins with the dash has
  // no process number and is refused.
  return dash != std::string_view::npos && dash > 0 &&
         name.substr(0, dash).find_first_not_of("0123456789") == std::string_view::npos &&
         name.size() == dash + 9 &&
         name.substr(dash + 1).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The local time, in the offset from UTC it had when the journal was opened
// (looked up once: asking the time zone every line costs several calls).
std::string timeNow(int offsetSeconds) {
  using namespace std::chrono;
  // The offset is added before the split into day and time, so the date moves along with the hour:
  // with 7200, 23:30 UTC on 31 January becomes 01:30 on 1 February.
  const auto now = floor<seconds>(system_clock::now()) + seconds(offsetSeconds);
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(now - day);
  // The sign is printed on its own, so the minutes must be positive: an offset of -12600 seconds
  // gives 210 minutes and the ending "-03:30".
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

std::string folderIdentity(const toolkit::Folder& folder) {
  const toolkit::FileStatus& status = folder.status();
  // Two zeros count as an unknown identity and give an empty text. As "0:0", all folders without
  // an identity would look like the same one to olderLeftovers().
  if (status.device == 0 && status.inode == 0) return {};
  return DeletionJournal::identityText(status);
}

}  // namespace

const char* const DeletionJournal::kHeader =
    "# Vesmor's journal of deletions: one line per event, its fields separated by tabs:\n"
    "# time, event, session, folder's id, folder, hidden name, name, kept file, file's id.\n"
    "# \"session\" begins a Vesmor's lines; its hidden names begin \".vesmor-<session>-\".\n"
    "# \"set aside\" is written before a copy leaves its folder for its hidden name;\n"
    "# \"deleted\" once it was found to hold the kept file's text still and was deleted;\n"
    "# \"put back\" when it got a name back instead (the name is the one it got);\n"
    "# \"not set aside\" when it never left.\n"
    "# Where a copy is held for its deletion instead of being set aside, \"deleting\"\n"
    "# is written before it is marked to go and \"deleted at once\" after.\n"
    "# Bytes that are no text, tabs, line breaks and \"%\" stand as %XX.\n"
    "# Older lines are in deletions.log.1 (the newest) to deletions.log.4.\n";

// The members are initialised in the order the class declares them: `file_` needs `folder_`, and
// lockFile() needs both `folder_` and `session_`. Moving a declaration could make one read another
// before it is built.
DeletionJournal::DeletionJournal(fs::path folder)
    : folder_(std::move(folder)),
      session_(newSession()),
      offsetFromUtc_(QDateTime::currentDateTime().offsetFromUtc()),
      file_(folder_ / "deletions.log", kHeader),
      lock_(lockFile(session_)) {}

DeletionJournal::~DeletionJournal() {
  const std::lock_guard lock(mutex_);
  // While a file of this session may still be hidden, the lock's file must stay: a later
  // endedSessions() learns of the session by finding it.
  lock_.release(ownOpen_ == 0);
}

fs::path DeletionJournal::defaultFolder() {
  return toolkit::platform::userStateFolder() / (toolkit::platform::kWindows ? "Vesmor" : "vesmor");
}

std::string DeletionJournal::identityText(const toolkit::FileStatus& status) {
  return std::to_string(status.device) + ":" + std::to_string(status.inode);
}

fs::path DeletionJournal::lockFile(const std::string& session) const {
  return folder_ / "sessions" / toolkit::platform::pathOfBytes(session + std::string(kLockSuffix));
}

// Files left by ended sessions are closed through the same methods, and must not lower `ownOpen_`,
// which counts this session's files alone.
bool DeletionJournal::isOwn(const std::string& privateName) const {
  const auto parsed = parsePrivateName(privateName);
  return parsed && parsed->session == session_;
}

void DeletionJournal::throwCannotWrite(toolkit::SystemError error) const {
  throw toolkit::Error("Cannot write the journal of deletions \"" +
                       toolkit::platform::bytesOf(file_.path()) + "\". " +
                       toolkit::systemErrorDescription(error));
}

// Once per session, before its first file leaves: the session's lock and its
// first line on the disk. Its files need nothing more to be found again.
void DeletionJournal::beginSession() {
  // The lock's folder is made again with it, should it go.
  if (const toolkit::SystemError error = lock_.hold()) throwCannotWrite(error);
  // Looked at first without the mutex, so that later events need not wait for it, and again under
  // it: two threads can both pass the first test, and the second must not write another session
  // line.
  if (sessionBegun_) return;
  const std::lock_guard lock(mutex_);
  if (sessionBegun_) return;
  const std::string line =
      journalLine({timeNow(offsetFromUtc_), kSession, session_, {}, {}, {}, {}, {}, {}});
  if (const toolkit::SystemError error = file_.append(line)) throwCannotWrite(error);
  if (const toolkit::SystemError error = file_.sync()) throwCannotWrite(error);
  // Set only once the line is synced. If the append or the sync throws, it stays false and the
  // next event that must succeed tries again.
  sessionBegun_ = true;
}

// One event of a file, as one line.
struct DeletionJournal::Event {
  const char* what;
  const toolkit::Folder& folder;
  std::string privateName;
  std::string name;
  std::string kept;
  std::string file;
};

// With mustSucceed the line comes before a change to the folder, so a failure has to throw and
// stop the caller. Without it the change has already happened, and a failed append is ignored.
void DeletionJournal::record(const Event& event, bool mustSucceed) {
  const std::string line =
      journalLine({timeNow(offsetFromUtc_), event.what, session_, folderIdentity(event.folder),
                   toolkit::platform::bytesOf(event.folder.path()), event.privateName, event.name,
                   event.kept, event.file});
  if (mustSucceed) beginSession();
  const toolkit::SystemError error = file_.append(line);
  if (error && mustSucceed) throwCannotWrite(error);
}

void DeletionJournal::settingAside(const toolkit::Folder& folder, const std::string& privateName,
                                   const std::string& name, const std::string& kept,
                                   const toolkit::FileStatus& file) {
  record({kSetAside, folder, privateName, name, kept, identityText(file)}, true);
  // Counted after the line is written: when record() throws, nothing is set aside, and a count
  // raised earlier would never come down.
  ++ownOpen_;
}

void DeletionJournal::deleted(const toolkit::Folder& folder, const std::string& privateName,
                              const std::string& name, const std::string& kept) {
  record({kDeleted, folder, privateName, name, kept, {}}, false);
  // The count falls even when the line could not be written, for the file is no longer hidden
  // either way.
  if (isOwn(privateName)) closedOwn();
}

void DeletionJournal::deleted(const toolkit::Folder& folder, const std::vector<Freed>& files) {
  if (files.empty()) return;
  const std::string time = timeNow(offsetFromUtc_);
  const std::string folderId = folderIdentity(folder);
  const std::string folderPath = toolkit::platform::bytesOf(folder.path());
  // The lines are gathered for a single append, sharing one time and one folder identity. Its
  // result is ignored, and the counts below are lowered regardless.
  std::string lines;
  for (const Freed& file : files) {
    lines += journalLine({time,
                          kDeleted,
                          session_,
                          folderId,
                          folderPath,
                          file.privateName,
                          file.name,
                          file.kept,
                          {}});
  }
  (void)file_.append(lines);
  for (const Freed& file : files) {
    if (isOwn(file.privateName)) closedOwn();
  }
}

void DeletionJournal::putBack(const toolkit::Folder& folder, const std::string& privateName,
                              const std::string& nameNow) {
  record({kPutBack, folder, privateName, nameNow, {}, {}}, false);
  if (isOwn(privateName)) closedOwn();
}

void DeletionJournal::notSetAside(const toolkit::Folder& folder, const std::string& privateName) {
  record({kNotSetAside, folder, privateName, {}, {}, {}}, false);
  // settingAside() counted the file before it was to leave, so one that never left has to be taken
  // off again.
  if (isOwn(privateName)) closedOwn();
}

void DeletionJournal::deleting(const toolkit::Folder& folder, const std::string& name,
                               const std::string& kept, const toolkit::FileStatus& file) {
  // The private name stays empty and `ownOpen_` is untouched, since the file never leaves its name
  // and there is nothing to put back. The session is begun all the same, and a failure throws.
  record({kDeleting, folder, {}, name, kept, identityText(file)}, true);
}

void DeletionJournal::deletedAtOnce(const toolkit::Folder& folder, const std::string& name,
                                    const std::string& kept) {
  record({kDeletedAtOnce, folder, {}, name, kept, {}}, false);
}

bool DeletionJournal::beginSessionNow() noexcept {
  try {
    beginSession();
    return true;
  } catch (...) {
    // The cause is not lost: the session stays unbegun, so the next settingAside() or deleting()
    // goes through beginSession() again and throws if it still fails.
    return false;
  }
}

void DeletionJournal::flush() {
  if (const toolkit::SystemError error = file_.sync()) throwCannotWrite(error);
}

void DeletionJournal::flushQuietly() noexcept { (void)file_.sync(); }

void DeletionJournal::closedOwn() {
  // Lowers the count by one but never below zero, where the destructor's test for zero would fail.
  // When another thread changed the count meanwhile, the exchange fails and loads the new value
  // into `open`, and the loop tries again with it or stops at zero.
  for (std::int64_t open = ownOpen_; open > 0;) {
    if (ownOpen_.compare_exchange_weak(open, open - 1)) return;
  }
}

DeletionJournal::EndedSessions DeletionJournal::endedSessions() {
  EndedSessions ended;
  const std::lock_guard lock(mutex_);
  if (ownOpen_ > 0) ended.sessions.insert(session_);
  std::error_code error;
  // A folder that is missing or cannot be read ends the walk without throwing; the sessions
  // gathered up to then are still returned.
  for (fs::directory_iterator entry(folder_ / "sessions", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = toolkit::platform::nameBytes(entry->path());
    if (name.size() <= kLockSuffix.size() ||
        name.compare(name.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) != 0) {
      continue;
    }
    const std::string session = name.substr(0, name.size() - kLockSuffix.size());
    const bool older = isOlderSessionName(session);
    // This session was dealt with above, by its count. Files whose names fit neither form of
    // session are not taken for locks.
    if (session == session_ || (!older && !isSessionName(session))) continue;
    // A session found ended is not asked about again. One whose lock was not free is not
    // remembered, so the next call asks afresh, as it may have ended by then.
    if (!seenEnded_.count(session)) {
      if (toolkit::platform::lockState(entry->path()) != toolkit::platform::LockState::kFree) {
        continue;
      }
      seenEnded_.insert(session);
    }
    // Older sessions are only reported as a flag; their files are looked up in the journal's
    // lines, by olderLeftovers().
    if (older) {
      ended.older = true;
    } else {
      ended.sessions.insert(session);
    }
  }
  return ended;
}

std::optional<std::string> DeletionJournal::nameSetAsideAs(const std::string& privateName) {
  std::optional<std::string> name;
  for (const fs::path& file : JournalFile::generations(file_.path())) {
    forEachJournalRecord(file, [&](const std::vector<std::string>& fields) {
      // The reading goes on after a match, so `!name` keeps the first one found in a file; the
      // older files are then not read.
      if (!name && fields[kEvent] == kSetAside && fields[kPrivateName] == privateName) {
        name = fields[kName];
      }
    });
    if (name) break;
  }
  return name;
}

std::vector<DeletionJournal::OlderLeftover> DeletionJournal::olderLeftovers(
    const toolkit::Folder& folder, const std::set<std::string>& names) {
  const std::string folderId = folderIdentity(folder);
  // Without a folder identity no line can be matched to this folder, and an empty one would match
  // the lines of other folders that had none.
  if (folderId.empty() || names.empty()) return {};
  struct Open {
    std::string session;
    OlderLeftover leftover;
  };
  std::map<std::string, Open> open;  // by private name
  const auto generations = JournalFile::generations(file_.path());
  // The generations are replayed from the oldest to the newest, so that a closing line comes after
  // the one it closes. With "set aside" in deletions.log.1 and "deleted" in deletions.log, the
  // entry is opened and then erased; the other way round the file would be reported as left over.
  for (auto file = generations.rbegin(); file != generations.rend(); ++file) {
    forEachJournalRecord(*file, [&](const std::vector<std::string>& fields) {
      if (fields[kFolderId] != folderId || !names.count(fields[kPrivateName])) return;
      const std::string& event = fields[kEvent];
      if (event == kSetAside) {
        open[fields[kPrivateName]] = {fields[kSessionField],
                                      {fields[kPrivateName], fields[kName], fields[kFileId]}};
      } else if (event != kDeleting && event != kDeletedAtOnce && event != kSession) {
        // Every event not named above closes the entry, an unknown one too: in doubt the file is
        // not reported.
        open.erase(fields[kPrivateName]);
      }
    });
  }
  std::vector<OlderLeftover> found;
  for (auto& [privateName, entry] : open) {
    if (!isOlderSessionName(entry.session)) continue;
    const auto state = toolkit::platform::lockState(lockFile(entry.session));
    // A missing lock file counts as ended here, because the session is known from the journal's
    // lines. In endedSessions() it is the lock file itself that reveals the session.
    if (state == toolkit::platform::LockState::kFree ||
        state == toolkit::platform::LockState::kMissing) {
      found.push_back(std::move(entry.leftover));
    }
  }
  return found;
}

}  // namespace vesmor
