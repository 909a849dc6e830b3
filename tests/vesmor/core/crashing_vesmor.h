#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/folder_actions.h"
#include "toolkit/core/folder_listing.h"

// A Vesmor that dies (SIGKILL) the moment it has set a candidate aside, in
// the middle of its click, as a crash would: at once, or, when it `waits`,
// once the test kills it, running on until then. `onceSetAside` runs in it
// first.
class CrashingVesmor {
 public:
  CrashingVesmor(const fs::path& folder, const fs::path& state, bool waits,
                 const std::function<void()>& onceSetAside = {})
      : waits_(waits) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      vesmor::DeletionJournal journal(state);
      ActingFolderCalls calls;
      calls.afterRename = [&](const std::string&, const std::string& to) {
        if (!isPrivate(to)) return;
        if (onceSetAside) onceSetAside();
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
