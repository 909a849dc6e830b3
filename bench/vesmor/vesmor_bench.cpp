// vesmor_bench --generate N DIR [--large|--small]   writes a seeded folder of N text files
// vesmor_bench [--passes-only] DIR                  removes DIR's duplicates as Button1 would
// vesmor_bench --read-once DIR                      lists DIR, reads every file once (the floor)
// vesmor_bench --read-and-free DIR                  reads every file once, then deletes the
//                                                   files a pass would delete (a disk's floor)
// vesmor_bench --read-and-unlink DIR                reads every file once on one thread,
//                                                   unlinking each copy of an earlier text
// vesmor_bench --read-and-set-aside DIR             reads every file once, then deletes
//                                                   each copy as a verified deletion does
// vesmor_bench --versus [--rounds R] LIST GEN WORK  this program against each program or
//                                                   floor of LIST (commas), in the same rounds
// vesmor_bench --peer [--rounds R] GEN WORK         this program against fdupes -dN
// vesmor_bench --floor [--rounds R] GEN WORK        this program against --read-once
// vesmor_bench --against [--rounds R] EXE GEN WORK  this program against another build
// vesmor_bench --free-floor [--rounds R] GEN WORK   this program against --read-and-free
// vesmor_bench --peer-floor [--rounds R] GEN WORK   --read-and-free against fdupes -dN
// vesmor_bench --attack SECONDS DIR [--restore-times] [--clicks-as UID]
//                                                   clicks while other programs write into
//                                                   the copies in place; counts texts lost
//                                                   (--clicks-as: the clicks as another user,
//                                                   the files this user's, in a shared folder)
//
// The second form reads the file list, then reads every listed file once and
// times that as the reference; then it runs all the passes headless on DIR
// (deleting there), prints the deleted files in order and last the times and
// the passes' ratio to the reference. --passes-only leaves the reference out,
// so that the whole process can be timed against another duplicate remover.
//
// Every mode that deletes refuses a DIR (or WORK) under the user's home
// folder unless --even-in-home comes first: it deletes for real, and the
// folders it is meant for are generated ones in /tmp or /dev/shm.
//
// --peer, --floor, --against (EXE --passes-only) and --versus time whole
// processes, each on a fresh copy of GEN made in WORK and written to the disk
// first (sync), in interleaved rounds (the order turns from round to round),
// and print each round's times, the files each program deleted, the ratios,
// their medians with the least and the most, and the load average.

// Built for Windows too, where only the modes that time the work inside the
// process run: whole processes are timed on Linux.
#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "testing/core/outside_home.h"
#include "testing/vesmor/pass_recorder.h"
#include "testing/vesmor/scratch_journal.h"
#include "testing/vesmor/writers_in_place.h"
#include "toolkit/core/error.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/writers.h"
#include "vesmor/core/duplicate_removal.h"
#include "vesmor/core/file_list_in_memory.h"
#include "vesmor/core/set_aside.h"
#include "vesmor/core/text_fingerprints.h"
#include "vesmor/core/text_loader.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sizes of the generated files: log-uniform between the bounds, and now and
// then one of a fixed large size.
struct SizeMix {
  std::size_t smallest;
  std::size_t largest;
  double largeChance;  // of a file of `large` bytes
  std::size_t large;
};

constexpr std::size_t kKiB = 1024;
constexpr SizeMix kUsualSizes{200, 64 * kKiB, 0.0, 0};
constexpr SizeMix kLargerSizes{150, 96 * kKiB, 0.001, 1024 * kKiB};
constexpr SizeMix kSmallSizes{100, 4 * kKiB, 0.0, 0};

// Random prose: words of a fixed vocabulary, lines of 0 to 14 words.
class TextMaker {
 public:
  explicit TextMaker(std::mt19937_64& random) : random_(random) {
    std::uniform_int_distribution<int> length(1, 10), letter('a', 'z');
    for (auto& word : words_) {
      for (int i = length(random_); i > 0; --i) word.push_back(static_cast<char>(letter(random_)));
    }
  }

  // LF-broken text of exactly `size` bytes (the last line may be cut).
  std::string make(std::size_t size) {
    std::uniform_int_distribution<std::size_t> pick(0, words_.size() - 1);
    std::uniform_int_distribution<int> wordsInLine(0, 14);
    std::string text;
    while (text.size() < size) {
      for (int i = wordsInLine(random_); i > 0; --i) {
        text += words_[pick(random_)];
        if (i > 1) text += ' ';
      }
      text += '\n';
    }
    text.resize(size);
    return text;
  }

 private:
  std::mt19937_64& random_;
  std::vector<std::string> words_ = std::vector<std::string>(2000);
};

std::string withCrLf(const std::string& text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

// Sizes follow the mix (the usual one: log scale from 200 B to 64 KiB, mean
// about 11 KiB). About 30% of the files repeat an earlier file's text: half of
// them byte for byte, a third as a twin with the other kind of line break
// (LF / CR LF), the rest without the last line break. Names are shuffled so
// that the files of one text lie apart in the list.
int generate(int count, const std::filesystem::path& folder, const SizeMix& sizes) {
  std::mt19937_64 random(20240611);
  TextMaker maker(random);
  std::filesystem::create_directories(folder);
  std::uniform_real_distribution<double> logSize(std::log(double(sizes.smallest)),
                                                 std::log(double(sizes.largest)));
  std::uniform_real_distribution<double> chance(0.0, 1.0);

  std::vector<int> nameNumbers(count);
  std::iota(nameNumbers.begin(), nameNumbers.end(), 0);
  std::shuffle(nameNumbers.begin(), nameNumbers.end(), random);

  struct Original {
    std::string lfText;
    bool crLf;
  };
  std::vector<Original> originals;
  int duplicates = 0;
  std::size_t total = 0;
  for (int i = 0; i < count; ++i) {
    std::string bytes;
    if (!originals.empty() && chance(random) < 0.3) {
      const Original& of =
          originals[std::uniform_int_distribution<std::size_t>(0, originals.size() - 1)(random)];
      const double kind = chance(random);
      if (kind < 0.5) {
        bytes = of.crLf ? withCrLf(of.lfText) : of.lfText;
      } else if (kind < 0.83) {
        bytes = of.crLf ? of.lfText : withCrLf(of.lfText);
      } else {
        std::string text = of.lfText;
        if (!text.empty() && text.back() == '\n') {
          text.pop_back();
        } else {
          text += '\n';
        }
        bytes = of.crLf ? withCrLf(text) : text;
      }
      ++duplicates;
    } else {
      const bool large = chance(random) < sizes.largeChance;
      const std::size_t size = large ? sizes.large : std::size_t(std::exp(logSize(random)));
      const std::size_t largest = large ? sizes.large : sizes.largest;
      Original original{maker.make(size), chance(random) < 0.2};
      // Keep the CR LF form within the largest size too.
      while (withCrLf(original.lfText).size() > largest) {
        original.lfText.resize(original.lfText.size() * 15 / 16);
      }
      bytes = original.crLf ? withCrLf(original.lfText) : original.lfText;
      originals.push_back(std::move(original));
    }
    char name[32];
    std::snprintf(name, sizeof name, "plik%06d.txt", nameNumbers[i]);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    total += bytes.size();
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (folder / name).string().c_str());
      return 1;
    }
  }
  std::printf("%d files (%.1f MiB) written to %s, %d of them repeating an earlier text\n", count,
              static_cast<double>(total) / 1048576.0, folder.string().c_str(), duplicates);
  return 0;
}

int removeDuplicates(const std::filesystem::path& folder, bool passesOnly) {
  const auto listStart = Clock::now();
  toolkit::FileList list = toolkit::readFileList(folder, "*.txt");
  const std::vector<std::string>& names = list.names;
  const double listing = millisecondsSince(listStart);

  std::size_t bytes = 0;
  double readOnce = 0;
  if (!passesOnly) {
    vesmor::TextLoader loader;
    vesmor::FileSignature signature;
    const auto readStart = Clock::now();
    for (const auto& name : names) bytes += loader.readBytes(list.folder, name, signature).size();
    readOnce = millisecondsSince(readStart);
  }

  const std::size_t listed = names.size();
  // The list alone, as the window's list holds it: no record of the
  // captions and the progress, which would grow with every turn.
  vesmor::FileListInMemory ops(std::move(list));
  vesmor::DuplicateRemoval removal(vesmor::scratchJournal());
  const auto passStart = Clock::now();
  removal.runFirstPass(ops.folder(), ops);
  removal.runLaterPasses(ops.folder(), ops);
  const double passes = millisecondsSince(passStart);

  for (const auto& name : ops.deletedNames()) std::printf("%s\n", name.c_str());
  std::printf("list read: %zu files in %.1f ms\n", listed, listing);
  if (!passesOnly) {
    std::printf("read-once reference: every file (%.1f MiB) read once in %.1f ms\n",
                static_cast<double>(bytes) / 1048576.0, readOnce);
  }
  std::printf("passes: %zu deleted, %d remain, %.1f ms\n", ops.deletedNames().size(),
              ops.fileCount(), passes);
  if (!passesOnly) std::printf("ratio: passes / read-once = %.2f\n", passes / readOnce);
  return 0;
}

// The floor for any program that looks at every byte: list the folder, then
// open, read and close every regular file in it once, with plain system calls.
int readOnce(const std::filesystem::path& folder) {
  std::vector<char> buffer(1 << 20);
  std::size_t files = 0, bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
#ifdef _WIN32
    std::ifstream in(entry.path(), std::ios::binary);
    if (!in) continue;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      bytes += static_cast<std::size_t>(in.gcount());
    }
#else
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += got;
    ::close(fd);
#endif
    ++files;
  }
  std::printf("%zu files, %zu bytes\n", files, bytes);
  return 0;
}

// Runs the work on that many threads at once and waits for them all.
void onThreads(std::size_t count, const std::function<void()>& work) {
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < count; ++i) threads.emplace_back(work);
  for (auto& thread : threads) thread.join();
}

// The fingerprint of every listed file's text, read once through the passes'
// own loader on as many threads as the passes use.
std::vector<std::uint64_t> fingerprintEveryFile(const toolkit::FileList& list) {
  std::vector<std::uint64_t> textOf(list.names.size());
  std::atomic<std::size_t> nextRead{0};
  onThreads(std::max(1u, std::thread::hardware_concurrency()), [&] {
    vesmor::TextLoader loader;
    vesmor::FileSignature signature;
    vesmor::LoadFailure failure;
    for (std::size_t at; (at = nextRead.fetch_add(1)) < list.names.size();) {
      textOf[at] = vesmor::textFingerprint(
          loader.tryLoadText(list.folder, list.names[at], signature, failure));
    }
  });
  return textOf;
}

// The floor on a disk whose every freed file waits for the device: list the folder, read every
// file once through the passes' own loader (on as many threads as there are processors, as the
// passes do), then delete every file whose text an earlier listed file holds (by fingerprint: the
// files the passes delete when nothing else changes the folder) on as many threads as the passes
// may use, and print how long each part took. No program that reads every file before its
// deletions begin can take much less.
int readAndFree(const std::filesystem::path& folder) {
  const toolkit::FileList list = toolkit::readFileList(folder, "*.txt");
  const std::vector<std::string>& names = list.names;
  const auto readStart = Clock::now();
  const std::vector<std::uint64_t> textOf = fingerprintEveryFile(list);
  std::unordered_set<std::uint64_t> texts;
  std::vector<std::string> doomed;
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (!texts.insert(textOf[at]).second) doomed.push_back(names[at]);
  }
  const double reading = millisecondsSince(readStart);
  const auto freeStart = Clock::now();
  std::atomic<std::size_t> nextFree{0};
  std::atomic<std::size_t> refused{0};
  onThreads(16, [&] {
    for (std::size_t at; (at = nextFree.fetch_add(1)) < doomed.size();) {
      if (toolkit::platform::removeFile(list.folder, doomed[at])) ++refused;
    }
  });
  std::printf("%zu files read in %.1f ms, %zu deleted in %.1f ms\n", names.size(), reading,
              doomed.size() - refused, millisecondsSince(freeStart));
  return 0;
}

// The floor in memory for a program that deletes what it finds as it goes:
// list the folder as the passes do, then on one thread read every listed file
// once through the passes' own loader and unlink it at once when an earlier
// listed file held its text (by fingerprint), with no check at all.
int readAndUnlink(const std::filesystem::path& folder) {
  const auto start = Clock::now();
  const toolkit::FileList list = toolkit::readFileList(folder, "*.txt");
  vesmor::TextLoader loader;
  vesmor::FileSignature signature;
  vesmor::LoadFailure failure;
  std::unordered_set<std::uint64_t> texts;
  texts.reserve(list.names.size());
  std::size_t deleted = 0;
  for (const std::string& name : list.names) {
    const std::uint64_t text =
        vesmor::textFingerprint(loader.tryLoadText(list.folder, name, signature, failure));
    if (failure || texts.insert(text).second) continue;
    if (!toolkit::platform::removeFile(list.folder, name)) ++deleted;
  }
  std::printf("%zu files read, %zu deleted in %.1f ms\n", list.names.size(), deleted,
              millisecondsSince(start));
  return 0;
}

// The floor of deleting so that no text is ever lost, as the passes delete,
// without their walk: read every file once on as many threads as the passes
// use, then on one thread, in list order, for each file whose text an earlier
// listed file holds (by fingerprint), do what a verified deletion does: open
// both files, journal the set-aside, set the copy aside, check what moved,
// keep writers out, look the kept name up, read both again and compare them,
// check the copy's status, then free it and journal that. The passes add
// their walk, the second pass and the opening ahead to it.
int readAndSetAside(const std::filesystem::path& folder) {
  const auto start = Clock::now();
  const toolkit::FileList list = toolkit::readFileList(folder, "*.txt");
  const std::vector<std::string>& names = list.names;
  const std::vector<std::uint64_t> textOf = fingerprintEveryFile(list);
  vesmor::DeletionJournal& journal = vesmor::scratchJournal();
  vesmor::FolderCalls& calls = vesmor::systemFolderCalls();
  vesmor::TextLoader keptLoader, copyLoader;  // read again as the deletion reads
  std::unordered_map<std::uint64_t, std::size_t> firstOf;
  std::size_t deleted = 0;
  for (std::size_t at = 0; at < names.size(); ++at) {
    const auto [first, isFirst] = firstOf.try_emplace(textOf[at], at);
    if (isFirst) continue;
    const std::string& kept = names[first->second];
    const std::string& copy = names[at];
    toolkit::WholeFile keptFile, copyFile;
    if (keptFile.open(list.folder, kept) || copyFile.open(list.folder, copy)) continue;
    const toolkit::FileStatus keptStatus = keptFile.status(), copyStatus = copyFile.status();
    keptLoader.keepFile(std::move(keptFile));
    copyLoader.keepFile(std::move(copyFile));
    const int copyDescriptor = copyLoader.keptDescriptor();
    const std::string privateName = vesmor::privateNameFor(journal.session(), copy, false);
    journal.settingAside(list.folder, privateName, copy, kept, copyStatus);
    if (vesmor::setAside(calls, list.folder, copy, privateName)) continue;
    toolkit::FileStatus moved, keptNow, after;
    bool same = toolkit::platform::statusOfName(list.folder, privateName, false, moved) &&
                moved.sameFileAs(copyStatus) &&
                !toolkit::platform::keepWritersOut(copyDescriptor) &&
                toolkit::platform::statusOfName(list.folder, kept, false, keptNow) &&
                keptNow.sameFileAs(keptStatus);
    if (same) {
      // Both held at once: each loader's text stays until its next read.
      const auto copyText = copyLoader.rereadKeptFile();
      const auto keptText = keptLoader.rereadKeptFile();
      same = copyText && keptText && toolkit::platform::statusOfDescriptor(copyDescriptor, after) &&
             after == moved && *copyText == *keptText;
    }
    if (!same) {
      if (calls.renameNoReplace(list.folder, privateName, copy)) {
        std::fprintf(stderr, "%s stays hidden as %s\n", copy.c_str(), privateName.c_str());
      }
      continue;
    }
    if (!toolkit::platform::removeFile(list.folder, privateName)) ++deleted;
    copyLoader.closeKeptFile();
    journal.deleted(list.folder, privateName, copy, kept);
  }
  journal.flush();
  std::printf("%zu files read, %zu deleted in %.1f ms\n", names.size(), deleted,
              millisecondsSince(start));
  return 0;
}

// Clicks again and again for the given time while writers rewrite the copies
// in the empty folder DIR in place (see WritersInPlace), reading each file as
// it is freed: a copy freed while it held a text its kept file did not is a
// text lost, and so is any text the writers left that is found nowhere at the
// end.
// Counts the files freed, and those freed holding another text than their
// pair's (WritersInPlace knows which a copy may hold).
struct CheckedFrees : vesmor::FolderCalls {
  std::filesystem::path folder;
  std::mutex mutex;
  long frees = 0;
  std::vector<std::string> wrong;
  toolkit::SystemError remove(const toolkit::Folder& in, const std::string& name) override {
    const std::size_t dash = name.find('-', name.find('-', 8) + 1);
    std::ifstream file(folder / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    {
      const std::lock_guard lock(mutex);
      ++frees;
      if (dash != std::string::npos &&
          !vesmor::WritersInPlace::mayDelete(name.substr(dash + 1), bytes)) {
        wrong.push_back(name);
      }
    }
    return FolderCalls::remove(in, name);
  }
};

// Clicks for that long; the number of clicks.
long clickFor(double seconds, const std::filesystem::path& folder, CheckedFrees& calls) {
  long clicks = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    vesmor::PassRecorder ops(toolkit::readFileList(folder, "*.txt"));
    vesmor::DuplicateRemoval removal(vesmor::scratchJournal(), calls);
    try {
      removal.runFirstPass(ops.folder(), ops);
      removal.runLaterPasses(ops.folder(), ops);
    } catch (const toolkit::Error&) {
      // A listed file may vanish under a click: no loss.
    }
    ++clicks;
  }
  return clicks;
}

// With clicksAs, the clicks run in a process of that user while the writers
// (this user, whose files they write) keep their files open: a shared folder
// with a colleague's files.
int attack(double seconds, const std::filesystem::path& folder, bool restoreTimes, long clicksAs) {
  CheckedFrees calls;
  calls.folder = folder;
  std::filesystem::create_directories(folder);
  long clicks = 0;
  std::size_t wrong = 0;
#ifndef _WIN32
  if (clicksAs >= 0) {
    ::umask(0);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
  }
#endif
  vesmor::WritersInPlace writers(folder, 24, restoreTimes);
  if (clicksAs < 0) {
    clicks = clickFor(seconds, folder, calls);
    wrong = calls.wrong.size();
  } else {
#ifdef _WIN32
    throw std::runtime_error("--clicks-as runs on Linux only");
#else
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(static_cast<gid_t>(clicksAs)) != 0 ||
          ::setuid(static_cast<uid_t>(clicksAs)) != 0) {
        ::_exit(2);
      }
      const long made = clickFor(seconds, folder, calls);
      const long counts[3] = {made, calls.frees, static_cast<long>(calls.wrong.size())};
      ::_exit(::write(channel[1], counts, sizeof counts) == sizeof counts ? 0 : 3);
    }
    ::close(channel[1]);
    long counts[3] = {};
    const bool told = ::read(channel[0], counts, sizeof counts) == sizeof counts;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!told) throw std::runtime_error("the clicks as another user did not run");
    clicks = counts[0];
    calls.frees = counts[1];
    wrong = static_cast<std::size_t>(counts[2]);
#endif
  }
  writers.stop();
  const std::vector<std::string> lost = writers.lostTexts();
  std::printf(
      "%ld clicks%s, %ld files freed, %ld writes in place%s; %zu freed holding another "
      "text, %zu last texts found nowhere\n",
      clicks, clicksAs >= 0 ? (" as user " + std::to_string(clicksAs)).c_str() : "", calls.frees,
      writers.writes(), restoreTimes ? " (times put back)" : "", wrong, lost.size());
  return wrong == 0 && lost.empty() ? 0 : 1;
}

struct ProcessRun {
  double milliseconds = 0;
  double cpuMilliseconds = 0;  // user and system, all threads
  double peakMiB = 0;
};

// Runs the command with both its outputs thrown away and times it from start to
// exit; a command that fails stops the benchmark.
ProcessRun runProcess(const std::vector<std::string>& command) {
#ifdef _WIN32
  throw std::runtime_error("whole processes are timed on Linux only, not " + command[0]);
#else
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + command[0]);
  int status = 0;
  struct rusage usage {};
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait failed");
  }
  const auto milliseconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
  };
  ProcessRun run{millisecondsSince(start),
                 milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
                 static_cast<double>(usage.ru_maxrss) / 1024.0};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(command[0] + " failed");
  }
  return run;
#endif
}

// A fresh copy of `from` at `to`, on the disk before anyone times it: a file
// whose blocks the file system has not yet written costs nothing to delete.
void freshCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
#ifndef _WIN32
  ::sync();
#endif
}

// The visible files of a folder: what every program compared here lists.
std::size_t visibleFiles(const std::filesystem::path& folder) {
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename().string().front() != '.') ++files;
  }
  return files;
}

// The system's load average over the last minute, or -1 when unknown.
double loadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return in ? load : -1;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// "median (least–most)" of the values.
std::string spread(const std::vector<double>& values, const char* format) {
  char text[96];
  const std::string one = std::string(format) + " (" + format + "-" + format + ")";
  std::snprintf(text, sizeof text, one.c_str(), median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
}

// A program timed on a fresh copy: its command for the copy DIR, with WORK
// for any file of its own.
struct Contender {
  std::string title;
  std::function<std::vector<std::string>(const std::string& dir, const std::string& work)> command;
};

// The first contender against each of the others, on identical fresh copies
// of GEN, `rounds` times; each round runs every contender once, and the
// contender that goes first moves on by one from round to round.
int compare(int rounds, const std::filesystem::path& generated, const std::filesystem::path& work,
            const std::vector<Contender>& contenders) {
  const std::filesystem::path copy = work / "run";
  std::filesystem::create_directories(work);
  const std::size_t listed = visibleFiles(generated);
  const std::size_t count = contenders.size();
  std::vector<std::vector<double>> times(count), cpuTimes(count), peaks(count), ratios(count);
  std::vector<std::vector<double>> deleted(count);
  std::vector<double> loads{loadAverage()};
  std::printf(
      "%zu files in %s; each round: ms (files deleted), then %s / each; at the end the\n"
      "median (least-most) of the rounds' time, processor time (user and system) and peak\n",
      listed, generated.string().c_str(), contenders.front().title.c_str());
  for (int round = 0; round < rounds; ++round) {
    std::vector<ProcessRun> runs(count);
    for (std::size_t turn = 0; turn < count; ++turn) {
      const std::size_t which = (static_cast<std::size_t>(round) + turn) % count;
      freshCopy(generated, copy);
      runs[which] = runProcess(contenders[which].command(copy.string(), work.string()));
      times[which].push_back(runs[which].milliseconds);
      cpuTimes[which].push_back(runs[which].cpuMilliseconds);
      peaks[which].push_back(runs[which].peakMiB);
      deleted[which].push_back(static_cast<double>(listed - visibleFiles(copy)));
    }
    loads.push_back(loadAverage());
    std::printf("round %2d:", round + 1);
    for (std::size_t i = 0; i < count; ++i) {
      std::printf("  %s %.1f (%.0f)", contenders[i].title.c_str(), runs[i].milliseconds,
                  deleted[i].back());
    }
    for (std::size_t i = 1; i < count; ++i) {
      ratios[i].push_back(runs[0].milliseconds / runs[i].milliseconds);
      std::printf("  /%s %.2f", contenders[i].title.c_str(), ratios[i].back());
    }
    std::printf("  load %.2f\n", loads.back());
    std::fflush(stdout);
  }
  std::printf("%d rounds; load average %.2f at the start, over the rounds %s\n", rounds,
              loads.front(), spread(loads, "%.2f").c_str());
  for (std::size_t i = 0; i < count; ++i) {
    std::printf("%-16s %s ms (processor %s ms), deleted %s, peak %s MiB",
                contenders[i].title.c_str(), spread(times[i], "%.1f").c_str(),
                spread(cpuTimes[i], "%.1f").c_str(), spread(deleted[i], "%.0f").c_str(),
                spread(peaks[i], "%.1f").c_str());
    if (i > 0) {
      std::printf("; %s / %s %s", contenders.front().title.c_str(), contenders[i].title.c_str(),
                  spread(ratios[i], "%.2f").c_str());
    }
    std::printf("\n");
  }
  std::filesystem::remove_all(copy);
  return 0;
}

std::string pathOf(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / program;
#ifdef _WIN32
    if (std::filesystem::exists(candidate)) return candidate.string();
#else
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
#endif
    start = end + 1;
  }
  throw std::runtime_error(program + " not found");
}

// This program in one of its modes.
Contender ownMode(const std::string& self, const std::string& title, const std::string& mode) {
  return {title, [=](const std::string& dir, const std::string&) {
            return std::vector<std::string>{self, mode, dir};
          }};
}

// A contender by the name --versus gives it.
Contender contenderNamed(const std::string& self, const std::string& name) {
  if (name == "fdupes" || name == "jdupes") {
    const std::string program = pathOf(name);
    return {name + " -dN", [program](const std::string& dir, const std::string&) {
              return std::vector<std::string>{program, "-dN", dir};
            }};
  }
  if (name == "rmlint") {
    // Its finding and its script's deletions, timed together.
    const std::string program = pathOf(name);
    return {"rmlint+script", [program](const std::string& dir, const std::string& work) {
              const std::string script = work + "/rmlint.sh";
              return std::vector<std::string>{
                  "/bin/sh", "-c", "\"$0\" \"$1\" -o sh:\"$2\" && \"$2\" -d", program, dir, script};
            }};
  }
  if (name == "rdfind") {
    const std::string program = pathOf(name);
    return {"rdfind -deleteduplicates", [program](const std::string& dir, const std::string& work) {
              return std::vector<std::string>{program,       "-deleteduplicates",  "true",
                                              "-outputname", work + "/rdfind.txt", dir};
            }};
  }
  if (name == "duff") {
    // It names every file of a cluster but the first (-e); they are deleted
    // by the same shell, timed with it. It walks the folder itself (-r): a
    // glob of 100,000 names is too long an argument list.
    const std::string program = pathOf(name);
    return {"duff -e + rm", [program](const std::string& dir, const std::string&) {
              return std::vector<std::string>{"/bin/sh", "-c",
                                              "\"$0\" -e -r -0 -- \"$1\" | xargs -0 -r rm -f --",
                                              program, dir};
            }};
  }
  if (name == "read-and-free" || name == "read-and-unlink" || name == "read-and-set-aside" ||
      name == "read-once") {
    return ownMode(self, name, "--" + name);
  }
  throw std::runtime_error(
      "unknown contender " + name +
      " (fdupes, jdupes, rmlint, rdfind, duff, read-and-free, read-and-unlink, read-and-set-aside, "
      "read-once)");
}

}  // namespace

void printUsage(std::FILE* to) {
  std::fprintf(
      to,
      "usage: vesmor_bench --generate N DIR [--large|--small]\n"
      "       vesmor_bench [--even-in-home] [--passes-only] DIR\n"
      "       vesmor_bench --read-once DIR\n"
      "       vesmor_bench [--even-in-home] --read-and-free|--read-and-unlink DIR\n"
      "       vesmor_bench [--even-in-home] --read-and-set-aside DIR\n"
      "       vesmor_bench --peer|--floor|--free-floor|--peer-floor [--rounds R] GEN WORK\n"
      "       vesmor_bench --against [--rounds R] EXE GEN WORK\n"
      "       vesmor_bench --versus [--rounds R] LIST GEN WORK\n"
      "       vesmor_bench --attack SECONDS DIR [--restore-times] [--clicks-as UID]\n"
      "LIST names programs and floors, separated by commas: fdupes, jdupes, rdfind, duff, rmlint "
      "(its\n"
      "script run too), read-and-free, read-and-unlink, read-and-set-aside, read-once.\n"
      "Modes that delete (DIR, --passes-only, --read-and-free, --read-and-unlink,\n"
      "--read-and-set-aside, and the copies made in WORK) refuse folders under your home\n"
      "folder unless --even-in-home comes first.\n");
}

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
      printUsage(stdout);
      return 0;
    }
    const bool evenInHome = !args.empty() && args[0] == "--even-in-home";
    if (evenInHome) args.erase(args.begin());
    const auto deletesIn = [&](const std::filesystem::path& folder) {
      if (!evenInHome) refuseToDeleteInHome(folder, "vesmor_bench (without --even-in-home)");
      return folder;
    };
    if ((args.size() == 3 || args.size() == 4) && args[0] == "--generate") {
      const SizeMix* sizes = &kUsualSizes;
      if (args.size() == 4 && args[3] == "--large") sizes = &kLargerSizes;
      if (args.size() == 4 && args[3] == "--small") sizes = &kSmallSizes;
      if (args.size() == 3 || sizes != &kUsualSizes) {
        return generate(std::atoi(args[1].c_str()), args[2], *sizes);
      }
    }
    if (args.size() == 1) return removeDuplicates(deletesIn(args[0]), false);
    if (args.size() == 2 && args[0] == "--passes-only") {
      return removeDuplicates(deletesIn(args[1]), true);
    }
    if (args.size() == 2 && args[0] == "--read-once") return readOnce(args[1]);
    if (args.size() == 2 && args[0] == "--read-and-free") return readAndFree(deletesIn(args[1]));
    if (args.size() >= 3 && args[0] == "--attack") {
      bool restoreTimes = false;
      long clicksAs = -1;
      for (std::size_t at = 3; at < args.size(); ++at) {
        if (args[at] == "--restore-times") {
          restoreTimes = true;
        } else if (args[at] == "--clicks-as" && at + 1 < args.size()) {
          clicksAs = std::atol(args[++at].c_str());
        } else {
          throw std::runtime_error("unknown option " + args[at]);
        }
      }
      return attack(std::atof(args[1].c_str()), deletesIn(args[2]), restoreTimes, clicksAs);
    }
    if (args.size() == 2 && args[0] == "--read-and-unlink") {
      return readAndUnlink(deletesIn(args[1]));
    }
    if (args.size() == 2 && args[0] == "--read-and-set-aside") {
      return readAndSetAside(deletesIn(args[1]));
    }
    // EXE or LIST first, then GEN WORK.
    const bool named = !args.empty() && (args[0] == "--against" || args[0] == "--versus");
    const std::size_t operands = named ? 4 : 3;
    if ((args.size() == operands || args.size() == operands + 2) &&
        (args[0] == "--peer" || args[0] == "--floor" || args[0] == "--free-floor" ||
         args[0] == "--peer-floor" || named)) {
      int rounds = 5;
      std::size_t next = 1;
      if (args.size() == operands + 2) {
        if (args[1] != "--rounds") throw std::runtime_error("unknown option " + args[1]);
        rounds = std::max(1, std::atoi(args[2].c_str()));
        next = 3;
      }
      deletesIn(args[args.size() - 1]);  // WORK
      const std::string self = std::filesystem::canonical(argv[0]).string();
      const std::filesystem::path generated = args[args.size() - 2], work = args.back();
      std::vector<Contender> contenders{ownMode(self, "vesmor", "--passes-only")};
      if (args[0] == "--against") {
        const std::string other = std::filesystem::canonical(args[next]).string();
        contenders.push_back(ownMode(other, "other build", "--passes-only"));
      } else if (args[0] == "--versus") {
        for (std::size_t start = 0; start <= args[next].size();) {
          const std::size_t comma = std::min(args[next].find(',', start), args[next].size());
          contenders.push_back(contenderNamed(self, args[next].substr(start, comma - start)));
          start = comma + 1;
        }
      } else if (args[0] == "--peer") {
        contenders.push_back(contenderNamed(self, "fdupes"));
      } else if (args[0] == "--free-floor") {
        contenders.push_back(contenderNamed(self, "read-and-free"));
      } else if (args[0] == "--peer-floor") {
        contenders = {contenderNamed(self, "read-and-free"), contenderNamed(self, "fdupes")};
      } else {
        contenders.push_back(contenderNamed(self, "read-once"));
      }
      return compare(rounds, generated, work, contenders);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  printUsage(stderr);
  return 2;
}
