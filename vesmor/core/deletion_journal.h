#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/folder.h"
#include "toolkit/core/platform.h"

namespace vesmor {

// The journal of deletions: the user's record of what was deleted, when, and
// as a copy of which file, and what lets a file set aside by a process that
// then crashed get its name back. Plain text, appended by every Vesmor that
// deletes, in the user's state folder (~/.local/state/vesmor/deletions.log,
// %LOCALAPPDATA%\Vesmor\deletions.log on Windows); see kHeader for its lines.
//
// Each process writes as a session of its own, and holds a lock on the
// session's file for as long as it runs; a session whose lock nobody holds
// has ended, however it ended, and whatever process now has its number.
class DeletionJournal {
 public:
  // A file set aside (see set_aside.h), neither deleted nor put back yet.
  struct Leftover {
    std::string session;
    std::string privateName;
    std::string name;
    std::string kept;
    std::string file;  // which file was set aside: see identityText()
  };

  // The journal in the folder given (created, with its parents, when the
  // first line is written).
  explicit DeletionJournal(std::filesystem::path folder = defaultFolder());
  ~DeletionJournal();
  DeletionJournal(const DeletionJournal&) = delete;
  DeletionJournal& operator=(const DeletionJournal&) = delete;

  static std::filesystem::path defaultFolder();
  // The journal's file.
  const std::filesystem::path& file() const { return file_; }

  // Written before the file is set aside, and on the disk's way before the
  // rename can be: throws toolkit::Error "Cannot write the journal of
  // deletions "<file>". <system description>" when it cannot be written;
  // nothing may then be set aside.
  void settingAside(const toolkit::Folder& folder, const std::string& privateName,
                    const std::string& name, const std::string& kept,
                    const toolkit::FileStatus& file);
  // What became of it. These lines only complete the record: one that cannot
  // be written leaves the entry open, and an open entry whose file is no
  // longer there is closed when leftovers are looked for.
  void deleted(const toolkit::Folder& folder, const std::string& privateName,
               const std::string& name, const std::string& kept);
  void putBack(const toolkit::Folder& folder, const std::string& privateName,
               const std::string& nameNow);
  void notSetAside(const toolkit::Folder& folder, const std::string& privateName);
  // An open entry whose file is not under its hidden name (a crash came
  // before the rename or after the deletion): nothing to put back.
  void notFound(const toolkit::Folder& folder, const std::string& privateName);
  // Written before a file held for its deletion is marked to go (where the
  // system holds a file for its deletion instead of setting it aside), with
  // the settingAside rule: it throws when it cannot be written, and nothing
  // may then be deleted. It opens no entry: the file never leaves its name.
  void deleting(const toolkit::Folder& folder, const std::string& name, const std::string& kept,
                const toolkit::FileStatus& file);
  // Deleted at once, without being set aside first.
  void deletedAtOnce(const toolkit::Folder& folder, const std::string& name,
                     const std::string& kept);

  // The files set aside in this folder that are neither deleted nor put back,
  // of sessions that have ended and of this one (call it while this process
  // deletes nothing). Reads only what was appended since the last call.
  std::vector<Leftover> leftovers(const toolkit::Folder& folder);

  // Waits until every line written so far is on the disk.
  void flush();

  // How a file or folder is named in the journal: its device and its number
  // there.
  static std::string identityText(const toolkit::FileStatus& status);

  static const char* const kHeader;

 private:
  struct Event;
  void record(const Event& event, bool mustSucceed);
  void append(const std::vector<std::string>& fields, bool mustSucceed);
  void openForWriting();
  std::filesystem::path lockFile(const std::string& session) const;
  void readNewLines();
  static std::string folderIdentity(const toolkit::Folder& folder);

  const std::filesystem::path folder_;
  const std::filesystem::path file_;
  const std::string session_;
  const int offsetFromUtc_;

  std::mutex mutex_;
  int descriptor_ = -1;
  int lock_ = -1;

  // Read so far: the open entries by folder and private name (a private name
  // holds its process's number and a count: the same one is never open
  // twice), and every session seen. Any session may close an entry.
  std::uint64_t readUpTo_ = 0;
  using Key = std::pair<std::string, std::string>;
  std::map<Key, Leftover> open_;
  std::set<std::string> sessionsSeen_;
};

}  // namespace vesmor
