#include "vesmor/core/file_survey.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "toolkit/core/system/files.h"
#include "toolkit/core/system/processes.h"
#include "toolkit/core/system/renaming.h"
#include "vesmor/core/copy_deletion.h"
#include "vesmor/core/text_fingerprints.h"
#include "vesmor/core/worker_pool.h"

namespace vesmor {
namespace {

// The system gives up on a chain of links longer than this.
constexpr std::size_t kLongestLinkChain = 40;

// Files kept open beyond these would crowd out everything else the process
// opens.
constexpr std::size_t kMostKeptOpen = 1 << 16;
constexpr std::size_t kKeptOpenShare = 2;  // of the files the system allows

std::size_t mostKeptOpen() {
  static const std::size_t most =
      std::min(kMostKeptOpen, toolkit::platform::openFilesAllowed() / kKeptOpenShare);
  return most;
}

// Keeps the file open from its reading while room allows; `keptOpen` counts
// the files of the survey held open.
void keepOpened(ListedFile& file, TextLoader& loader, std::atomic<std::size_t>& keptOpen) {
  toolkit::WholeFile opened = loader.takeKeptFile();
  if (!opened.isOpen()) return;
  if (keptOpen.fetch_add(1) >= mostKeptOpen()) {
    keptOpen.fetch_sub(1);
    return;
  }
  file.opened = std::move(opened);
}

void forget(ListedFile& file, std::atomic<std::size_t>& keptOpen) {
  if (file.opened.isOpen()) {
    file.opened.close();
    keptOpen.fetch_sub(1);
  }
  file.failure = {};
  file.exception = nullptr;
  file.wholeRead = false;
}

// The start of a file's canonical form that tells texts apart: its first
// bytes, read in raw bytes at least twice as many (a CR LF break is two raw
// bytes for one), so that a line cut short at the end of what was read never
// counts. Texts that are equal have equal starts.
constexpr std::size_t kStartBytes = 2048;
constexpr std::size_t kStartRawBytes = 2 * kStartBytes + 1;

std::uint64_t startOf(std::string_view canonical) {
  return textFingerprint(canonical.substr(0, kStartBytes));
}

// Reads the file's start; a file no longer than that is read whole.
void readStart(const toolkit::Folder& folder, ListedFile& file, TextLoader& loader,
               std::atomic<std::size_t>& keptOpen) {
  forget(file, keptOpen);
  try {
    bool whole = false;
    const std::string_view text =
        loader.tryLoadStart(folder, file.name, file.signature, file.failure, kStartRawBytes, whole);
    if (file.failure) return;
    file.start = startOf(text);
    file.wholeRead = whole;
    if (whole) file.fingerprint = textFingerprint(text);
    keepOpened(file, loader, keptOpen);
  } catch (...) {
    file.exception = std::current_exception();
  }
}

void readWhole(const toolkit::Folder& folder, ListedFile& file, TextLoader& loader,
               std::atomic<std::size_t>& keptOpen) {
  // A long file waits for room (by the size its start was read at).
  loader.countRoomFor(file.signature.file.size);
  forget(file, keptOpen);
  try {
    const std::string_view text = loader.tryLoadText(folder, file.name, file.signature,
                                                     file.failure, TextLoader::Keep::kOpen);
    if (file.failure) return;
    file.start = startOf(text);
    file.wholeRead = true;
    file.fingerprint = textFingerprint(text);
    keepOpened(file, loader, keptOpen);
  } catch (...) {
    file.exception = std::current_exception();
  }
}

// The files of the survey held open already.
std::size_t heldOpen(const std::vector<ListedFile*>& files) {
  return static_cast<std::size_t>(std::count_if(
      files.begin(), files.end(), [](const ListedFile* file) { return file->opened.isOpen(); }));
}

std::vector<FileIdentity> linkTargetsOf(const toolkit::Folder& folder, const std::string& name) {
  const std::vector<toolkit::FileStatus> chain =
      toolkit::platform::linkChain(folder, name, kLongestLinkChain + 1);
  std::vector<FileIdentity> targets;
  for (std::size_t step = 1; step < chain.size(); ++step) {
    targets.emplace_back(chain[step].device, chain[step].inode);
  }
  return targets;
}

}  // namespace

void onEveryCore(std::size_t count,
                 const std::function<void(std::size_t index, TextLoader& loader)>& work) {
  if (count == 0) return;
  const std::size_t threads = std::min<std::size_t>(toolkit::platform::usableProcessors(), count);
  std::atomic<std::size_t> next{0};
  const auto workUntilNoneLeft = [&] {
    TextLoader loader;
    for (std::size_t index; (index = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
      work(index, loader);
    }
  };
  WorkerPool workers(threads - 1);
  for (std::size_t helper = 1; helper < threads; ++helper) workers.post(workUntilNoneLeft);
  workUntilNoneLeft();
  workers.wait();
}

void readStarts(const toolkit::Folder& folder, const std::vector<ListedFile*>& files) {
  // Asked before the threads start: the system grows the process's table of
  // open files at once then, where with other threads running each step
  // waits for them.
  mostKeptOpen();
  std::atomic<std::size_t> keptOpen{heldOpen(files)};
  onEveryCore(files.size(), [&](std::size_t index, TextLoader& loader) {
    readStart(folder, *files[index], loader, keptOpen);
  });
}

void readTexts(const toolkit::Folder& folder, const std::vector<ListedFile*>& files) {
  std::atomic<std::size_t> keptOpen{heldOpen(files)};
  onEveryCore(files.size(), [&](std::size_t index, TextLoader& loader) {
    readWhole(folder, *files[index], loader, keptOpen);
  });
}

bool anyStartShared(const std::vector<ListedFile*>& files) {
  std::unordered_set<std::uint64_t> starts;
  for (const ListedFile* file : files) {
    if (file->readable() && !starts.insert(file->start).second) return true;
  }
  return false;
}

void readWholeWhereStartsAreShared(const toolkit::Folder& folder,
                                   const std::vector<ListedFile*>& files) {
  std::unordered_map<std::uint64_t, std::size_t> sharing;  // files by start
  for (const ListedFile* file : files) {
    if (file->readable()) ++sharing[file->start];
  }
  std::vector<ListedFile*> partly;
  for (ListedFile* file : files) {
    if (file->readable() && !file->wholeRead && sharing[file->start] > 1) partly.push_back(file);
  }
  std::atomic<std::size_t> keptOpen{heldOpen(files)};
  onEveryCore(partly.size(), [&](std::size_t index, TextLoader& loader) {
    readWhole(folder, *partly[index], loader, keptOpen);
  });
}

void checkTexts(const toolkit::Folder& folder, const std::vector<ListedFile*>& files) {
  std::atomic<std::size_t> keptOpen{heldOpen(files)};
  onEveryCore(files.size(), [&](std::size_t index, TextLoader& loader) {
    ListedFile& file = *files[index];
    FileSignature now;
    if (file.readable() && currentSignature(folder, file.name, now) && now == file.signature) {
      return;
    }
    readStart(folder, file, loader, keptOpen);
  });
}

void askOfTwins(const toolkit::Folder& folder, const std::vector<ListedFile*>& files,
                bool askInUse) {
  std::unordered_map<std::uint64_t, std::size_t> sharing;  // files by fingerprint
  for (const ListedFile* file : files) {
    if (file->readable() && file->wholeRead) ++sharing[file->fingerprint];
  }
  std::vector<ListedFile*> twins;
  for (ListedFile* file : files) {
    if (file->readable() && file->wholeRead && sharing[file->fingerprint] > 1) {
      twins.push_back(file);
    } else {
      file->opened.close();
    }
  }
  const toolkit::platform::RenameRefusal refusal = toolkit::platform::renameRefusal(folder);
  onEveryCore(twins.size(), [&](std::size_t index, TextLoader& /*loader*/) {
    ListedFile& file = *twins[index];
    file.readOnly = isReadOnly(folder, file.name, file.signature);
    if (askInUse) file.inUse = false;
    file.takeOutRefusal = {};
    if (file.signature.nameIsLink()) {
      file.linkTargets = linkTargetsOf(folder, file.name);
      toolkit::FileStatus link;
      if (toolkit::platform::statusOfName(folder, file.name, false, link)) {
        file.takeOutRefusal = refusal.of(link);
      }
    } else {
      file.takeOutRefusal = refusal.of(file.signature.file);
    }
    if (askInUse) askWhetherInUse(folder, file);
  });
}

}  // namespace vesmor
