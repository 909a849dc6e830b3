// Deletions while other programs change the folder: no text may lose its last
// file, and a deletion the system refuses is reported.

#include "vesmor/core/duplicate_removal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "testing/core/temp_folder.h"
#include "testing/vesmor/writers_in_place.h"
#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/coarse_clock_folder.h"
#include "tests/vesmor/core/folder_actions.h"
#include "toolkit/core/system/writers.h"
#include "vesmor/core/file_survey.h"
#include "vesmor/core/held_handle_deletion.h"
#include "vesmor/core/leftover_restore.h"
#include "vesmor/core/rename_aside_deletion.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using Contents = std::map<std::string, std::string>;  // name: bytes
using toolkit::SystemError;

namespace {

const std::string kText = "Ala ma kota\r\nkot ma Ale\r\n";
const std::string kOther = "Ola ma psa\r\npies ma Ole\r\n";  // as long as kText

}  // namespace

// Between the comparison and the deletion another program replaces the
// candidate or the kept file (a.txt and b.txt first hold one text; b.txt is
// the candidate of a.txt's turn). The deletion then does not happen; nothing
// is lost and nothing is reported.
TEST(VerifiedDeletion, FilesReplacedBetweenComparisonAndDeletion) {
  struct Case {
    std::string title;
    // When b.txt is being set aside / has been set aside (as the name given) /
    // is being put back.
    std::function<void(const TempFolder&)> whenSetAside;
    std::function<void(const TempFolder&, const std::string&)> whenAside;
    std::function<void(const TempFolder&)> whenPutBack;
    Contents after;
    Names deleted;
  };
  const std::vector<Case> cases = {
      {"the candidate is replaced",
       [](const TempFolder& f) { replaceFile(f, "b.txt", "unique"); },
       nullptr,
       nullptr,
       {{"a.txt", kText}, {"b.txt", "unique"}},
       {}},
      {"the candidate is written",
       [](const TempFolder& f) { writeInPlace(f, "b.txt", kOther); },
       nullptr,
       nullptr,
       {{"a.txt", kText}, {"b.txt", kOther}},
       {}},
      {"the kept file is replaced",
       [](const TempFolder& f) { replaceFile(f, "a.txt", "unique"); },
       nullptr,
       nullptr,
       {{"a.txt", "unique"}, {"b.txt", kText}},
       {}},
      {"the kept file is written",
       [](const TempFolder& f) { writeInPlace(f, "a.txt", kOther); },
       nullptr,
       nullptr,
       {{"a.txt", kOther}, {"b.txt", kText}},
       {}},
      {"the kept file is written, and the candidate's name taken meanwhile",
       [](const TempFolder& f) { writeInPlace(f, "a.txt", kOther); },
       nullptr,
       [](const TempFolder& f) { f.write("b.txt", "new"); },
       {{"a.txt", kOther}, {"b.txt", "new"}, {"vesmor-#-#-b.txt", kText}},
       {}},
      {"the candidate is written as it leaves, through a descriptor opened before",
       nullptr,
       [](const TempFolder& f, const std::string& aside) { writeInPlace(f, aside, kOther); },
       nullptr,
       {{"a.txt", kText}, {"b.txt", kOther}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    ActingFolderCalls calls;
    int setAside = 0, aside = 0, putBack = 0;
    calls.onRename = [&](const std::string& from, const std::string& to) {
      if (from == "b.txt" && isPrivate(to) && setAside++ == 0 && c.whenSetAside) {
        c.whenSetAside(folder);
      }
      if (isPrivate(from) && to == "b.txt" && putBack++ == 0 && c.whenPutBack) {
        c.whenPutBack(folder);
      }
      return SystemError();
    };
    calls.afterRename = [&](const std::string& from, const std::string& to) {
      if (from == "b.txt" && isPrivate(to) && aside++ == 0 && c.whenAside) c.whenAside(folder, to);
    };
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

    const Button1Click click = clickButton1(ops, calls);

    EXPECT_EQ(click.error, "");
    EXPECT_EQ(ops.deletedNames(), c.deleted);
    EXPECT_EQ(contentsOf(folder.path()), c.after);
  }
}

namespace {

// Another program writes into the candidate or the kept file in place while
// the candidate is being deleted, keeping its size and perhaps putting its old
// write time back (on a file system whose clock steps by seconds the times
// stay as they were anyway): before the candidate is set aside, or once it is
// (through a descriptor opened before, under its private name). Whatever the
// step, the texts decide: nothing is deleted and the new text stays. The
// kept file is held against writers while its copies are compared, so its
// writer is another thread, which waits until the deletion lets it in.
void writeInPlaceAtEveryStep(const fs::path& base) {
  enum class Step { kBeforeSetAside, kOnceSetAside };
  struct Case {
    bool candidate;
    Step step;
    bool restoresTime;
  };
  std::vector<Case> cases;
  for (const bool candidate : {true, false}) {
    for (const Step step : {Step::kBeforeSetAside, Step::kOnceSetAside}) {
      for (const bool restoresTime : {false, true})
        cases.push_back({candidate, step, restoresTime});
    }
  }
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.candidate ? "candidate" : "kept file") +
                 (c.step == Step::kBeforeSetAside ? " written before it is set aside"
                                                  : " written once it is set aside") +
                 (c.restoresTime ? ", its write time put back" : ""));
    const fs::path folder = base / ("case " + std::to_string(number++));
    fs::create_directory(folder);
    const auto write = [&](const std::string& name, const std::string& bytes) {
      std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    write("a.txt", kText);
    write("b.txt", kText);
    std::thread keptWriter;
    std::atomic<bool> keptWriterWaits = false, keptWriterIn = false;
    const auto writeNow = [&](const std::string& privateName) {
      const fs::path file = folder / (c.candidate ? privateName : "a.txt");
      const auto write = [file, restoresTime = c.restoresTime, &keptWriterIn] {
        struct stat before {};
        ::stat(file.c_str(), &before);
        std::fstream opened(file, std::ios::binary | std::ios::in | std::ios::out);
        keptWriterIn = true;
        opened << kOther;
        opened.close();
        if (!restoresTime) return;
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
      };
      // A writer that finds the kept file held has asked for it by then,
      // and writes once it is let in.
      const int asked = c.candidate ? -1 : ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (c.candidate || asked >= 0 || errno != EWOULDBLOCK) {
        if (asked >= 0) ::close(asked);
        write();
      } else {
        keptWriterWaits = true;
        keptWriter = std::thread(write);
      }
    };
    ActingFolderCalls calls;
    // The writer that waits is let in once the copy got its name back: it is
    // in before the kept file is held again (else it could open it only
    // after the click, as a program that writes the kept file later does).
    struct stat keptStatus {};
    ASSERT_EQ(::stat((folder / "a.txt").c_str(), &keptStatus), 0);
    int keptLeases = 0;
    calls.beforeKeepingWritersOut = [&](int descriptor) {
      struct stat held {};
      if (::fstat(descriptor, &held) != 0 || held.st_ino != keptStatus.st_ino) return;
      if (++keptLeases < 2 || !keptWriterWaits) return;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!keptWriterIn && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_TRUE(keptWriterIn) << "the writer was never let in";
    };
    bool written = false;
    calls.onRename = [&](const std::string& from, const std::string& to) {
      if (c.step == Step::kBeforeSetAside && from == "b.txt" && isPrivate(to) && !written) {
        written = true;
        writeNow("b.txt");
      }
      return SystemError();
    };
    calls.afterRename = [&](const std::string& from, const std::string& to) {
      if (c.step == Step::kOnceSetAside && from == "b.txt" && isPrivate(to) && !written) {
        written = true;
        writeNow(to);
      }
    };
    vesmor::PassRecorder ops(toolkit::readFileList(folder, "*.txt"));

    const Button1Click click = clickButton1(ops, calls);
    if (keptWriter.joinable()) keptWriter.join();

    EXPECT_TRUE(written);
    EXPECT_EQ(click.error, "");
    EXPECT_EQ(ops.deletedNames(), Names{});
    EXPECT_EQ(contentsOf(folder), (Contents{{"a.txt", c.candidate ? kText : kOther},
                                            {"b.txt", c.candidate ? kOther : kText}}));
  }
}

}  // namespace

TEST(VerifiedDeletion, WritesInPlaceThatKeepSizeAndTimesAtEveryStep) {
  const TempFolder folder;
  writeInPlaceAtEveryStep(folder.path());
}

TEST(VerifiedDeletion, WritesInPlaceWhereFileTimesStepBySeconds) {
  std::string whyNot;
  const auto coarse = CoarseClockFolder::make(whyNot);
  if (!coarse) GTEST_SKIP() << whyNot;
  writeInPlaceAtEveryStep(coarse->folder().path());
}

// A file written in place after its text was fingerprinted, within the same
// second of a clock that steps by seconds and keeping its size, looks as it
// was until it is read again. As c.txt, a copy of b.txt until then, is set
// aside as b.txt's copy, it gets d.txt's text: it is found to differ, gets its
// name back, and its new text counts from then on, so that the pass planned
// again deletes d.txt in c.txt's turn.
TEST(VerifiedDeletion, AFileWrittenUnseenIsJudgedByItsTextWhenSetAside) {
  std::string whyNot;
  const auto coarse = CoarseClockFolder::make(whyNot);
  if (!coarse) GTEST_SKIP() << whyNot;
  // A second may begin between the writes; then the write is seen, and the
  // case is tried again in a fresh folder.
  bool unseen = false;
  for (int attempt = 0; attempt < 5 && !unseen; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const fs::path folder = coarse->folder().path() / std::to_string(attempt);
    fs::create_directory(folder);
    const auto write = [&](const std::string& name, const std::string& bytes) {
      std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    write("a.txt", "unique");
    write("b.txt", kText);
    write("c.txt", kText);
    write("d.txt", kOther);
    vesmor::PassRecorder ops(toolkit::readFileList(folder, "*.txt"));
    const toolkit::Folder held(folder);
    ActingFolderCalls calls;
    bool written = false;
    calls.onRename = [&](const std::string& from, const std::string& to) {
      if (from != "c.txt" || !isPrivate(to) || std::exchange(written, true)) return SystemError();
      vesmor::FileSignature before, after;
      vesmor::currentSignature(held, "c.txt", before);
      std::fstream(folder / "c.txt", std::ios::binary | std::ios::in | std::ios::out) << kOther;
      unseen = vesmor::currentSignature(held, "c.txt", after) && after == before;
      return SystemError();
    };

    const Button1Click click = clickButton1(ops, calls);

    EXPECT_EQ(click.error, "");
    EXPECT_EQ(ops.deletedNames(), Names{"d.txt"});
    EXPECT_EQ(contentsOf(folder),
              (Contents{{"a.txt", "unique"}, {"b.txt", kText}, {"c.txt", kOther}}));
  }
  EXPECT_TRUE(unseen) << "every write changed the file's times";
}

// Another program keeps saving files over candidates while clicks run, by
// swapping a fresh file into the name (the file it replaces is kept aside, so
// that the other program itself loses nothing): now the pair's text, now a
// text of its own. Every text ever written must survive somewhere.
TEST(VerifiedDeletion, NoTextLostWhileAnotherProgramSavesOverCandidates) {
  constexpr int kPairs = 8;
  constexpr int kRounds = 300;
  TempFolder folder;
  const fs::path kept = folder.path() / "kept";  // the other program's own folder
  fs::create_directory(kept);
  std::set<std::string> written;
  const auto pairName = [](int pair, char which) {
    return "k" + std::to_string(pair) + "_" + which + ".txt";
  };
  const auto pairText = [](int pair) { return "text of pair " + std::to_string(pair) + "\n"; };
  for (int pair = 0; pair < kPairs; ++pair) {
    folder.write(pairName(pair, 'a'), pairText(pair));
    folder.write(pairName(pair, 'b'), pairText(pair));
    written.insert(pairText(pair));
  }

  std::atomic<bool> done = false;
  std::string racerError;
  std::thread otherProgram([&] {
    try {
      const fs::path fresh = folder.path() / ".fresh";
      int swapped = 0;
      for (int round = 0; round < kRounds; ++round) {
        for (int pair = 0; pair < kPairs; ++pair) {
          const std::string text =
              round % 2 ? pairText(pair)
                        : "unique " + std::to_string(round) + " " + std::to_string(pair) + "\n";
          {
            std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
            out << text;
          }
          const fs::path target = folder.path() / pairName(pair, 'b');
          for (;;) {
            if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) ==
                0) {
              fs::rename(fresh, kept / std::to_string(swapped++));
              break;
            }
            if (errno != ENOENT) throw std::runtime_error("exchange failed");
            if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
                0) {
              break;
            }
          }
        }
      }
    } catch (const std::exception& error) {
      racerError = error.what();
    }
    done = true;
  });
  // The texts the other program writes, known in advance.
  for (int round = 0; round < kRounds; round += 2) {
    for (int pair = 0; pair < kPairs; ++pair) {
      written.insert("unique " + std::to_string(round) + " " + std::to_string(pair) + "\n");
    }
  }

  int clicks = 0;
  std::size_t deletions = 0;
  while (!done) {
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    clickButton1(ops);  // a listed file may vanish under it: that error is no loss
    deletions += ops.deletedNames().size();
    ++clicks;
  }
  otherProgram.join();
  ASSERT_EQ(racerError, "");
  {
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    EXPECT_EQ(clickButton1(ops).error, "");
    deletions += ops.deletedNames().size();
  }

  // Every file, by its own name: a copy that could not get its name back
  // stands under a visible name of its own, and there may be several.
  std::set<std::string> surviving;
  for (const fs::path& each : {folder.path(), kept}) {
    for (const auto& entry : fs::directory_iterator(each)) {
      if (!entry.is_regular_file()) continue;
      EXPECT_FALSE(isPrivate(entry.path().filename().string())) << entry.path() << " left behind";
      surviving.insert(readAll(entry.path()));
    }
  }
  for (const std::string& text : written) {
    EXPECT_TRUE(surviving.count(text)) << "lost: " << text;
  }
  EXPECT_GT(deletions, 0u) << "the clicks deleted nothing in " << clicks << " clicks";
}

// A copy that another program has open for writing is in use: it could
// write into it after the last look, so it stays, as a read-only one does
// (and its copy goes in its turn). One open for reading goes.
TEST(VerifiedDeletion, ACopyOpenForWritingElsewhereStays) {
  {
    const TempFolder probe;
    probe.write("x", "x");
    const int fd = ::open((probe.path() / "x").c_str(), O_RDONLY | O_CLOEXEC);
    const SystemError error = toolkit::platform::keepWritersOut(fd);
    ::close(fd);
    if (error) {
      GTEST_SKIP() << "this system cannot keep writers out: "
                   << toolkit::systemErrorDescription(error);
    }
  }
  for (const int mode : {O_WRONLY, O_RDONLY}) {
    SCOPED_TRACE(mode == O_WRONLY ? "open for writing" : "open for reading");
    TempFolder folder;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    const int elsewhere = ::open((folder.path() / "b.txt").c_str(), mode | O_CLOEXEC);
    ASSERT_GE(elsewhere, 0);
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

    const Button1Click click = clickButton1(ops);
    ::close(elsewhere);

    EXPECT_EQ(click.error, "");
    EXPECT_EQ(ops.deletedNames(), Names{mode == O_WRONLY ? "a.txt" : "b.txt"});
    EXPECT_EQ(contentsOf(folder.path()), (Contents{{mode == O_WRONLY ? "b.txt" : "a.txt", kText}}));
  }
}

// A program that begins to open a copy for writing once the lease is taken
// waits for it, having asked it to break: the copy is not freed then but gets
// its name back, so that the program finds its file once the lease goes, and
// the other copy goes instead.
TEST(VerifiedDeletion, ACopyAProgramBeginsToOpenForWritingGetsItsNameBack) {
  for (const bool writerBegins : {true, false}) {
    SCOPED_TRACE(writerBegins ? "a writer begins to open it" : "nobody opens it");
    TempFolder folder;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    ActingFolderCalls calls;
    std::string setAside;
    calls.afterRename = [&](const std::string& from, const std::string& to) {
      if (from == "b.txt" && isPrivate(to)) setAside = to;
    };
    calls.afterKeepingWritersOut = [&] {
      if (!writerBegins || setAside.empty()) return;
      const std::string hidden = std::exchange(setAside, "");
      // Another process, which only asks: it must not wait here.
      const pid_t writer = ::fork();
      if (writer == 0) {
        const int fd = ::open((folder.path() / hidden).c_str(), O_WRONLY | O_NONBLOCK);
        ::_exit(fd < 0 && errno == EWOULDBLOCK ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(writer, &status, 0), writer);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lease did not hold it";
    };
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

    const Button1Click click = clickButton1(ops, calls);

    EXPECT_EQ(click.error, "");
    EXPECT_EQ(ops.deletedNames(), Names{writerBegins ? "a.txt" : "b.txt"});
    EXPECT_EQ(contentsOf(folder.path()), (Contents{{writerBegins ? "b.txt" : "a.txt", kText}}));
  }
}

// A program that asks to write the kept file while a copy is compared waits
// for the lease, and the copy gets its name back. Once let in, it holds the
// file open for writing while the click plans again, and writes only after
// the last comparison: the kept file cannot be held then, and a file that
// surprised once is not trusted without its lease, so nothing goes.
TEST(VerifiedDeletion, AKeptFileAWriterWaitedForIsTrustedOnlyUnderItsLease) {
  TempFolder folder;
  folder.write("a.txt", kText);
  folder.write("b.txt", kText);
  const fs::path kept = folder.path() / "a.txt";
  struct stat keptStatus {};
  ASSERT_EQ(::stat(kept.c_str(), &keptStatus), 0);

  std::mutex mutex;
  std::condition_variable changed;
  bool writerIn = false, writeNow = false;
  std::thread writer;
  ActingFolderCalls calls;
  calls.onRename = [&](const std::string& from, const std::string& to) {
    if (from != "b.txt" || !isPrivate(to) || writer.joinable()) return SystemError();
    // Asking breaks the lease; the writer then waits until it is let in.
    const int asked = ::open(kept.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_LT(asked, 0) << "the kept file was not held against writers";
    if (asked >= 0) ::close(asked);
    writer = std::thread([&] {
      const int fd = ::open(kept.c_str(), O_WRONLY | O_CLOEXEC);
      std::unique_lock lock(mutex);
      writerIn = true;
      changed.notify_all();
      changed.wait_for(lock, std::chrono::seconds(20), [&] { return writeNow; });
      if (fd >= 0) {
        EXPECT_EQ(::pwrite(fd, kOther.data(), kOther.size(), 0),
                  static_cast<ssize_t>(kOther.size()));
        ::close(fd);
      }
    });
    return SystemError();
  };
  int keptLeases = 0;
  calls.beforeKeepingWritersOut = [&](int descriptor) {
    struct stat held {};
    if (::fstat(descriptor, &held) != 0 || held.st_ino != keptStatus.st_ino) return;
    if (++keptLeases != 2) return;
    // The click plans again: the writer is in before the kept file is held.
    std::unique_lock lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return writerIn; }))
        << "the writer was never let in";
  };
  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

  const Button1Click click = clickButton1(ops, calls);
  {
    const std::lock_guard lock(mutex);
    writeNow = true;
  }
  changed.notify_all();
  if (writer.joinable()) writer.join();

  EXPECT_EQ(click.error, "");
  EXPECT_GE(keptLeases, 2);
  EXPECT_EQ(ops.deletedNames(), Names{});
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"a.txt", kOther}, {"b.txt", kText}}));
}

namespace {

// Clicks run again and again while other programs write into candidates in
// place (see WritersInPlace). Each file is read as it is freed: a candidate
// may only go while it holds its kept file's text (which is never written),
// and no text the writers leave in a file may be lost.
void clickWhileWritersWriteInPlace(const fs::path& folder, bool restoreTimes) {
  constexpr auto kAttack = std::chrono::milliseconds(1500);
  static const std::regex privateName("^\\.vesmor-[0-9a-f]+-[0-9]+-(.*)$");
  vesmor::WritersInPlace writers(folder, 24, restoreTimes);
  ActingFolderCalls calls;
  std::mutex mutex;
  std::vector<std::string> freedWrongly;
  calls.onRemove = [&](const std::string& name) {
    std::smatch original;
    const std::string bytes = readAll(folder / name);
    if (std::regex_match(name, original, privateName) &&
        !vesmor::WritersInPlace::mayDelete(original[1], bytes)) {
      const std::lock_guard lock(mutex);
      freedWrongly.push_back(original[1].str() + " holding " + bytes);
    }
    return SystemError();
  };
  std::size_t deletions = 0;
  int clicks = 0;
  for (const auto end = std::chrono::steady_clock::now() + kAttack;
       std::chrono::steady_clock::now() < end; ++clicks) {
    vesmor::PassRecorder ops(toolkit::readFileList(folder, "*.txt"));
    clickButton1(ops, calls);  // a listed file may vanish under it: that error is no loss
    deletions += ops.deletedNames().size();
  }
  writers.stop();
  vesmor::PassRecorder ops(toolkit::readFileList(folder, "*.txt"));
  EXPECT_EQ(clickButton1(ops, calls).error, "");
  EXPECT_EQ(freedWrongly, std::vector<std::string>{});
  for (const auto& [name, bytes] : contentsOf(folder)) EXPECT_FALSE(isPrivate(name)) << name;
  EXPECT_EQ(writers.lostTexts(), std::vector<std::string>{});
  EXPECT_GT(deletions, 0u) << clicks << " clicks deleted nothing";
  EXPECT_GT(writers.writes(), 0);
}

}  // namespace

TEST(VerifiedDeletion, NoTextLostWhileOtherProgramsWriteInPlace) {
  for (const bool restoreTimes : {false, true}) {
    SCOPED_TRACE(restoreTimes ? "times put back" : "times as the writes leave them");
    const TempFolder folder;
    clickWhileWritersWriteInPlace(folder.path(), restoreTimes);
  }
}

TEST(VerifiedDeletion, NoTextLostWhileOtherProgramsWriteInPlaceWhereTimesStepBySeconds) {
  std::string whyNot;
  const auto coarse = CoarseClockFolder::make(whyNot);
  if (!coarse) GTEST_SKIP() << whyNot;
  clickWhileWritersWriteInPlace(coarse->folder().path(), false);
}

// A deletion that the system refuses ends the pass with the default error
// report's text; the file stays under its name.
TEST(VerifiedDeletion, DeletionsTheSystemRefusesEndThePass) {
  struct Case {
    std::string title;
    SystemError setAsideError;  // taking b.txt out of the folder
    SystemError freeingError;   // freeing it afterwards
    std::string description;
    Names deleted;
  };
  const std::vector<Case> cases = {
      {"folder not writable", SystemError::ofCode(EACCES), {}, "Permission denied", {}},
      {"sticky folder, other owner", SystemError::ofCode(EPERM), {}, "Operation not permitted", {}},
      {"read-only file system", SystemError::ofCode(EROFS), {}, "Read-only file system", {}},
      {"freeing fails", {}, SystemError::ofCode(EIO), "Input/output error", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    folder.write("a.txt", kText);
    folder.write("b.txt", kText);
    folder.write("c.txt", kOther);
    ActingFolderCalls calls;
    calls.onRename = [&](const std::string& from, const std::string& to) {
      return from == "b.txt" && isPrivate(to) ? c.setAsideError : SystemError();
    };
    calls.onRemove = [&](const std::string&) { return c.freeingError; };
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    const auto progressBefore = ops.progressHistory().size();

    const Button1Click click = clickButton1(ops, calls);

    EXPECT_EQ(click.error, "Cannot delete file \"" + (folder.path() / "b.txt").string() + "\". " +
                               c.description);
    EXPECT_EQ(ops.deletedNames(), c.deleted);
    EXPECT_EQ(contentsOf(folder.path()),
              (Contents{{"a.txt", kText}, {"b.txt", kText}, {"c.txt", kOther}}));
    // The pass ended there: the gauge never reached its end.
    for (auto i = progressBefore; i < ops.progressHistory().size(); ++i) {
      EXPECT_LT(ops.progressHistory()[i], ops.gauge().maxValue());
    }
  }
}

// The folder stops being writable in the middle of a click while many copies
// are on their way out to a slow disk: nothing more is set aside, the click
// stops with the refusal and says how many files it leaves hidden, and those
// come back with their texts when the folder is listed again once it can be
// written.
TEST(VerifiedDeletion, AFolderThatStopsBeingWritableMidClick) {
  constexpr int kCopies = 150;
  constexpr int kWritableFor = 40;  // files set aside before the folder turns
  TempFolder folder, state;
  for (int i = 0; i < kCopies; ++i) folder.write("f" + std::to_string(1000 + i) + ".txt", kText);
  vesmor::DeletionJournal journal(state.path());
  ActingFolderCalls calls;
  // Deletions run side by side: the folder turns as the set-aside after the
  // last one it allows is asked for, whichever thread asks.
  std::atomic<int> setAside = 0;
  std::atomic<int> asked = 0;
  std::atomic<bool> writable = true;
  calls.onRename = [&](const std::string&, const std::string& to) {
    if (isPrivate(to) && ++asked > kWritableFor) writable = false;
    return writable ? SystemError() : SystemError::ofCode(EACCES);
  };
  calls.afterRename = [&](const std::string&, const std::string& to) {
    if (isPrivate(to)) ++setAside;
  };
  calls.onRemove = [&](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return writable ? SystemError() : SystemError::ofCode(EACCES);
  };
  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

  const Button1Click click = clickButton1(ops, calls, journal);

  int hidden = 0;
  for (const auto& [name, bytes] : contentsOf(folder.path())) hidden += isPrivate(name);
  EXPECT_GT(hidden, 0);
  EXPECT_EQ(setAside, kWritableFor);
  const std::string prefix = "Cannot delete file \"" + (folder.path() / "f").string();
  const std::string suffix =
      "\". Permission denied. " + std::to_string(hidden) +
      " files stay hidden in the folder under names beginning with \".vesmor-\"; they get "
      "their names back when the folder is listed again and can be written";
  EXPECT_EQ(click.error.substr(0, prefix.size()), prefix) << click.error;
  EXPECT_GE(click.error.size(), prefix.size() + suffix.size());
  EXPECT_EQ(click.error.substr(click.error.size() - std::min(suffix.size(), click.error.size())),
            suffix);

  writable = true;
  toolkit::Folder held(folder.path());
  vesmor::restoreLeftovers(journal, calls, held);
  const Contents after = contentsOf(folder.path());
  for (const auto& [name, bytes] : after) {
    EXPECT_FALSE(isPrivate(name)) << name;
    EXPECT_EQ(bytes, kText) << name;
  }
  const std::string record = readAll(journal.file());
  std::size_t freed = 0;
  for (std::size_t at = 0; (at = record.find("\tdeleted\t", at)) != std::string::npos; ++at) {
    ++freed;
  }
  EXPECT_EQ(after.size(), kCopies - freed);
  EXPECT_TRUE(vesmor::leftoversIn(journal, held).empty());
}

// Files that are slow to free are freed on worker threads; a click ends only
// when every one of them is freed or, refused, back under its name, also when
// that refusal ends the click.
TEST(VerifiedDeletion, SlowFreesOverlapAndEndWithTheClick) {
  for (const std::string refused : {"", "d.txt"}) {
    SCOPED_TRACE("refused: " + refused);
    TempFolder folder;
    Names names;
    for (char name = 'a'; name <= 'l'; ++name) {
      names.push_back(std::string(1, name) + ".txt");
      folder.write(names.back(), kText);
    }
    ActingFolderCalls calls;
    calls.onRemove = [&](const std::string& name) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // as a disk that discards
      const bool fails =
          !refused.empty() && name.size() > refused.size() &&
          name.compare(name.size() - refused.size() - 1, std::string::npos, "-" + refused) == 0;
      return fails ? SystemError::ofCode(EIO) : SystemError();
    };
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    vesmor::DuplicateRemoval removal(vesmor::scratchJournal(), calls);
    std::string error;

    try {
      removal.runFirstPass(ops.folder(), ops);
      removal.runLaterPasses(ops.folder(), ops);
    } catch (const toolkit::Error& e) {
      error = e.what();
    }

    // Seen while the window (and so `removal`) still lives.
    const Contents after = contentsOf(folder.path());
    for (const auto& [name, bytes] : after) EXPECT_FALSE(isPrivate(name)) << name;
    if (refused.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(after.size(), 1u);
    } else {
      EXPECT_EQ(error, "Cannot delete file \"" + (folder.path() / refused).string() +
                           "\". Input/output error");
      EXPECT_EQ(after.count(refused), 1u);
    }
    // Whatever the passes did not report deleted is there.
    for (const auto& name : names) {
      const auto& deleted = ops.deletedNames();
      if (std::find(deleted.begin(), deleted.end(), name) == deleted.end()) {
        EXPECT_EQ(after.count(name), 1u) << name;
      }
    }
  }
}

namespace {

// Windows' calls, as the held deletion uses them, on this system: a file
// opened for its deletion goes when it is marked so.
class HeldCallsHere : public vesmor::FolderCalls {
 public:
  SystemError openForDeletion(const toolkit::Folder& folder, const std::string& name,
                              int& descriptor) override {
    descriptor = ::openat(folder.descriptor(), name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return SystemError::last();
    held_[descriptor] = {&folder, name};
    return {};
  }
  SystemError deleteWhenClosed(int descriptor) override {
    const auto& [folder, name] = held_.at(descriptor);
    return SystemError::lastUnless(::unlinkat(folder->descriptor(), name.c_str(), 0) == 0);
  }

 private:
  std::map<int, std::pair<const toolkit::Folder*, std::string>> held_;
};

}  // namespace

// A copy and its kept file are read when the pass is planned, and the copy
// is kept open from then on; each way of deleting compares them as they are
// when the copy goes, whatever happened to them since.
TEST(VerifiedDeletion, FilesReadWhenPlannedAreComparedAsTheyAreNow) {
  struct Case {
    std::string title;
    std::function<void(const TempFolder&)> meanwhile;
    bool keptAsPlanned;
    bool deleted;
    Contents after;
  };
  const std::vector<Case> cases = {
      {"nothing changes", nullptr, true, true, {{"a.txt", kText}}},
      {"the copy is written",
       [](const TempFolder& f) { writeInPlace(f, "b.txt", kOther); },
       true,
       false,
       {{"a.txt", kText}, {"b.txt", kOther}}},
      {"the copy is replaced",
       [](const TempFolder& f) { replaceFile(f, "b.txt", kOther); },
       true,
       false,
       {{"a.txt", kText}, {"b.txt", kOther}}},
      {"the kept file is written",
       [](const TempFolder& f) { writeInPlace(f, "a.txt", kOther); },
       true,
       false,
       {{"a.txt", kOther}, {"b.txt", kText}}},
      {"the kept file is replaced",
       [](const TempFolder& f) { replaceFile(f, "a.txt", kOther); },
       false,
       false,
       {{"a.txt", kOther}, {"b.txt", kText}}},
  };
  for (const char* way : {"rename aside", "held handle"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(way) + ": " + c.title);
      TempFolder folder;
      folder.write("a.txt", kText);
      folder.write("b.txt", kText);
      const toolkit::Folder held(folder.path());
      vesmor::ListedFile kept, copy;
      kept.name = "a.txt";
      copy.name = "b.txt";
      vesmor::readTexts(held, {&kept, &copy});
      ASSERT_EQ(kept.fingerprint, copy.fingerprint);
      if (c.meanwhile) c.meanwhile(folder);
      vesmor::DeletionsShared shared;
      HeldCallsHere heldCalls;
      std::unique_ptr<vesmor::CopyDeletion> deletion;
      if (std::string(way) == "rename aside") {
        deletion = std::make_unique<vesmor::RenameAsideDeletion>(
            vesmor::scratchJournal(), vesmor::systemFolderCalls(), shared);
      } else {
        deletion = std::make_unique<vesmor::HeldHandleDeletion>(vesmor::scratchJournal(), heldCalls,
                                                                shared);
      }

      ASSERT_EQ(deletion->keepFrom(held, kept), c.keptAsPlanned);
      if (c.keptAsPlanned) {
        const vesmor::DeletionResult result = deletion->remove(held, copy, kept);
        EXPECT_EQ(result.kind == vesmor::DeletionResult::Kind::kDeleted, c.deleted);
        if (!c.deleted) {
          EXPECT_EQ(result.kind, vesmor::DeletionResult::Kind::kStays);
        }
      }
      deletion.reset();
      EXPECT_EQ(contentsOf(folder.path()), c.after);
      EXPECT_EQ(shared.hidden, 0);
    }
  }
}
