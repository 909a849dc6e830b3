// The journal of deletions: what it records, how names read back, and how the
// files a crash left set aside come back when their folder is listed.

#include "vesmor/core/deletion_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/core/temp_folder.h"
#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/folder_actions.h"
#include "toolkit/core/folder_listing.h"
#include "vesmor/core/journal_line.h"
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

// A Vesmor that dies (SIGKILL) the moment it has set a candidate aside, in
// the middle of its click, as a crash would: at once, or, when it `waits`,
// once the test kills it, running on until then.
class CrashingVesmor {
 public:
  CrashingVesmor(const fs::path& folder, const fs::path& state, bool waits) : waits_(waits) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      vesmor::DeletionJournal journal(state);
      ActingFolderCalls calls;
      calls.afterRename = [&](const std::string&, const std::string& to) {
        if (!isPrivate(to)) return;
        if (!waits) ::raise(SIGKILL);
        ::write(ready[1], "!", 1);
        for (;;) ::pause();
      };
      vesmor::PassRecorder ops(toolkit::readFileList(folder, "*.txt"));
      clickButton1(ops, calls, journal);
      ::_exit(0);
    }
    ::close(ready[1]);
    if (waits) {
      char signal = 0;
      EXPECT_EQ(::read(ready[0], &signal, 1), 1) << "it never set a file aside";
    } else {
      kill();
    }
    ::close(ready[0]);
  }
  ~CrashingVesmor() { kill(); }

  // Kills it when it waits; otherwise waits until it has killed itself.
  void kill() {
    if (child_ <= 0) return;
    if (waits_) ::kill(child_, SIGKILL);
    int status = 0;
    ::waitpid(child_, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "it ended by itself";
    child_ = 0;
  }

 private:
  bool waits_;
  pid_t child_ = 0;
};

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

// Only what the journal names comes back: a user's own files and folders that
// merely look like files set aside are never touched, nor is a file that has
// taken a hidden name the journal knows.
TEST(LeftoverRestore, LookAlikesAreLeftAlone) {
  TempFolder folder, state;
  folder.write("a.txt", kText);
  folder.write(".vesmor-999998-2-settings.ini", "mine");
  folder.write(".vesmor-1-1-b.txt", kText);
  fs::create_directory(folder.path() / ".vesmor-999997-3-backup");
  vesmor::DeletionJournal journal(state.path());
  {
    TempFolder other;  // the journal names a file of this name in another folder
    other.write("b.txt", kText);
    other.write("c.txt", kText);
    vesmor::PassRecorder ops(toolkit::readFileList(other.path(), "*.txt"));
    ASSERT_EQ(clickButton1(ops, vesmor::systemFolderCalls(), journal).error, "");
  }

  EXPECT_EQ(listedAfterRestoring(journal, folder.path()), Names{"a.txt"});
  EXPECT_TRUE(folder.exists(".vesmor-999998-2-settings.ini"));
  EXPECT_TRUE(folder.exists(".vesmor-1-1-b.txt"));
  EXPECT_TRUE(fs::is_directory(folder.path() / ".vesmor-999997-3-backup"));
}

// A Vesmor killed at any moment of its click loses no text: once the folder is
// listed again, every text is there, and nothing stays hidden.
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
    const pid_t child = ::fork();
    if (child == 0) {
      vesmor::DeletionJournal journal(state.path());
      ActingFolderCalls slowDisk;  // frees wait for the device, so files wait set aside
      slowDisk.onRemove = [](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
      };
      vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
      clickButton1(ops, slowDisk, journal);
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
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
