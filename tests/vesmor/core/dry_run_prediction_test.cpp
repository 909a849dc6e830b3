// The dry run against the click where a crash or another user has its say:
// files a crash left hidden, another user's files in a shared folder, a
// folder the user may not write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "testing/core/temp_folder.h"
#include "tests/vesmor/core/crashing_vesmor.h"
#include "tests/vesmor/core/dry_run_then_click.h"

using Names = std::vector<std::string>;

namespace {

// Runs `work` in a child process as the unprivileged user "nobody"; what it
// returns comes back. False when the child could not become that user.
bool asAnotherUser(const std::function<std::string()>& work, std::string& result) {
  int channel[2];
  if (::pipe(channel) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(30);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const std::string text = work();
    if (::write(channel[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  result.clear();
  char buffer[4096];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, got);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string described(const std::pair<Outcome, Outcome>& both) {
  std::ostringstream text;
  text << both.first << " " << both.second;
  return text.str();
}

}  // namespace

// On an unchanged folder the dry run says what the click does also where a
// crash, another user or the system has its say: a copy a crash left hidden
// is counted in, another user's copy open for writing stays (nobody can
// promise that its writer is done), and a folder the user may not write
// stops the click.
TEST(DryRun, PredictsTheClickWhereACrashOtherUsersOrTheSystemHaveTheirSay) {
  {
    SCOPED_TRACE("a copy a crash left hidden");
    TempFolder folder, state;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder.write(name, "Ala\n");
    { CrashingVesmor crashed(folder.path(), state.path(), false); }
    const auto [dry, click] = dryRunThenClick(folder.path(), state.path());
    EXPECT_EQ(dry, (Outcome{{"b.txt", "a.txt"}, "", dry.printed}));
    EXPECT_NE(dry.printed.find("it would be listed again as b.txt"), std::string::npos);
    EXPECT_EQ(click.deleted, dry.deleted);
    EXPECT_EQ(click.error, "");
  }
  if (::geteuid() != 0) GTEST_SKIP() << "the cases of other users need the superuser";
  {
    // A shared folder: another user's copy, open for writing since before
    // the click, may be written into after the last comparison.
    SCOPED_TRACE("another user's copy open for writing, in a shared folder");
    TempFolder folder, state;
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(state.path(), fs::perms::all);
    for (const char* name : {"a.txt", "b.txt"}) {
      fs::permissions(folder.write(name, "Ala\n"), fs::perms(0666));
    }
    ASSERT_EQ(::chown((folder.path() / "a.txt").c_str(), 65534, 65534), 0);
    const int writer = ::open((folder.path() / "b.txt").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    std::string both;
    ASSERT_TRUE(asAnotherUser(
        [&] { return described(dryRunThenClick(folder.path(), state.path())); }, both));
    ::close(writer);
    EXPECT_EQ(both, "{a.txt | } {a.txt | }");
    EXPECT_TRUE(folder.exists("b.txt"));
  }
  {
    SCOPED_TRACE("a folder the user may not write");
    TempFolder folder, state;
    fs::permissions(folder.path(), fs::perms(0755));
    fs::permissions(state.path(), fs::perms::all);
    for (const char* name : {"a.txt", "b.txt"}) {
      const fs::path file = folder.write(name, "Ala\n");
      ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    std::string both;
    ASSERT_TRUE(asAnotherUser(
        [&] { return described(dryRunThenClick(folder.path(), state.path())); }, both));
    const std::string stop =
        "Cannot delete file \"" + (folder.path() / "b.txt").string() + "\". Permission denied";
    EXPECT_EQ(both, "{| " + stop + "} {| " + stop + "}");
  }
}
