#include "quillet/core/temporary_copies.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "quillet/core/checked_replacement.h"
#include "testing/core/temp_folder.h"
#include "toolkit/core/folder.h"
#include "toolkit/core/whole_file.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Judges by the name alone, so a folder or a link with a name of the right form is counted as
// well.
std::set<std::string> temporaryCopiesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const std::string& name : namesIn(folder)) {
    if (quillet::isTemporaryCopyName(name)) names.insert(name);
  }
  return names;
}

// The save's calls, stopped before the new copy is given its name: the copy
// lies under its temporary name, held by the process, until it is let go on.
class PausingSaveCalls : public quillet::SaveCalls {
 public:
  PausingSaveCalls(int ready, int release) : ready_(ready), release_(release) {}
  toolkit::SystemError renameNoReplace(const toolkit::Folder& folder, const std::string& from,
                                       const std::string& to) override {
    char byte = 1;
    if (::write(ready_, &byte, 1) != 1 || ::read(release_, &byte, 1) != 1) ::_exit(2);
    return SaveCalls::renameNoReplace(folder, from, to);
  }

 private:
  int ready_;
  int release_;
};

// A save in a child process, stopped between writing its copy and giving it
// its name.
class PausedSave {
 public:
  explicit PausedSave(const fs::path& target) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      PausingSaveCalls calls(ready_[1], release_[0]);
      const toolkit::Folder folder(target.parent_path());
      const toolkit::SystemError error =
          quillet::replaceChecked(calls, folder, target.filename().string(), "bytes", {});
      ::_exit(error ? 1 : 0);
    }
    ::close(ready_[1]);
    ::close(release_[0]);
    char byte = 0;
    paused_ = child_ > 0 && ::read(ready_[0], &byte, 1) == 1;
  }
  ~PausedSave() {
    kill();
    ::close(ready_[0]);
    ::close(release_[1]);
  }
  PausedSave(const PausedSave&) = delete;
  PausedSave& operator=(const PausedSave&) = delete;

  bool paused() const { return paused_; }

  // Lets the save go on: whether it ended well.
  bool finish() {
    const char byte = 1;
    // The byte ends the child's wait. Its exit status is 0 only if replaceFile returned 0, so true
    // means that the copy got its final name.
    if (::write(release_[1], &byte, 1) != 1) return false;
    int status = 0;
    ::waitpid(child_, &status, 0);
    // The child has been waited for, and its number may go to another process; -1 keeps the
    // destructor from signalling it.
    child_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // SIGKILL leaves the child no chance to clean up, which is why its copy stays. Waiting for it
  // ensures that the process is gone before the folder is examined.
  void kill() {
    // The check matters beyond tidiness: ::kill with -1 would signal every process the user may
    // signal.
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t child_ = -1;
  bool paused_ = false;
};

}  // namespace

TEST(TemporaryCopies, NamesOfTheirOwnFormOnly) {
  for (const int attempt : {0, 7, 99}) {
    EXPECT_TRUE(quillet::isTemporaryCopyName(quillet::temporaryCopyName(attempt))) << attempt;
  }
  EXPECT_TRUE(quillet::isTemporaryCopyName(".quillet-0123abcd-150.tmp"));
  EXPECT_FALSE(quillet::isTemporaryCopyName(quillet::setAsideCopyName(0)));
  for (const char* name :
       {".quillet-0123abcd-0.tmp.txt", "quillet-0123abcd-0.tmp", ".quillet-0123ABCD-0.tmp",
        ".quillet-0123abcd.tmp", ".quillet-0123abcd-.tmp", ".quillet-0123abc-0.tmp",
        ".quillet-0123abcd-0x.tmp", ".quillet-0123abcd-0.TMP", "AB - z pliku.txt"}) {
    EXPECT_FALSE(quillet::isTemporaryCopyName(name)) << name;
  }
}

// What a killed save left behind goes, whatever became of its process
// number; the copy of a save still at work stays, and that save ends well;
// names that only look alike, a folder and a link of the right form stay.
TEST(TemporaryCopies, OnlyTheCopiesOfSavesThatAreGoneAreRemoved) {
  TempFolder folder;
  const fs::path out = folder.path() / "out";
  fs::create_directory(out);
  const auto outside = folder.write("outside.txt", "outside");
  // An old copy set aside while a new one takes its name stays too.
  const std::set<std::string> lookAlikes = {".quillet-0123abcd-0.tmp.txt",
                                            ".quillet-0123ABCD-0.tmp", "quillet-0123abcd-0.tmp",
                                            ".quillet-0123abcd-0.old"};
  for (const std::string& name : lookAlikes) folder.write("out/" + name, "kept");
  fs::create_directory(out / ".quillet-00000000-1.tmp");
  fs::create_symlink(outside, out / ".quillet-00000000-2.tmp");

  PausedSave killed(out / "killed.txt");
  ASSERT_TRUE(killed.paused());
  killed.kill();
  const std::set<std::string> leftBehind = temporaryCopiesIn(out);
  ASSERT_EQ(leftBehind.size(), 3u) << "the killed save's copy, the folder and the link";
  PausedSave working(out / "working.txt");
  ASSERT_TRUE(working.paused());
  const std::set<std::string> beforeWorking = temporaryCopiesIn(out);
  ASSERT_EQ(beforeWorking.size(), leftBehind.size() + 1);

  quillet::removeAbandonedCopies(out);

  std::set<std::string> expected = lookAlikes;
  expected.insert({".quillet-00000000-1.tmp", ".quillet-00000000-2.tmp"});
  for (const std::string& name : beforeWorking) {
    if (!leftBehind.contains(name)) expected.insert(name);  // the working save's
  }
  EXPECT_EQ(namesIn(out), expected);
  EXPECT_EQ(toolkit::readWholeFile(outside), "outside");

  EXPECT_TRUE(working.finish());
  EXPECT_EQ(toolkit::readWholeFile(out / "working.txt"), "bytes");
  EXPECT_EQ(temporaryCopiesIn(out),
            (std::set<std::string>{".quillet-00000000-1.tmp", ".quillet-00000000-2.tmp"}));
}
