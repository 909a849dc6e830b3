// The journal of deletions: what it records, how names read back, and how the
// files a crash left set aside come back when their folder is listed.

#include "vesmor/core/deletion_journal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/core/temp_folder.h"
#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/crashing_vesmor.h"
#include "tests/vesmor/core/folder_actions.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/files.h"
#include "vesmor/core/journal_file.h"
#include "vesmor/core/journal_line.h"
#include "vesmor/core/journal_reading.h"
#include "vesmor/core/leftover_restore.h"

using Names = std::vector<std::string>;

namespace {

const std::string kText = "Ala ma kota\r\nkot ma Ale\r\n";

// The journal's lines without its comments, each as its fields.
std::vector<std::vector<std::string>> journalEntries(const vesmor::DeletionJournal& journal) {
  std::vector<std::vector<std::string>> entries;
  std::istringstream lines(readAll(journal.file()));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() == '#') continue;
    entries.push_back(vesmor::journalFields(line).value_or(std::vector<std::string>{"malformed"}));
  }
  return entries;
}

}  // namespace

TEST(JournalLine, AnyNameReadsBackExactly) {
  const std::vector<std::string> names = {
      "plain.txt",
      "zażółć gęślą jaźń.txt",                       // UTF-8 stays readable
      "\xb1\xe6\xea.txt",                            // Windows-1250: no UTF-8
      "tab\there, line\nbreak, return\r, 100%.txt",  // what would split a line
      std::string(255, 'x'),
      "",
  };
  const std::string line = vesmor::journalLine(names);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_NE(line.find("zażółć gęślą jaźń.txt"), std::string::npos);
  EXPECT_EQ(vesmor::journalFields(line.substr(0, line.size() - 1)), names);
  EXPECT_EQ(vesmor::journalFields("a%4"), std::nullopt);
  EXPECT_EQ(vesmor::journalFields("a%zz"), std::nullopt);
}

// The record tells what was deleted, where and as a copy of which file, and
// that every file set aside was freed.
TEST(DeletionJournal, RecordsEachDeletionAndTheFileItCopied) {
  TempFolder folder, state;
  folder.write("a.txt", kText);
  folder.write("b.txt", kText);
  folder.write("c.txt", "other");
  vesmor::DeletionJournal journal(state.path());
  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

  EXPECT_EQ(clickButton1(ops, vesmor::systemFolderCalls(), journal).error, "");

  auto entries = journalEntries(journal);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0][1], "session");
  EXPECT_EQ(entries[0][2], journal.session());
  entries.erase(entries.begin());
  EXPECT_EQ(entries[0][1], "set aside");
  EXPECT_EQ(entries[1][1], "deleted");
  for (const auto& entry : entries) {
    EXPECT_EQ(entry[2], journal.session());
    ASSERT_EQ(entry.size(), 9u);
    EXPECT_EQ(entry[4], folder.path().string());
    EXPECT_TRUE(isPrivate(entry[5])) << entry[5];
    EXPECT_EQ(entry[6], "b.txt");
    EXPECT_EQ(entry[7], "a.txt");
  }
  EXPECT_EQ(entries[0][5], entries[1][5]);
  EXPECT_EQ(readAll(journal.file()).rfind(vesmor::DeletionJournal::kHeader, 0), 0u);
  EXPECT_TRUE(vesmor::leftoversIn(journal, toolkit::Folder(folder.path())).empty());
}

// A journal that cannot be written lets nothing leave the folder: the click
// stops with an error naming it.
TEST(DeletionJournal, NothingIsSetAsideWhenTheJournalCannotBeWritten) {
  TempFolder folder, state;
  folder.write("a.txt", kText);
  folder.write("b.txt", kText);
  state.write("file", "");  // a file where the journal's folder would be
  vesmor::DeletionJournal journal(state.path() / "file" / "vesmor");
  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

  const Button1Click click = clickButton1(ops, vesmor::systemFolderCalls(), journal);

  EXPECT_EQ(click.error, "Cannot write the journal of deletions \"" + journal.file().string() +
                             "\". Not a directory");
  EXPECT_TRUE(ops.deletedNames().empty());
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"a.txt", kText}, {"b.txt", kText}}));
}

namespace {

Names listedAfterRestoring(vesmor::DeletionJournal& journal, const fs::path& folder) {
  toolkit::Folder held(folder);
  vesmor::restoreLeftovers(journal, vesmor::systemFolderCalls(), held);
  return toolkit::readFileList(std::move(held), "*.txt").names;
}

}  // namespace

// A crash between setting a file aside and freeing it leaves the file hidden;
// the next listing of its folder, by any Vesmor, gives it its name back
// (another one when its name was taken meanwhile, and its whole name when the
// hidden one had to be cut), so that it is listed, counted and compared. A
// file of a Vesmor still running is left to it.
TEST(LeftoverRestore, FilesACrashLeftHiddenAreListedAgain) {
  const std::string longName = std::string(251, 'x') + ".txt";  // 255 bytes
  struct Case {
    std::string title;
    std::string candidate;
    bool nameTaken;
    Names listed;
  };
  const std::vector<Case> cases = {
      {"its name is free", "b.txt", false, {"a.txt", "b.txt"}},
      {"its name was taken", "b.txt", true, {"a.txt", "b.txt", "vesmor-#-#-b.txt"}},
      {"its hidden name was cut", longName, false, {"a.txt", longName}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder, state;
    folder.write("a.txt", kText);
    folder.write(c.candidate, kText);
    CrashingVesmor crashed(folder.path(), state.path(), false);
    if (c.nameTaken) folder.write(c.candidate, "new");
    vesmor::DeletionJournal journal(state.path());

    Names listed = listedAfterRestoring(journal, folder.path());

    for (auto& name : listed) name = shownAs(name);
    EXPECT_EQ(listed, c.listed);

    Contents expected{{"a.txt", kText}, {c.candidate, c.nameTaken ? "new" : kText}};
    if (c.nameTaken) expected["vesmor-#-#-" + c.candidate] = kText;
    EXPECT_EQ(contentsOf(folder.path()), expected);
    EXPECT_TRUE(vesmor::leftoversIn(journal, toolkit::Folder(folder.path())).empty());
  }
}

TEST(LeftoverRestore, AFileOfAVesmorStillRunningComesBackOnlyOnceItEnds) {
  TempFolder folder, state;
  folder.write("a.txt", kText);
  folder.write("b.txt", kText);
  CrashingVesmor running(folder.path(), state.path(), true);
  vesmor::DeletionJournal journal(state.path());

  EXPECT_EQ(listedAfterRestoring(journal, folder.path()), Names{"a.txt"});
  running.kill();
  EXPECT_EQ(listedAfterRestoring(journal, folder.path()), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"a.txt", kText}, {"b.txt", kText}}));
}

// The session of the one Vesmor that used the state folder.
std::string onlySessionIn(const fs::path& state) {
  std::vector<std::string> sessions;
  for (const auto& entry : fs::directory_iterator(state / "sessions")) {
    sessions.push_back(entry.path().stem().string());
  }
  EXPECT_EQ(sessions.size(), 1u);
  return sessions.empty() ? std::string() : sessions.front();
}

// Only files of this user's sessions that ended come back: a user's own files
// and folders that merely look like files set aside are never touched, nor
// are files of sessions this user's journal does not know (another user's,
// in a shared folder).
TEST(LeftoverRestore, OnlyFilesOfThisUsersEndedSessionsComeBack) {
  TempFolder folder, state;
  folder.write("a.txt", kText);
  folder.write("b.txt", kText);
  { CrashingVesmor crashed(folder.path(), state.path(), false); }
  const std::string ended = onlySessionIn(state.path());
  const std::string unknown(32, 'f');
  folder.write(".vesmor-" + unknown + "-2-c.txt", kText);
  folder.write(".vesmor-999998-2-settings.ini", "mine");
  fs::create_directory(folder.path() / (".vesmor-" + ended + "-3-backup"));
  vesmor::DeletionJournal journal(state.path());

  EXPECT_EQ(listedAfterRestoring(journal, folder.path()), (Names{"a.txt", "b.txt"}));
  EXPECT_TRUE(folder.exists(".vesmor-" + unknown + "-2-c.txt"));
  EXPECT_TRUE(folder.exists(".vesmor-999998-2-settings.ini"));
  EXPECT_TRUE(fs::is_directory(folder.path() / (".vesmor-" + ended + "-3-backup")));
}

// A file that a Vesmor before sessions had names left set aside still comes
// back, while its journal's line names it, its process has ended and its
// hidden name holds the very file the line names; the journal is read as a
// stream, however long it has grown.
TEST(LeftoverRestore, FilesOlderVesmorsLeftComeBackWhileTheJournalNamesThem) {
  const std::string hidden = ".vesmor-4242-1-b.txt";
  const std::string session = "4242-0badf00d";
  struct Case {
    const char* title;
    bool otherFileTookTheName;
    bool stillRuns;
    bool deletedSince;
    Names listed;
  };
  const std::vector<Case> cases = {
      {"named by the journal", false, false, false, {"a.txt", "b.txt"}},
      {"another file took its hidden name", true, false, false, {"a.txt"}},
      {"its Vesmor still runs", false, true, false, {"a.txt"}},
      {"deleted since, as the journal says", false, false, true, {"a.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder, state;
    folder.write("a.txt", kText);
    folder.write(hidden, kText);
    const toolkit::Folder held(folder.path());
    toolkit::FileStatus file;
    ASSERT_TRUE(toolkit::platform::statusOfName(held, hidden, false, file));
    const auto line = [&](const std::string& event) {
      return vesmor::journalLine({"2026-12-01T10:00:00+01:00", event, session,
                                  vesmor::DeletionJournal::identityText(held.status()),
                                  folder.path().string(), hidden, "b.txt", "a.txt",
                                  vesmor::DeletionJournal::identityText(file)});
    };
    std::string journalText = vesmor::DeletionJournal::kHeader;
    for (int other = 0; other < 60'000; ++other) journalText += line("deleted at once");
    journalText += line("set aside");
    if (c.deletedSince) journalText += line("deleted");
    state.write("deletions.log", journalText);
    fs::create_directory(state.path() / "sessions");
    state.write("sessions/" + session + ".lock", "");
    int running = -1;
    if (c.stillRuns) {
      ASSERT_EQ(
          toolkit::platform::holdLock(state.path() / "sessions" / (session + ".lock"), running),
          toolkit::SystemError());
    }
    if (c.otherFileTookTheName) {
      folder.write(".other", kText);
      fs::rename(folder.path() / ".other", folder.path() / hidden);
    }
    vesmor::DeletionJournal journal(state.path());

    EXPECT_EQ(listedAfterRestoring(journal, folder.path()), c.listed);
    if (running >= 0) toolkit::platform::closeDescriptor(running);
  }
}

// The journal's sessions/ folder removed while a Vesmor works (a user
// clearing state folders): another Vesmor listing the folder meanwhile
// leaves the working one's file alone, and the working one ends its click as
// always, its lock made again before its next file leaves.
TEST(LeftoverRestore, AWorkingVesmorsFileStaysItsOwnWhenItsLockFileIsRemoved) {
  TempFolder folder, state;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder.write(name, kText);
  int paused[2], resume[2];
  ASSERT_EQ(::pipe(paused), 0);
  ASSERT_EQ(::pipe(resume), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);
    vesmor::DeletionJournal journal(state.path());
    ActingFolderCalls calls;
    bool once = false;
    calls.afterRename = [&](const std::string&, const std::string& to) {
      if (!isPrivate(to) || std::exchange(once, true)) return;
      char go = 0;
      if (::write(paused[1], "!", 1) != 1 || ::read(resume[0], &go, 1) != 1) ::_exit(3);
    };
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    const Button1Click click = clickButton1(ops, calls, journal);
    const bool relocked = fs::exists(state.path() / "sessions" / (journal.session() + ".lock"));
    ::_exit(click.error.empty() && ops.deletedNames().size() == 2 && relocked ? 0 : 1);
  }
  char signal = 0;
  ASSERT_EQ(::read(paused[0], &signal, 1), 1);
  fs::remove_all(state.path() / "sessions");
  // The working Vesmor looks for its lock file again before its next file
  // leaves, once its last look is that old.
  std::this_thread::sleep_for(vesmor::SessionLock::kLookServes + std::chrono::milliseconds(5));
  vesmor::DeletionJournal other(state.path());

  EXPECT_EQ(listedAfterRestoring(other, folder.path()), (Names{"a.txt", "c.txt"}));
  ASSERT_EQ(::write(resume[1], "!", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"c.txt", kText}}));
}

// A Vesmor killed at any moment of its click loses no text: once the folder is
// listed again, every text is there, and nothing stays hidden. Half the
// moments are counted from the start, half from the first file set aside, so
// that some fall while files are on their way out however slow the machine.
TEST(LeftoverRestore, KilledAtRandomMomentsLosesNothing) {
  constexpr int kRounds = 40;
  std::mt19937 random(20261215);
  int killedWithFilesAside = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder, state;
    std::set<std::string> texts;
    for (int file = 0; file < 60; ++file) {
      const std::string text = "text " + std::to_string(file % 12) + "\n";
      folder.write("f" + std::to_string(100 + file) + ".txt", text);
      texts.insert(text);
    }
    int firstAside[2];
    ASSERT_EQ(::pipe(firstAside), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(firstAside[0]);
      vesmor::DeletionJournal journal(state.path());
      ActingFolderCalls slowDisk;  // frees wait for the device, so files wait set aside
      std::atomic<bool> told = false;
      slowDisk.afterRename = [&](const std::string&, const std::string& to) {
        if (isPrivate(to) && !told.exchange(true)) {
          [[maybe_unused]] const auto written = ::write(firstAside[1], "!", 1);
        }
      };
      slowDisk.onRemove = [](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return toolkit::SystemError();
      };
      vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
      clickButton1(ops, slowDisk, journal);
      ::_exit(0);
    }
    ::close(firstAside[1]);
    if (round % 2 == 1) {
      pollfd told = {firstAside[0], POLLIN, 0};
      EXPECT_EQ(::poll(&told, 1, 20000), 1) << "no file was set aside";
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    }
    ::close(firstAside[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    for (const auto& [name, bytes] : contentsOf(folder.path()))
      killedWithFilesAside += isPrivate(name);
    vesmor::DeletionJournal journal(state.path());

    listedAfterRestoring(journal, folder.path());

    std::set<std::string> left;
    for (const auto& [name, bytes] : contentsOf(folder.path())) {
      EXPECT_FALSE(isPrivate(name)) << name;
      left.insert(bytes);
    }
    EXPECT_EQ(left, texts);
    EXPECT_TRUE(vesmor::leftoversIn(journal, toolkit::Folder(folder.path())).empty());
  }
  // The moments must include some with files on their way out.
  EXPECT_GT(killedWithFilesAside, 0);
}

namespace {

// The records a journal file holds, by their events and names.
std::vector<std::string> recordsOf(const fs::path& file) {
  std::vector<std::string> records;
  vesmor::forEachJournalRecord(file, [&](const std::vector<std::string>& fields) {
    records.push_back(fields[1] + " " + fields[6]);
  });
  return records;
}

std::string record(const std::string& event, const std::string& name) {
  return vesmor::journalLine(
      {"2027-01-04T13:20:21+01:00", event, "s", "1:2", "/f", ".p", name, "k", ""});
}

}  // namespace

// Whatever else a journal holds (a line cut by a full disk or a power cut,
// bytes that never were a line, a run too long to be one), every whole
// record in it reads, also one that a cut line ran into.
TEST(JournalReading, FindsEveryWholeRecordAmongPiecesOfOthers) {
  TempFolder state;
  std::string cutLine = record("set aside", "cut.txt");
  cutLine.resize(cutLine.size() / 2);
  const std::string bytes = std::string(vesmor::DeletionJournal::kHeader) +
                            record("set aside", "a.txt") + cutLine + record("deleted", "a.txt") +
                            std::string(300, '\0') + "\n" + std::string(3 << 20, 'x') + "\n" +
                            record("put back", "b.txt") + record("deleted", "unfinished.txt");
  state.write("deletions.log", bytes.substr(0, bytes.size() - 1));

  EXPECT_EQ(recordsOf(state.path() / "deletions.log"),
            (Names{"set aside a.txt", "deleted a.txt", "put back b.txt"}));
}

// A journal moved away (rotated, renamed) or removed while Vesmor runs, or
// one another process cut: the next line after a look at the name stands
// whole in the file the journal's name leads to.
TEST(JournalFile, EachLineGoesWholeToTheFileTheNameLeadsTo) {
  struct Case {
    const char* title;
    std::function<void(const fs::path& file)> meanwhile;
    Names records;
  };
  const std::string cut = "2027-01-04T13:2";
  const std::vector<Case> cases = {
      {"nothing happened", [](const fs::path&) {}, {"set aside a.txt", "deleted a.txt"}},
      {"moved away",
       [](const fs::path& file) { fs::rename(file, file.string() + ".old"); },
       {"deleted a.txt"}},
      {"removed", [](const fs::path& file) { fs::remove(file); }, {"deleted a.txt"}},
      {"cut by another process",
       [&](const fs::path& file) { std::ofstream(file, std::ios::app) << cut; },
       {"set aside a.txt", "deleted a.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder state;
    const fs::path file = state.path() / "deletions.log";
    vesmor::JournalFile journal(file, vesmor::DeletionJournal::kHeader);
    ASSERT_EQ(journal.append(record("set aside", "a.txt")), toolkit::SystemError());
    c.meanwhile(file);
    std::this_thread::sleep_for(vesmor::JournalFile::kLookServes + std::chrono::milliseconds(5));
    ASSERT_EQ(journal.append(record("deleted", "a.txt")), toolkit::SystemError());

    EXPECT_EQ(recordsOf(file), c.records);
    EXPECT_EQ(readAll(file).rfind(vesmor::DeletionJournal::kHeader, 0), 0u);
  }
}

// A process that finds the journal ending in a cut line (its writer's disk
// filled, or the power went) begins its first line on a line of its own.
TEST(JournalFile, AFileEndingInACutLineGetsALineBreakFirst) {
  TempFolder state;
  const fs::path file = state.path() / "deletions.log";
  std::string cutLine = record("set aside", "cut.txt");
  cutLine.resize(cutLine.size() / 2);
  std::ofstream(file) << vesmor::DeletionJournal::kHeader << cutLine;
  vesmor::JournalFile journal(file, vesmor::DeletionJournal::kHeader);

  ASSERT_EQ(journal.append(record("deleted", "b.txt")), toolkit::SystemError());

  EXPECT_EQ(readAll(file),
            vesmor::DeletionJournal::kHeader + cutLine + "\n" + record("deleted", "b.txt"));
}

// Once the journal reaches its bound it becomes the newest of its older
// files; the oldest goes.
TEST(JournalFile, StaysBoundedByRotating) {
  TempFolder state;
  const fs::path file = state.path() / "deletions.log";
  const auto generations = vesmor::JournalFile::generations(file);
  ASSERT_EQ(generations.size(), 1u + vesmor::JournalFile::kOlderFiles);
  for (std::size_t age = 1; age < generations.size(); ++age) {
    std::ofstream(generations[age]) << record("deleted", "age" + std::to_string(age));
  }
  std::ofstream(file) << std::string(vesmor::JournalFile::kRotateAt, '#');
  vesmor::JournalFile journal(file, vesmor::DeletionJournal::kHeader);

  ASSERT_EQ(journal.append(record("deleted", "new.txt")), toolkit::SystemError());

  EXPECT_EQ(recordsOf(file), Names{"deleted new.txt"});
  EXPECT_EQ(fs::file_size(generations[1]), vesmor::JournalFile::kRotateAt);
  for (std::size_t age = 2; age < generations.size(); ++age) {
    EXPECT_EQ(recordsOf(generations[age]), Names{"deleted age" + std::to_string(age - 1)});
  }
}

// The journal is only ever a regular file of the user's own: anything else
// in its place stops the click at once, before anything leaves the folder.
TEST(DeletionJournal, NothingIsSetAsideWhenTheJournalIsNoFileOfTheUsers) {
  struct Case {
    const char* title;
    std::function<void(const fs::path& file)> make;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "No such device or address"},
      {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
       "Too many levels of symbolic links"},
      {"another user's file",
       [](const fs::path& file) {
         std::ofstream(file) << "";
         ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
       },
       "Operation not permitted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    if (std::string(c.title) == "another user's file" && ::geteuid() != 0) continue;
    TempFolder folder, state;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    c.make(state.path() / "deletions.log");
    // A journal that waits for ever must fail the test, not hang it.
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(20);
      vesmor::DeletionJournal journal(state.path());
      vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
      const Button1Click click = clickButton1(ops, vesmor::systemFolderCalls(), journal);
      const std::string expected = "Cannot write the journal of deletions \"" +
                                   journal.file().string() + "\". " + c.description;
      ::_exit(click.error == expected && ops.deletedNames().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "it waited for ever" : "another outcome");
    EXPECT_EQ(contentsOf(folder.path()), (Contents{{"a.txt", kText}, {"b.txt", kText}}));
  }
}
