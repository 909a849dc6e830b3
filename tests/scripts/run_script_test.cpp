// ./run as a user types it. The program it would build is replaced by
// /bin/pwd (RUN_PROGRAM_PATH), which shows the folder it was started in.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/core/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// exitCode also stays -1 when the pipes cannot be made or when a signal ends the command.
struct Finished {
  int exitCode = -1;  // -1: killed after the time allowed
  std::string out;
  std::string err;
};

// Runs the command in the folder with exactly these environment entries;
// kills it when it takes longer than ten seconds.
Finished runIn(const fs::path& folder, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
  int out[2], err[2];
  // Close-on-exec drops the original pipe ends when the command starts. The copies that dup2 puts
  // on 1 and 2 do not inherit the flag, so the command keeps just those.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // Codes 126 and 127 tell a failed change of folder from a failed start. The change comes
    // before execve, which does not search PATH, so a relative script path would be resolved
    // inside this folder. _exit leaves without running the test program's own exit handlers in the
    // child.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv, envp;
    // execve wants pointers to non-const char but does not write through them. The strings belong
    // to the caller's vectors, which stay alive in the child until the exec.
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The parent has just closed its write ends; otherwise the pipes would never report their end
  // and the loop below would run to the deadline.
  Finished finished;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pollfd streams[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[] = {&finished.out, &finished.err};
  int open = 2;
  bool killed = false;
  // Both pipes are drained side by side. Reading one to its end first could leave the command
  // blocked on the other once that pipe is full.
  while (open > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      killed = true;
      break;
    }
    // Waits at most 100 ms, so the deadline is looked at again even when the command stays silent.
    if (::poll(streams, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe with nothing left to read may report POLLHUP without POLLIN, so both lead to
      // a read.
      if (streams[i].fd < 0 || !(streams[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t got = ::read(streams[i].fd, buffer, sizeof buffer);
      // Zero bytes means the end of the stream, and a read error is treated likewise. Setting fd
      // to -1 makes poll ignore the entry from then on.
      if (got > 0) {
        texts[i]->append(buffer, std::size_t(got));
      } else {
        ::close(streams[i].fd);
        streams[i].fd = -1;
        --open;
      }
    }
  }
  // Descriptors are still open here only after a kill, since the loop otherwise ends with both
  // closed.
  for (auto& stream : streams) {
    if (stream.fd >= 0) ::close(stream.fd);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // waitpid has collected the child in either case. The killed flag keeps -1 even if the command
  // managed to exit by itself just before the signal.
  if (!killed && WIFEXITED(status)) finished.exitCode = WEXITSTATUS(status);
  return finished;
}

// The command inherits nothing from the test's environment, so PATH has to be handed over for the
// script to find its tools. An unset PATH becomes an empty one, as a string cannot be built from a
// null pointer.
const std::string kPath = std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "");

TEST(RunScript, StartsTheProgramInTheFolderGivenOrTheOneTypedIn) {
  TempFolder typedIn;
  TempFolder other;
  fs::create_directory(typedIn.path() / "sub folder");
  const std::vector<std::string> display = {kPath, "DISPLAY=:99", "RUN_PROGRAM_PATH=/bin/pwd"};
  const std::vector<std::string> wayland = {kPath, "WAYLAND_DISPLAY=wayland-0",
                                            "RUN_PROGRAM_PATH=/bin/pwd"};
  // Without a folder argument the program must start where the command was typed. A relative
  // folder counts from there too, and the space in "sub folder" shows that the argument stays in
  // one piece.
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    fs::path startedIn;
  } cases[] = {
      {{RUN_SCRIPT, "Vesmor"}, display, typedIn.path()},
      {{RUN_SCRIPT, "Quillet"}, wayland, typedIn.path()},
      {{RUN_SCRIPT, "Vesmor", other.path().string()}, display, other.path()},
      {{RUN_SCRIPT, "Quillet", "sub folder"}, display, typedIn.path() / "sub folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const Finished finished = runIn(typedIn.path(), c.arguments, c.environment);
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    // The whole output must be the one line pwd prints, so any message of the script on standard
    // output would fail the test.
    EXPECT_EQ(finished.out, c.startedIn.string() + "\n");
  }
}

TEST(RunScript, StopsWithAReasonBeforeBuildingAnything) {
  TempFolder typedIn;
  const std::string usage = "usage: ./run Vesmor [FOLDER] | ./run Quillet [FOLDER]\n";
  const std::string noDisplay = "The programs need a desktop session (X11 or Wayland).\n";
  // Were a case to go on, it would start /bin/pwd and build nothing.
  const std::string standIn = "RUN_PROGRAM_PATH=/bin/pwd";
  // Exit code 1 goes with a missing display and 2 with wrong arguments. Empty display variables
  // count as missing, and program names are case-sensitive, so "vesmor" gets the usage text.
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int exitCode;
    std::string err;
  } cases[] = {
      {{RUN_SCRIPT, "Vesmor"}, {kPath, standIn}, 1, noDisplay},
      {{RUN_SCRIPT, "Quillet", "."},
       {kPath, "DISPLAY=", "WAYLAND_DISPLAY=", standIn},
       1,
       noDisplay},
      {{RUN_SCRIPT, "Vesmor", "missing"},
       {kPath, "DISPLAY=:99", standIn},
       2,
       "./run: no such folder: missing\n"},
      {{RUN_SCRIPT, "vesmor"}, {kPath, "DISPLAY=:99", standIn}, 2, usage},
      {{RUN_SCRIPT}, {kPath, "DISPLAY=:99", standIn}, 2, usage},
      {{RUN_SCRIPT, "Vesmor", ".", "."}, {kPath, "DISPLAY=:99", standIn}, 2, usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Finished finished = runIn(typedIn.path(), c.arguments, c.environment);
    EXPECT_EQ(finished.exitCode, c.exitCode);
    EXPECT_EQ(finished.err, c.err);
    EXPECT_EQ(finished.out, "");
  }
}

}  // namespace
