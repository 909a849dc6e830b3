#include "vesmor/core/duplicate_removal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "testing/core/system_texts.h"
#include "testing/core/temp_folder.h"
#include "testing/core/unwritten_fifo.h"
#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/folder_actions.h"
#include "toolkit/core/system/which_system.h"
#include "toolkit/core/whole_file.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

const std::string kTextA = "Ala ma kota\r\nkot ma Ale\r\n";
const std::string kTextB = "Ala ma kota\r\nkot ma Ale\r\n\r\n";

struct ListedFile {
  std::string name;
  std::optional<std::string> text;  // none: listed, but gone before the click
  bool readOnly = false;
};

std::string cannotOpen(const TempFolder& folder, const std::string& name) {
  return "Cannot open file \"" + (folder.path() / name).string() + "\". " +
         fileNotFoundDescription();
}

// Writes the files, reads the list as the window does, then takes away the
// files that are to be gone.
toolkit::FileList prepare(const TempFolder& folder, const std::vector<ListedFile>& files,
                          std::string_view mask = "*.txt") {
  for (const auto& file : files) {
    folder.write(file.name, file.text.value_or(""));
    if (file.readOnly) folder.makeReadOnly(file.name);
  }
  toolkit::FileList list = toolkit::readFileList(folder.path(), mask);
  for (const auto& file : files) {
    if (!file.text) fs::remove(folder.path() / file.name);
  }
  return list;
}

Names filesOnDisk(const TempFolder& folder, const std::vector<ListedFile>& files) {
  Names names;
  for (const auto& file : files) {
    if (folder.exists(file.name)) names.push_back(file.name);
  }
  return names;
}

}  // namespace

TEST(DuplicateRemoval, EdgeCasesOfButton1) {
  struct Case {
    std::string title{};
    std::vector<ListedFile> files{};
    Names firstPass{};
    Names later{};  // second and further passes
    Names remaining{};
    std::string label3{};
    std::optional<std::vector<int>> progress{};
    std::string failsOn{};  // the file whose loading ends the click
    std::string mask = "*.txt";
  };
  const std::vector<Case> cases = {
      {"empty list", {}, {}, {}, {}, "...", std::vector<int>{0, 0}},
      {"one entry",
       {{"a.txt", kTextA}},
       {},
       {},
       {"a.txt"},
       "Nr : 1 - a.txt",
       std::vector<int>{0, 1, 0, 1}},
      {"three files of one text: the last remains",
       {{"a.txt", kTextA}, {"b.txt", kTextA}, {"c.txt", kTextA}},
       {"b.txt", "a.txt"},
       {},
       {"c.txt"},
       "Nr : 1 - c.txt",
       std::vector<int>{0, 1, 1, 0, 1}},
      {"A B A A",
       {{"a.txt", kTextA}, {"b.txt", kTextB}, {"c.txt", kTextA}, {"d.txt", kTextA}},
       {"c.txt", "a.txt"},
       {},
       {"b.txt", "d.txt"},
       "Nr : 2 - d.txt",
       std::vector<int>{0, 1, 2, 2, 0, 1, 2}},
      {"A B A A B B: the second pass deletes what the first passed over",
       {{"a.txt", kTextA},
        {"b.txt", kTextB},
        {"c.txt", kTextA},
        {"d.txt", kTextA},
        {"e.txt", kTextB},
        {"f.txt", kTextB}},
       {"c.txt", "e.txt", "a.txt"},
       {"f.txt"},
       {"b.txt", "d.txt"},
       "Nr : 2 - d.txt"},
      {"refused deletion of a read-only copy",
       {{"a.txt", kTextA}, {"b.txt", kTextA, true}},
       {"a.txt"},
       {},
       {"b.txt"},
       "Nr : 1 - b.txt"},
      {"both read-only",
       {{"a.txt", kTextA, true}, {"b.txt", kTextA, true}},
       {},
       {},
       {"a.txt", "b.txt"},
       "Nr : 2 - b.txt"},
      {"three different texts while MaxValue is 3",
       {{"a.txt", kTextA}, {"b.txt", kTextB}, {"c.txt", ""}},
       {},
       {},
       {"a.txt", "b.txt", "c.txt"},
       "Nr : 3 - c.txt",
       std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}},
      {"A A A A B B B with d and e read-only: a third pass deletes g",
       {{"a.txt", kTextA},
        {"b.txt", kTextA},
        {"c.txt", kTextA},
        {"d.txt", kTextA, true},
        {"e.txt", kTextB, true},
        {"f.txt", kTextB},
        {"g.txt", kTextB}},
       {"b.txt", "a.txt", "f.txt"},
       {"c.txt", "g.txt"},
       {"d.txt", "e.txt"},
       "Nr : 2 - e.txt"},
      {"a listed file gone before the click ends the first pass",
       {{"a.txt", kTextA}, {"b.txt", std::nullopt}, {"c.txt", kTextA}},
       {},
       {},
       {"a.txt", "c.txt"},
       "Nr : 1 - a.txt",
       std::vector<int>{},
       "b.txt"},
      {"a gone reference file is named by Label3",
       {{"a.txt", std::nullopt}, {"b.txt", kTextA}},
       {},
       {},
       {"b.txt"},
       "Nr : 1 - a.txt",
       std::vector<int>{},
       "a.txt"},
      {"a file that two patterns list twice goes with both entries",
       {{"a.txt", kTextA}, {"b.txt", kTextA}},
       {"b.txt"},
       {},
       {"a.txt"},
       "Nr : 2 - a.txt",
       std::vector<int>{0, 1, 2, 0, 1, 2},
       "",
       "*.txt;*.TXT"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    vesmor::PassRecorder ops(prepare(folder, c.files, c.mask));
    ops.setReferenceCaption("...");
    ops.showReferenceFile("preview.txt", "preview.txt");
    const auto history = ops.progressHistory().size();

    const Button1Click click = clickButton1(ops);

    EXPECT_EQ(click.error, c.failsOn.empty() ? "" : cannotOpen(folder, c.failsOn));
    EXPECT_EQ(click.deletedByFirstPass, c.firstPass);
    EXPECT_EQ(click.deletedLater, c.later);
    EXPECT_EQ(filesOnDisk(folder, c.files), c.remaining);
    EXPECT_EQ(ops.referenceCaption(), c.label3);
    if (c.progress) {
      EXPECT_EQ(
          std::vector<int>(ops.progressHistory().begin() + history, ops.progressHistory().end()),
          *c.progress);
    }
    if (c.failsOn.empty()) {
      // Dropping deleted entries gave the list a re-reading would give.
      EXPECT_EQ(ops.remainingNames(), toolkit::readFileList(folder.path(), c.mask).names);
      EXPECT_EQ(ops.gauge().maxValue(), ops.fileCount());
      EXPECT_EQ(ops.gauge().progress(), ops.gauge().maxValue());
      EXPECT_EQ(ops.referenceFile(), c.files.empty() ? "preview.txt" : "");
      EXPECT_EQ(ops.comparedViewClears() > 0, c.files.size() > 1);
    }
  }
}

// A file that vanishes during a click fails when it is next needed: when its
// deletion is confirmed, or when it is the file kept (the pass is then planned
// again from the folder as it is, from its first turn, and stops where the
// walk reaches it), or in the next pass, which looks at every file again. Deletions made before
// stay; nothing else is deleted.
TEST(DuplicateRemoval, FileVanishingDuringTheClick) {
  struct Case {
    std::string title;
    std::vector<ListedFile> files;
    std::string vanishes, whenSetAside;  // "" between the passes
    Names deleted;
    std::string label3;
  };
  const std::vector<Case> cases = {
      {"another file, as a copy goes",
       {{"a.txt", kTextA}, {"b.txt", kTextA}, {"c.txt", kTextB}},
       "c.txt",
       "b.txt",
       {"b.txt"},
       "Nr : 1 - a.txt"},
      {"a copy, when its deletion is confirmed",
       {{"a.txt", kTextA}, {"b.txt", kTextB}, {"c.txt", kTextB}},
       "c.txt",
       "c.txt",
       {},
       "Nr : 1 - a.txt"},
      {"the file kept, when a deletion is confirmed",
       {{"a.txt", kTextA}, {"b.txt", kTextB}, {"c.txt", kTextB}},
       "b.txt",
       "c.txt",
       {},
       "Nr : 1 - a.txt"},
      {"a file of a text of its own, between the passes",
       {{"a.txt", kTextA}, {"b.txt", kTextB}, {"c.txt", ""}},
       "b.txt",
       "",
       {},
       "Nr : 1 - a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    vesmor::PassRecorder ops(prepare(folder, c.files));
    ActingFolderCalls calls;
    atDeletionOf(calls, c.whenSetAside, [&] { fs::remove(folder.path() / c.vanishes); });
    vesmor::DuplicateRemoval removal(vesmor::scratchJournal(), calls);
    std::string error;
    try {
      removal.runFirstPass(ops.folder(), ops);
      if (c.whenSetAside.empty()) fs::remove(folder.path() / c.vanishes);
      removal.runLaterPasses(ops.folder(), ops);
    } catch (const toolkit::Error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, cannotOpen(folder, c.vanishes));
    EXPECT_EQ(ops.deletedNames(), c.deleted);
    EXPECT_EQ(ops.referenceCaption(), c.label3);
    for (const auto& file : c.files) {
      const bool deleted = file.name == c.vanishes || std::find(c.deleted.begin(), c.deleted.end(),
                                                                file.name) != c.deleted.end();
      EXPECT_EQ(folder.exists(file.name), !deleted) << file.name;
    }
  }
}

// Files are read ahead of the walk, on other threads too; a file that cannot
// be read still fails only when the walk reaches it, after the deletions the
// walk makes before. 200 files: f000 and every other file up to f100 hold one
// text, all others a text of their own. The first turn deletes f002, f004, ...
// f100 and passes over f003, f005, ... f101 (each moves onto a position the
// walk has passed); the second turn reaches those.
TEST(DuplicateRemoval, FileGoneDeepInTheListFailsWhereTheWalkReachesIt) {
  struct Case {
    std::string gone;
    std::string label3;
  };
  const std::vector<Case> cases = {
      {"f150.txt", "Nr : 1 - f000.txt"},  // reached in the first turn
      {"f057.txt", "Nr : 2 - f001.txt"},  // passed over in the first turn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gone);
    TempFolder folder;
    std::vector<ListedFile> files;
    Names sameText;
    for (int i = 0; i < 200; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%03d.txt", i);
      const bool copy = i % 2 == 0 && i <= 100;
      files.push_back({name, copy ? kTextA : "text " + std::to_string(i)});
      if (name == c.gone) files.back().text.reset();
      if (copy && i > 0) sameText.push_back(name);
    }
    vesmor::PassRecorder ops(prepare(folder, files));

    const Button1Click click = clickButton1(ops);

    EXPECT_EQ(click.error, cannotOpen(folder, c.gone));
    EXPECT_EQ(click.deletedByFirstPass, sameText);
    EXPECT_EQ(ops.referenceCaption(), c.label3);
    for (const auto& file : files) {
      const bool deleted = std::find(sameText.begin(), sameText.end(), file.name) != sameText.end();
      EXPECT_EQ(folder.exists(file.name), file.text && !deleted) << file.name;
    }
  }
}

// Fingerprints only choose what to compare: a file that changed after its
// text was fingerprinted is compared as it is now, and one that changed
// between the passes is read again.
TEST(DuplicateRemoval, ComparesFilesAsTheyAreNow) {
  TempFolder folder;
  folder.write("a.txt", kTextB);
  folder.write("b.txt", kTextA);
  folder.write("c.txt", kTextA);
  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
  ActingFolderCalls calls;
  atDeletionOf(calls, "c.txt", [&] { folder.write("c.txt", kTextA + "!"); });
  vesmor::DuplicateRemoval removal(vesmor::scratchJournal(), calls);

  removal.runFirstPass(ops.folder(), ops);
  EXPECT_TRUE(ops.deletedNames().empty());
  EXPECT_EQ(toolkit::readWholeFile("c.txt"), kTextA + "!");

  folder.write("a.txt", kTextA + "!");
  removal.runLaterPasses(ops.folder(), ops);
  EXPECT_EQ(ops.deletedNames(), Names{"c.txt"});
  EXPECT_TRUE(folder.exists("a.txt"));
  EXPECT_TRUE(folder.exists("b.txt"));
}

// The pass works in the folder it was given: another folder becoming the
// current directory meanwhile, with files of the same names and texts, is
// neither read nor touched.
TEST(DuplicateRemoval, WorksInTheListedFolderWhateverTheCurrentDirectory) {
  TempFolder folder, elsewhere;
  for (const TempFolder* each : {&folder, &elsewhere}) {
    each->write("a.txt", kTextA);
    each->write("b.txt", kTextA);
    each->write("c.txt", kTextB);
  }
  elsewhere.write("d.txt", kTextA);
  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
  fs::current_path(elsewhere.path());
  fs::remove(folder.path() / "c.txt");  // only the other folder still has it

  const Button1Click click = clickButton1(ops);

  EXPECT_EQ(click.error, cannotOpen(folder, "c.txt"));
  EXPECT_EQ(ops.deletedNames(), Names{"b.txt"});
  EXPECT_TRUE(folder.exists("a.txt"));
  EXPECT_FALSE(folder.exists("b.txt"));
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
    EXPECT_TRUE(elsewhere.exists(name)) << name;
  }
}

// A name that leads to the reference file's own data is never deleted: the
// reference is a symlink to it, or it is a hard link of the reference. A
// symlink is never kept for a real file, though: the turn of a.txt deletes
// nothing, and in the turn of m.txt the link goes as a copy, and then the file
// it pointed to.
TEST(DuplicateRemoval, KeepsLinksToTheSameFile) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "wine makes no symbolic links";
  TempFolder folder;
  folder.write("z.txt", kTextA);
  folder.write("m.txt", kTextA);
  fs::create_symlink("z.txt", folder.path() / "a.txt");
  folder.write("p.txt", kTextB);
  fs::create_hard_link(folder.path() / "p.txt", folder.path() / "q.txt");

  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
  ASSERT_EQ(ops.remainingNames(), (Names{"a.txt", "m.txt", "p.txt", "q.txt", "z.txt"}));
  const Button1Click click = clickButton1(ops);

  EXPECT_EQ(click.error, "");
  EXPECT_EQ(ops.deletedNames(), (Names{"a.txt", "z.txt"}));
  EXPECT_EQ(toolkit::readWholeFile("m.txt"), kTextA);
  EXPECT_EQ(toolkit::readWholeFile("p.txt"), kTextB);
  EXPECT_EQ(toolkit::readWholeFile("q.txt"), kTextB);
}

TEST(DuplicateRemoval, NamesThatAreNotUtf8) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "Windows' names are UTF-16: every one is UTF-8";
  TempFolder folder;
  const std::string first = "\xb1la.txt", second = "\xb1lb.txt";  // Windows-1250 bytes
  folder.write(first, kTextA);
  folder.write(second, "Ala ma kota\nkot ma Ale");
  folder.write("c.txt", kTextB);

  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
  const Button1Click click = clickButton1(ops);

  EXPECT_EQ(click.error, "");
  ASSERT_EQ(ops.deletedNames().size(), 1u);
  const std::string& deleted = ops.deletedNames()[0];
  EXPECT_TRUE(deleted == first || deleted == second);
  EXPECT_FALSE(folder.exists(deleted));
  EXPECT_TRUE(folder.exists(deleted == first ? second : first));
  const auto& captions = ops.referenceCaptionHistory();
  EXPECT_NE(std::find_if(captions.begin(), captions.end(),
                         [&](const std::string& caption) {
                           return caption.find(" - " + first) != std::string::npos;
                         }),
            captions.end());
}

TEST(DuplicateRemoval, TextBeyondTheViewsCapacityEndsThePass) {
  TempFolder folder;
  folder.write("a.txt", kTextA);
  const fs::path big = folder.write("b.txt", "");
  fs::resize_file(big, toolkit::kTextViewCapacity + 1);  // sparse: nothing is written
  folder.write("c.txt", kTextA);

  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
  const Button1Click click = clickButton1(ops);

  EXPECT_EQ(click.error, "Text exceeds memo capacity");
  EXPECT_TRUE(ops.deletedNames().empty());
  EXPECT_TRUE(folder.exists("c.txt"));
}

// Symbolic links: a file that a listed link points to stays while the link is
// listed, a link may go as a copy (the link alone), and a link is never kept
// for a real file. In the end one real file holds the text, no link dangles,
// and nothing is reported.
TEST(DuplicateRemoval, SymbolicLinks) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "wine makes no symbolic links";
  struct Link {
    std::string name, target;
  };
  struct Case {
    std::string title;
    std::vector<ListedFile> files;
    std::vector<Link> links;
    Names deleted;
    Names remaining;
  };
  const std::vector<Case> cases = {
      {"a link to a copy: the link goes, not the file it points to",
       {{"a.txt", kTextA}, {"b.txt", kTextA}},
       {{"c.txt", "b.txt"}},
       {"c.txt", "a.txt"},
       {"b.txt"}},
      {"a link to a file outside the folder is never kept for the only real copy",
       {{"only_copy_here.txt", kTextA}},
       {{"0link.txt", "../other/keep.txt"}},
       {"0link.txt"},
       {"only_copy_here.txt"}},
      {"a link may be kept for another link",
       {},
       {{"a.txt", "../other/keep.txt"}, {"b.txt", "../other/copy.txt"}},
       {"b.txt"},
       {"a.txt"}},
      {"a link that a link points to stays; a link to the kept file stays",
       {{"a.txt", kTextA}, {"z.txt", kTextA}},
       {{"c.txt", "z.txt"}, {"d.txt", "c.txt"}},
       {"d.txt", "a.txt"},
       {"c.txt", "z.txt"}},
      {"the file at the end of a chain through a link not listed stays while the chain is listed",
       {{"a.txt", kTextA}, {"b.txt", kTextA}},
       {{"z.txt", ".mid"}, {".mid", "b.txt"}},
       {"z.txt", "a.txt"},
       {".mid", "b.txt"}},
      {"each link of a chain counts from its own folder",
       {{"a.txt", kTextA}, {"b.txt", kTextA}},
       {{"z.txt", "../other/mid"}, {"../other/mid", "next"}, {"../other/next", "../here/b.txt"}},
       {"z.txt", "a.txt"},
       {"b.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder top;
    fs::create_directory(top.path() / "other");
    top.write("other/keep.txt", kTextA);
    top.write("other/copy.txt", kTextA);
    fs::create_directory(top.path() / "here");
    for (const auto& file : c.files) top.write("here/" + file.name, *file.text);
    for (const auto& link : c.links) {
      fs::create_symlink(link.target, top.path() / "here" / link.name);
    }
    vesmor::PassRecorder ops(toolkit::readFileList(top.path() / "here", "*.txt"));

    const Button1Click click = clickButton1(ops);

    EXPECT_EQ(click.error, "");
    EXPECT_EQ(ops.deletedNames(), c.deleted);
    Names remaining;
    for (const auto& entry : fs::directory_iterator(top.path() / "here")) {
      remaining.push_back(entry.path().filename().string());
      EXPECT_TRUE(fs::exists(entry.path())) << remaining.back() << " dangles";
    }
    std::sort(remaining.begin(), remaining.end());
    EXPECT_EQ(remaining, c.remaining);
    EXPECT_EQ(toolkit::readWholeFile(top.path() / "other" / "keep.txt"), kTextA);
    EXPECT_EQ(toolkit::readWholeFile(top.path() / "other" / "copy.txt"), kTextA);
  }
}

// A listed file that has become a named pipe fails like a file that cannot be
// opened, at once, whether the pass reads it first ahead of the walk or to
// confirm a deletion.
TEST(DuplicateRemoval, ANamedPipeFailsAtOnce) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "Windows folders hold no named pipes";
  for (const std::string& pipe : {std::string("a.txt"), std::string("c.txt")}) {
    SCOPED_TRACE(pipe);
    TempFolder folder;
    folder.write("a.txt", kTextA);
    folder.write("b.txt", kTextA);
    folder.write("c.txt", kTextB);
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    fs::remove(folder.path() / pipe);
    const UnwrittenFifo fifo(folder.path() / pipe);

    Button1Click click;
    EXPECT_TRUE(fifo.returnsUnaided([&] { click = clickButton1(ops); }));

    EXPECT_EQ(click.error, "Cannot open file \"" + (folder.path() / pipe).string() +
                               "\". Operation not supported");
  }
}

// Files longer than the start that tells texts apart are read whole only
// when another file's start is the same; their texts then decide, line
// breaks and all, also where a byte of zero beyond the start makes a file no
// text.
TEST(DuplicateRemoval, LongFilesAreComparedWhole) {
  std::string lines;
  while (lines.size() < 20'000) lines += "wiersz " + std::to_string(lines.size()) + "\n";
  const auto crLf = [](const std::string& text) {
    std::string converted;
    for (const char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return converted;
  };
  const std::string binary = lines + std::string(1, '\0') + "koniec";
  struct Case {
    const char* title;
    std::string a, b;
    Names deleted;
  };
  const std::vector<Case> cases = {
      {"the same text, one with CR LF breaks", lines, crLf(lines), {"b.txt"}},
      {"the same start, another end", lines, lines + "jeszcze\n", {}},
      {"the same bytes, no text", binary, binary, {"b.txt"}},
      {"no text, and its text with other breaks", binary, crLf(binary), {}},
      {"a short file and the start of a long one", lines.substr(0, 3000), lines, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    vesmor::PassRecorder ops(prepare(folder, {{"a.txt", c.a}, {"b.txt", c.b}}));
    EXPECT_EQ(clickButton1(ops).error, "");
    EXPECT_EQ(ops.deletedNames(), c.deleted);
  }
}
