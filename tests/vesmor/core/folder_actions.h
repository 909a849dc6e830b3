#pragma once

// What the deletion tests do to a folder meanwhile, as other programs would,
// and how they look at it afterwards.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>

#include "testing/core/temp_folder.h"
#include "vesmor/core/folder_calls.h"

namespace fs = std::filesystem;
using Contents = std::map<std::string, std::string>;  // name: bytes

// The system's calls, after whatever a test does first. A test's action may
// return an error for the call to fail with instead.
class ActingFolderCalls : public vesmor::FolderCalls {
 public:
  using SystemError = toolkit::SystemError;
  std::function<SystemError(const std::string& from, const std::string& to)> onRename;
  std::function<void(const std::string& from, const std::string& to)> afterRename;
  std::function<SystemError(const std::string& name)> onRemove;
  // Before the lease on a file (a copy set aside, or the file kept) is asked
  // for, and once no program can begin to write into it unseen.
  std::function<void(int descriptor)> beforeKeepingWritersOut;
  std::function<void()> afterKeepingWritersOut;
  // Where a deletion holds the file instead (Windows): before it is opened,
  // and while it is held, before it is marked to go.
  std::function<SystemError(const std::string& name)> onOpenForDeletion;
  std::function<SystemError()> onDeleteWhenClosed;

  SystemError renameNoReplace(const toolkit::Folder& folder, const std::string& from,
                              const std::string& to) override {
    if (onRename) {
      if (const SystemError error = onRename(from, to)) return error;
    }
    const SystemError error = FolderCalls::renameNoReplace(folder, from, to);
    if (!error && afterRename) afterRename(from, to);
    return error;
  }
  SystemError renameToFreshName(const toolkit::Folder& folder, const std::string& from,
                                const std::string& to) override {
    if (onRename) {
      if (const SystemError error = onRename(from, to)) return error;
    }
    const SystemError error = FolderCalls::renameToFreshName(folder, from, to);
    if (!error && afterRename) afterRename(from, to);
    return error;
  }
  SystemError keepWritersOut(int descriptor) override {
    if (beforeKeepingWritersOut) beforeKeepingWritersOut(descriptor);
    const SystemError error = FolderCalls::keepWritersOut(descriptor);
    if (!error && afterKeepingWritersOut) afterKeepingWritersOut();
    return error;
  }
  SystemError remove(const toolkit::Folder& folder, const std::string& name) override {
    if (onRemove) {
      if (const SystemError error = onRemove(name)) return error;
    }
    return FolderCalls::remove(folder, name);
  }
  SystemError openForDeletion(const toolkit::Folder& folder, const std::string& name,
                              int& descriptor) override {
    if (onOpenForDeletion) {
      if (const SystemError error = onOpenForDeletion(name)) return error;
    }
    return FolderCalls::openForDeletion(folder, name, descriptor);
  }
  SystemError deleteWhenClosed(int descriptor) override {
    if (onDeleteWhenClosed) {
      if (const SystemError error = onDeleteWhenClosed()) return error;
    }
    return FolderCalls::deleteWhenClosed(descriptor);
  }
};

inline bool isPrivate(const std::string& name) { return name.rfind(".vesmor-", 0) == 0; }

// Acts the moment the deletion of the named copy begins to take it out of
// its folder (it is set aside, or on Windows opened to be deleted), once.
inline void atDeletionOf(ActingFolderCalls& calls, const std::string& name,
                         std::function<void()> action) {
  auto once = std::make_shared<bool>(false);
  calls.onRename = [name, action, once](const std::string& from, const std::string& to) {
    if (from == name && isPrivate(to) && !std::exchange(*once, true)) action();
    return toolkit::SystemError();
  };
  calls.onOpenForDeletion = [name, action, once](const std::string& opened) {
    if (opened == name && !std::exchange(*once, true)) action();
    return toolkit::SystemError();
  };
}

inline std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A name as the tests show it: a private name, or the visible one a file set
// aside took because its own was taken, as "vesmor-#-#-<name>".
inline std::string shownAs(const std::string& name) {
  static const std::regex setAside("^(\\.?vesmor)-[0-9a-f]+-[0-9]+([-~])");
  return std::regex_replace(name, setAside, "$1-#-#$2", std::regex_constants::format_first_only);
}

// Every file of the folder (hidden ones too), by the names shownAs() gives.
inline Contents contentsOf(const fs::path& folder) {
  Contents contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    contents[shownAs(entry.path().filename().string())] = readAll(entry.path());
  }
  return contents;
}

// Writes a fresh file and renames it over the name, as editors and sync
// clients save.
inline void replaceFile(const TempFolder& folder, const std::string& name,
                        const std::string& bytes) {
  folder.write(".fresh", bytes);
  fs::rename(folder.path() / ".fresh", folder.path() / name);
}

// Writes into the file itself: same file, new bytes.
inline void writeInPlace(const TempFolder& folder, const std::string& name,
                         const std::string& bytes) {
  std::fstream out(folder.path() / name, std::ios::binary | std::ios::in | std::ios::out);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes into the file itself and puts its old write time back, as `touch -d`,
// `cp -p` or `rsync -t` would, or as a file system whose clock steps by
// seconds shows it anyway: same file, same size, same times, new bytes.
inline void writeInPlaceKeepingTimes(const TempFolder& folder, const std::string& name,
                                     const std::string& bytes) {
  const fs::path file = folder.path() / name;
  const auto before = fs::last_write_time(file);
  writeInPlace(folder, name, bytes);
  fs::last_write_time(file, before);
}