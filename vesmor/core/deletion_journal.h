#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "toolkit/core/folder.h"
#include "vesmor/core/journal_file.h"
#include "vesmor/core/session_lock.h"

namespace vesmor {

// The journal of deletions: the user's record of what was deleted, when, and
// as a copy of which file; and what tells which files a crash left set aside
// (see set_aside.h) are this user's to put back. Plain text, appended by
// every Vesmor that deletes, in the user's state folder
// (~/.local/state/vesmor/deletions.log, %LOCALAPPDATA%\Vesmor\deletions.log on
// Windows; see kHeader for its lines), bounded (see JournalFile).
//
// Each process writes as a session of its own, named by 128 random bits, and
// holds the session's lock (see SessionLock) for as long as it runs: a
// session whose lock nobody holds has ended, however it ended. A file set
// aside carries its session's name in its own, so it is found again by that
// name alone, whatever became of the journal's lines (a power cut, a full
// disk), of the disk's device number or of the files' numbers (a volume
// mounted again, a FAT stick). Thread-safe.
class DeletionJournal {
 public:
  // The journal in the folder given (created, with its parents, when the
  // first line is written).
  explicit DeletionJournal(std::filesystem::path folder = defaultFolder());
  // The session's lock goes; so does its file when no file of the session
  // can be hidden any more.
  ~DeletionJournal();
  DeletionJournal(const DeletionJournal&) = delete;
  DeletionJournal& operator=(const DeletionJournal&) = delete;

  static std::filesystem::path defaultFolder();
  // The journal's file.
  const std::filesystem::path& file() const { return file_.path(); }
  // This process's session: 32 hexadecimal digits.
  const std::string& session() const { return session_; }

  // Written before the file is set aside: throws toolkit::Error "Cannot write
  // the journal of deletions "<file>". <system description>" when it cannot
  // be written, or when the session's lock cannot be held and put on the
  // disk; nothing may then be set aside.
  void settingAside(const toolkit::Folder& folder, const std::string& privateName,
                    const std::string& name, const std::string& kept,
                    const toolkit::FileStatus& file);
  // What became of it. These lines only complete the record: one that cannot
  // be written is left out.
  void deleted(const toolkit::Folder& folder, const std::string& privateName,
               const std::string& name, const std::string& kept);
  // The same for several files of one folder, in one write.
  struct Freed {
    std::string privateName;
    std::string name;
    std::string kept;
  };
  void deleted(const toolkit::Folder& folder, const std::vector<Freed>& files);
  void putBack(const toolkit::Folder& folder, const std::string& privateName,
               const std::string& nameNow);
  void notSetAside(const toolkit::Folder& folder, const std::string& privateName);
  // Written before a file held for its deletion is marked to go (where the
  // system holds a file for its deletion instead of setting it aside), with
  // the settingAside rule: it throws when it cannot be written, and nothing
  // may then be deleted.
  void deleting(const toolkit::Folder& folder, const std::string& name, const std::string& kept,
                const toolkit::FileStatus& file);
  // Deleted at once, without being set aside first.
  void deletedAtOnce(const toolkit::Folder& folder, const std::string& name,
                     const std::string& kept);

  // The sessions whose files set aside may wait hidden now and are to be put
  // back: those that ended, and this one while any of its files may be
  // hidden (ask while this process deletes nothing). `older` tells whether
  // sessions of Vesmors before sessions had names ended with files open.
  struct EndedSessions {
    std::set<std::string> sessions;
    bool older = false;
    bool any() const { return older || !sessions.empty(); }
  };
  EndedSessions endedSessions();

  // The whole name of the file set aside under a cut private name, while the
  // journal still holds it.
  std::optional<std::string> nameSetAsideAs(const std::string& privateName);

  // A file set aside by a Vesmor before sessions had names, neither deleted
  // nor put back, of a session that ended: in the folder, among `names`.
  struct OlderLeftover {
    std::string privateName;
    std::string name;
    std::string file;  // which file was set aside: see identityText()
  };
  std::vector<OlderLeftover> olderLeftovers(const toolkit::Folder& folder,
                                            const std::set<std::string>& names);

  // Begins the session now (its lock and first line on the disk, see
  // settingAside), where it would begin with the first file set aside: for a
  // caller that expects to set files aside soon and has other work to do
  // meanwhile. False when it cannot; settingAside then says why.
  bool beginSessionNow() noexcept;

  // Waits until every line written so far is on the disk; throws the
  // journal's error when that fails.
  void flush();
  // The same, for a pass that ends by another error.
  void flushQuietly() noexcept;

  // How a file or folder is named in the journal: its device and its number
  // there.
  static std::string identityText(const toolkit::FileStatus& status);

  static const char* const kHeader;

 private:
  struct Event;
  void record(const Event& event, bool mustSucceed);
  void beginSession();
  [[noreturn]] void throwCannotWrite(toolkit::SystemError error) const;
  std::filesystem::path lockFile(const std::string& session) const;
  bool isOwn(const std::string& privateName) const;
  void closedOwn();

  const std::filesystem::path folder_;
  const std::string session_;
  const int offsetFromUtc_;

  JournalFile file_;
  SessionLock lock_;
  std::mutex mutex_;  // for the session's first line and the sessions seen
  std::atomic<bool> sessionBegun_{false};
  // Files of this session set aside and neither deleted nor back under a name.
  std::atomic<std::int64_t> ownOpen_{0};
  // Sessions seen to have ended stay so: their names are never used again.
  std::set<std::string> seenEnded_;
};

}  // namespace vesmor
