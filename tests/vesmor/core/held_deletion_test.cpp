// Deletions where the system holds a file for its deletion (Windows): the copy
// is opened so that nobody else may write, rename or delete it, checked, read
// again and deleted through that handle. Other programs act at each step.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testing/core/temp_folder.h"
#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/folder_actions.h"
#include "toolkit/core/system/which_system.h"

using Names = std::vector<std::string>;

namespace {

const std::string kText = "Ala ma kota\r\nkot ma Ale\r\n";
const std::string kOther = "Ola ma psa\r\npies ma Ole\r\n";  // as long as kText

// The events of the journal's lines, in order (the second field).
std::vector<std::string> journalEvents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    const std::size_t first = line.find('\t');
    events.push_back(line.substr(first + 1, line.find('\t', first + 1) - first - 1));
  }
  return events;
}

}  // namespace

// a.txt and b.txt hold one text; b.txt is the candidate of a.txt's turn.
// Whatever another program does before the copy is held leaves both files
// as it made them; while it is held, nobody can write it.
TEST(HeldDeletion, OtherProgramsAtEachStep) {
  if (!toolkit::platform::kWindows) GTEST_SKIP() << "deletions here go by rename";
  struct Case {
    std::string title;
    std::function<void(const TempFolder&)> beforeHeld;
    Contents after;
    Names deleted;
  };
  const std::vector<Case> cases = {
      {"nobody acts", nullptr, {{"a.txt", kText}}, {"b.txt"}},
      {"the candidate is replaced",
       [](const TempFolder& f) { replaceFile(f, "b.txt", "unique"); },
       {{"a.txt", kText}, {"b.txt", "unique"}},
       {}},
      {"the candidate is written",
       [](const TempFolder& f) { writeInPlace(f, "b.txt", kOther); },
       {{"a.txt", kText}, {"b.txt", kOther}},
       {}},
      {"the candidate is written, its write time put back",
       [](const TempFolder& f) { writeInPlaceKeepingTimes(f, "b.txt", kOther); },
       {{"a.txt", kText}, {"b.txt", kOther}},
       {}},
      {"the kept file is replaced",
       [](const TempFolder& f) { replaceFile(f, "a.txt", "unique"); },
       {{"a.txt", "unique"}, {"b.txt", kText}},
       {}},
      {"the kept file is written, its write time put back",
       [](const TempFolder& f) { writeInPlaceKeepingTimes(f, "a.txt", kOther); },
       {{"a.txt", kOther}, {"b.txt", kText}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    ActingFolderCalls calls;
    bool held = false;
    calls.onOpenForDeletion = [&](const std::string& name) {
      if (name == "b.txt" && c.beforeHeld) c.beforeHeld(folder);
      return toolkit::SystemError();
    };
    calls.onDeleteWhenClosed = [&] {
      held = true;
      // Held: another program can neither write the copy nor take its name.
      std::ofstream writer(folder.path() / "b.txt", std::ios::binary | std::ios::app);
      EXPECT_FALSE(writer.is_open());
      std::error_code error;
      fs::rename(folder.path() / "b.txt", folder.path() / "c.txt", error);
      EXPECT_TRUE(error);
      return toolkit::SystemError();
    };
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

    const Button1Click click = clickButton1(ops, calls);

    EXPECT_EQ(click.error, "");
    EXPECT_EQ(held, !c.deleted.empty());
    EXPECT_EQ(ops.deletedNames(), c.deleted);
    EXPECT_EQ(contentsOf(folder.path()), c.after);
  }
}

// A copy another program has open for writing is in use, and it stays: the
// pass goes on, and the next turn keeps it and deletes the other copy
// instead. That holds whether it was open before the click (it is read with
// the writer let on) or was opened after it was read, as it is to be held.
TEST(HeldDeletion, ACopyOpenForWritingElsewhereStays) {
  if (!toolkit::platform::kWindows) GTEST_SKIP() << "verified_deletion_test covers POSIX systems";
  {
    TempFolder folder;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    std::ofstream writer(folder.path() / "b.txt", std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    const Button1Click click = clickButton1(ops);
    EXPECT_EQ(click.error, "");
    EXPECT_EQ(ops.deletedNames(), Names{"a.txt"});
    writer.close();
    EXPECT_EQ(contentsOf(folder.path()), (Contents{{"b.txt", kText}}));
  }
  {
    // The writer keeps the file open until the click is over.
    struct WriterAtTheFirstHold : ActingFolderCalls {
      TempFolder folder;
      std::optional<toolkit::SystemError> firstError;
      std::ofstream writer;
      toolkit::SystemError openForDeletion(const toolkit::Folder& in, const std::string& name,
                                           int& descriptor) override {
        if (firstError) return FolderCalls::openForDeletion(in, name, descriptor);
        writer.open(folder.path() / name, std::ios::binary | std::ios::app);
        EXPECT_TRUE(writer.is_open());
        firstError = FolderCalls::openForDeletion(in, name, descriptor);
        return *firstError;
      }
    } calls;
    calls.folder.write("a.txt", kText);
    calls.folder.write("b.txt", kText);
    vesmor::PassRecorder ops(toolkit::readFileList(calls.folder.path(), "*.txt"));
    const Button1Click click = clickButton1(ops, calls);
    calls.writer.close();
    EXPECT_EQ(click.error, "");
    ASSERT_TRUE(calls.firstError);
    EXPECT_EQ(calls.firstError->kind(), toolkit::SystemError::Kind::kInUse);
    EXPECT_EQ(ops.deletedNames(), Names{"a.txt"});
    EXPECT_EQ(contentsOf(calls.folder.path()), (Contents{{"b.txt", kText}}));
  }
}

// "deleting" is written before the copy is marked to go, "deleted at once"
// after; a journal that cannot be written deletes nothing, and a refusal of
// the system stops the click with its reason.
TEST(HeldDeletion, TheJournalComesFirstAndTheSystemsRefusalStops) {
  if (!toolkit::platform::kWindows) GTEST_SKIP() << "deletion_journal_test covers POSIX systems";
  {
    TempFolder folder, state;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    vesmor::DeletionJournal journal(state.path());
    ActingFolderCalls calls;
    calls.onDeleteWhenClosed = [&] {
      journal.flush();
      EXPECT_EQ(journalEvents(journal.file()), (Names{"session", "deleting"}));
      return toolkit::SystemError();
    };
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    EXPECT_EQ(clickButton1(ops, calls, journal).error, "");
    journal.flush();
    EXPECT_EQ(journalEvents(journal.file()), (Names{"session", "deleting", "deleted at once"}));
    EXPECT_EQ(contentsOf(folder.path()), (Contents{{"a.txt", kText}}));
  }
  {
    TempFolder folder, state;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    state.write("file", "");  // a file where the journal's folder would be
    vesmor::DeletionJournal journal(state.path() / "file" / "Vesmor");
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    const Button1Click click = clickButton1(ops, vesmor::systemFolderCalls(), journal);
    EXPECT_EQ(click.error.rfind("Cannot write the journal of deletions \"", 0), 0u) << click.error;
    EXPECT_EQ(contentsOf(folder.path()), (Contents{{"a.txt", kText}, {"b.txt", kText}}));
  }
  {
    TempFolder folder;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    ActingFolderCalls calls;
    const auto refusal = toolkit::SystemError::of(toolkit::SystemError::Kind::kAccessDenied);
    calls.onDeleteWhenClosed = [&] { return refusal; };
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    const Button1Click click = clickButton1(ops, calls);
    EXPECT_EQ(click.error, "Cannot delete file \"" + (folder.path() / "b.txt").string() + "\". " +
                               toolkit::systemErrorDescription(refusal));
    EXPECT_EQ(contentsOf(folder.path()), (Contents{{"a.txt", kText}, {"b.txt", kText}}));
  }
}
