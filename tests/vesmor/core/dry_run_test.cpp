// The dry run: the very click on the folder as it is, recorded instead of
// done.

#include "vesmor/core/dry_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/core/temp_folder.h"
#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/dry_run_then_click.h"
#include "tests/vesmor/core/folder_actions.h"
#include "tests/vesmor/core/random_folder.h"
#include "toolkit/core/whole_file.h"
#include "vesmor/core/duplicate_removal.h"
#include "vesmor/core/text_lines.h"

using Names = std::vector<std::string>;

// On random folders (read-only files among them) a dry run names, in order,
// the files a click then deletes, and changes nothing; each file it names
// holds the text of the file it names beside it.
TEST(DryRun, NamesWhatTheClickDeletesInItsOrder) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Two equal folders, because the click changes the one it runs on: the dry run gets the first,
    // the real click the second.
    TempFolder dry, real;
    const RandomFolder drawn = drawFolder(random);
    for (const TempFolder* each : {&dry, &real}) {
      for (const auto& [name, text] : drawn.texts) {
        each->write(name, text);
        if (drawn.readOnly.count(name)) each->makeReadOnly(name);
      }
    }
    const Contents before = contentsOf(dry.path());

    vesmor::FileListInMemory list(toolkit::readFileList(dry.path(), "*.txt"));
    std::vector<vesmor::WouldDelete> wouldDelete;
    // Built on a vector instead of a journal and folder calls, the removal notes each deletion
    // there; the list in memory drops the names, so later steps see what a real click would see.
    vesmor::DuplicateRemoval removal(wouldDelete);
    removal.runFirstPass(list.folder(), list);
    removal.runLaterPasses(list.folder(), list);
    vesmor::PassRecorder ops(toolkit::readFileList(real.path(), "*.txt"));
    const Button1Click click = clickButton1(ops);

    ASSERT_EQ(click.error, "");
    Names named;
    for (const auto& each : wouldDelete) {
      named.push_back(each.name);
      // Compared as canonical text, since copies may differ in their bytes. The texts come from
      // the drawing, as a kept file may itself be named further on.
      EXPECT_EQ(vesmor::canonicalText(drawn.texts.at(each.name)),
                vesmor::canonicalText(drawn.texts.at(each.kept)))
          << each.name << " and " << each.kept;
    }
    EXPECT_EQ(named, ops.deletedNames());
    EXPECT_EQ(list.remainingNames(), ops.remainingNames());
    EXPECT_EQ(contentsOf(dry.path()), before);
  }
}

TEST(DryRun, PrintsEachFileThatWouldGoAndASummary) {
  TempFolder folder;
  folder.write("a.txt", "Ala\n");
  folder.write("b.txt", "Ala\r\n");
  folder.write("c.txt", "Ola");
  folder.write("d.txt", "Ala");
  folder.write("e.log", "Ala");
  struct Case {
    std::string mask;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {"*.txt",
       "b.txt\t(the same text as a.txt)\n"
       "d.txt\t(the same text as a.txt)\n"
       "2 of 4 listed files would be deleted, 2 would stay; nothing was deleted.\n"},
      // Each file is named with the one its text stays in: a.txt goes too.
      {"*.*",
       "b.txt\t(the same text as e.log)\n"
       "d.txt\t(the same text as e.log)\n"
       "a.txt\t(the same text as e.log)\n"
       "3 of 5 listed files would be deleted, 2 would stay; nothing was deleted.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    std::ostringstream out, errors;
    EXPECT_EQ(vesmor::dryRun(folder.path(), c.mask, out, errors), 0);
    EXPECT_EQ(out.str(), c.printed);
    EXPECT_EQ(errors.str(), "");
  }
  EXPECT_EQ(contentsOf(folder.path()).size(), 5u);
}

TEST(DryRun, AFolderThatCannotBeReadOrAClickThatWouldStopFails) {
  TempFolder folder;
  std::ostringstream out, errors;
  EXPECT_EQ(vesmor::dryRun(folder.path() / "gone", "*.txt", out, errors), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(errors.str(), "Vesmor: cannot read the folder \"" + (folder.path() / "gone").string() +
                              "\": File not found\n");

  folder.write("a.txt", "Ala");
  folder.write("b.txt", "Ala");
  // One byte more than the text view takes. The file comes after b.txt in the list, so a deletion
  // is already noted when loading it ends the click.
  std::filesystem::resize_file(folder.write("c.txt", ""), toolkit::kTextViewCapacity + 1);
  std::ostringstream printed, stopped;
  EXPECT_EQ(vesmor::dryRun(folder.path(), "*.txt", printed, stopped), 1);
  // What was found before the error is still printed and summed up; the result of 1 and the error
  // stream tell that the click would not finish.
  EXPECT_EQ(printed.str(),
            "b.txt\t(the same text as a.txt)\n"
            "1 of 3 listed files would be deleted, 2 would stay; nothing was deleted.\n");
  EXPECT_EQ(stopped.str(),
            "Vesmor: the click would stop here with the error: Text exceeds memo capacity\n");
  EXPECT_TRUE(folder.exists("b.txt"));
}

// A file another program has open for writing stays, whether it is the copy
// or the file kept: its copy goes instead, in its turn, and the click goes on.
// The dry run says so.
TEST(DryRun, AFileAnotherProgramWritesStaysAndItsCopyGoes) {
  for (const char* written : {"a.txt", "b.txt"}) {
    SCOPED_TRACE(written);
    TempFolder folder, state;
    for (const char* name : {"a.txt", "b.txt"}) folder.write(name, "Ala\n");
    std::ofstream writer(folder.path() / written, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    const auto [dry, click] = dryRunThenClick(folder.path(), state.path());
    const Names goes = {std::string(written) == "a.txt" ? "b.txt" : "a.txt"};
    EXPECT_EQ(dry, (Outcome{goes, "", ""}));
    EXPECT_EQ(click, (Outcome{goes, "", ""}));
    EXPECT_TRUE(folder.exists(written));
  }
}
