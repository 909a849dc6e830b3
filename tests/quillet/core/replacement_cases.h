#pragma once

// What other programs do to a copy while Quillet saves a new one over it, on
// any folder: the one of a TempFolder, or one of a volume that refuses to
// swap two names in one step.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>

#include "quillet/core/checked_replacement.h"
#include "quillet/core/save_calls.h"
#include "quillet/core/temporary_copies.h"
#include "toolkit/core/folder.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"

namespace replacement_cases {

namespace fs = std::filesystem;
using SystemError = toolkit::SystemError;
using Kind = SystemError::Kind;
// Name: bytes, "-> target" for a link, "/" for a folder.
using Contents = std::map<std::string, std::string>;

// The system's calls, after whatever a test does first. An action may return
// an error for the call to fail with instead.
class ActingSaveCalls : public quillet::SaveCalls {
 public:
  // As a file system that cannot swap two names in one step.
  bool refuseSwaps = false;
  // Runs once, before the first call that gives a file a name: while the new
  // copy was written, as far as the save can tell.
  std::function<void()> meanwhile;
  std::function<SystemError(const std::string& from, const std::string& to)> onRename;
  std::function<void(const std::string& from, const std::string& to)> afterRename;

  SystemError swapIn(const toolkit::Folder& folder, const std::string& replacement,
                     const std::string& target, std::string& displaced) override {
    runMeanwhile();
    if (refuseSwaps) return SystemError::of(Kind::kInvalid);
    return SaveCalls::swapIn(folder, replacement, target, displaced);
  }
  SystemError renameNoReplace(const toolkit::Folder& folder, const std::string& from,
                              const std::string& to) override {
    runMeanwhile();
    if (onRename) {
      if (const SystemError error = onRename(from, to)) return error;
    }
    const SystemError error = SaveCalls::renameNoReplace(folder, from, to);
    if (!error && afterRename) afterRename(from, to);
    return error;
  }

 private:
  void runMeanwhile() {
    if (meanwhile) std::exchange(meanwhile, nullptr)();
  }
};

inline void write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Windows keeps only whether the file may be written (its read-only
// attribute).
inline void makeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// A save's private names show their random part as "#".
inline std::string shownAs(const std::string& name) {
  static const std::regex random("^(\\.?quillet)-[0-9a-f]{8}-");
  return std::regex_replace(name, random, "$1-#-", std::regex_constants::format_first_only);
}

inline Contents contentsOf(const fs::path& folder) {
  Contents contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = shownAs(toolkit::platform::nameBytes(entry.path()));
    if (entry.is_symlink()) {
      contents[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      contents[name] = "/";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      contents[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
  }
  return contents;
}

inline SystemError replace(quillet::SaveCalls& calls, const fs::path& folder,
                           const std::string& name, const std::string& bytes,
                           const std::string& neverWrite = {}) {
  const toolkit::Folder held(folder);
  return quillet::replaceChecked(calls, held, name, bytes, neverWrite);
}

// Whatever happens to the old copy while the new one is written, the save
// replaces only the file it checked: an old copy made read-only, turned into
// a link, or replaced by another file, or a name taken meanwhile, is left as
// it is and the save fails; an old copy that went makes room. Each case in a
// folder of its own under `base`; refuseSwaps as the save's calls do.
inline void replacesOnlyTheFileItChecked(const fs::path& base, bool refuseSwaps) {
  struct Case {
    const char* situation;
    bool oldCopy;
    bool saved;
    std::function<void(const fs::path& folder, const fs::path& copy)> meanwhile;
  };
  const Case cases[] = {
      {"replaced", true, true, [](const fs::path&, const fs::path&) {}},
      {"made read-only", true, false, [](const fs::path&, const fs::path& c) { makeReadOnly(c); }},
      {"became a link", true, false,
       [](const fs::path& folder, const fs::path& c) {
         fs::remove(c);
         fs::create_symlink(folder / "outside.txt", c);
       }},
      {"another file took its place", true, false,
       [](const fs::path&, const fs::path& c) {
         fs::remove(c);
         write(c, "new");
       }},
      {"the searched file took its place", true, false,
       [](const fs::path& folder, const fs::path& c) { fs::rename(folder / "searched.txt", c); }},
      {"removed", true, true, [](const fs::path&, const fs::path& c) { fs::remove(c); }},
      {"created", false, true, [](const fs::path&, const fs::path&) {}},
      {"created read-only meanwhile", false, false,
       [](const fs::path&, const fs::path& c) {
         write(c, "new");
         makeReadOnly(c);
       }},
      {"created meanwhile", false, false,
       [](const fs::path&, const fs::path& c) { write(c, "new"); }},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    // Wine makes no symbolic links (and Windows only for administrators). And
    // while the save holds the old copy open, Windows lets no other file take
    // its name (a rename over it fails; wine writes a new file of that name
    // into the held one).
    if (toolkit::platform::kWindows &&
        (std::string_view(c.situation) == "became a link" ||
         std::string_view(c.situation) == "another file took its place" ||
         std::string_view(c.situation) == "the searched file took its place")) {
      continue;
    }
    const fs::path folder = base / ("case " + std::to_string(number++));
    fs::create_directories(folder / "out");
    write(folder / "outside.txt", "outside");
    write(folder / "searched.txt", "searched");
    const fs::path copy = folder / "out" / "copy.txt";
    fs::perms permissionsBefore{};
    if (c.oldCopy) {
      write(copy, "old");
      fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      permissionsBefore = fs::symlink_status(copy).permissions();
    }
    Contents before;
    ActingSaveCalls calls;
    calls.refuseSwaps = refuseSwaps;
    calls.meanwhile = [&] {
      c.meanwhile(folder, copy);
      before = contentsOf(folder / "out");
      std::erase_if(before, [](const auto& entry) { return entry.first.starts_with(".quillet-"); });
    };

    const SystemError error =
        replace(calls, folder / "out", "copy.txt", "bytes", (folder / "searched.txt").string());

    EXPECT_EQ(!error, c.saved) << error;
    EXPECT_EQ(contentsOf(folder / "out"), (c.saved ? Contents{{"copy.txt", "bytes"}} : before));
    EXPECT_EQ(contentsOf(folder)["outside.txt"], "outside");
    if (c.saved && c.oldCopy) {
      EXPECT_EQ(fs::symlink_status(copy).permissions(), permissionsBefore);
    }
  }
}

// Where the old copy moves aside before the new one takes its name, what
// happens in between: a file saved under the name keeps it (the old copy
// stays beside it, visible), an old copy made read-only once aside gets its
// name back, and a failed placement puts the old copy back.
inline void movingAsideKeepsWhatTookTheName(const fs::path& base, bool refuseSwaps) {
  struct Case {
    const char* situation;
    std::function<void(ActingSaveCalls& calls, const fs::path& folder)> act;
    Kind result;
    Contents after;
  };
  const auto movedAside = [](const std::string& from, const std::string& to) {
    return from == "copy.txt" && to.ends_with(".old");
  };
  const Case cases[] = {
      {"a file is saved under the name once the old copy moved aside",
       [&](ActingSaveCalls& calls, const fs::path& folder) {
         calls.afterRename = [&, folder](const std::string& from, const std::string& to) {
           if (movedAside(from, to)) write(folder / "copy.txt", "saved");
         };
       },
       Kind::kExists,
       {{"copy.txt", "saved"}, {"quillet-#-0.old", "old"}}},
      {"the old copy is made read-only once it moved aside",
       [&](ActingSaveCalls& calls, const fs::path& folder) {
         calls.afterRename = [&, folder](const std::string& from, const std::string& to) {
           if (movedAside(from, to)) makeReadOnly(folder / to);
         };
       },
       Kind::kAccessDenied,
       {{"copy.txt", "old"}}},
      {"the new copy cannot take the name",
       [](ActingSaveCalls& calls, const fs::path&) {
         calls.onRename = [](const std::string& from, const std::string& to) {
           return quillet::isTemporaryCopyName(from) && to == "copy.txt"
                      ? SystemError::of(Kind::kIo)
                      : SystemError();
         };
       },
       Kind::kIo,
       {{"copy.txt", "old"}}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    const fs::path folder = base / ("aside " + std::to_string(number++));
    fs::create_directories(folder);
    write(folder / "copy.txt", "old");
    ActingSaveCalls calls;
    calls.refuseSwaps = refuseSwaps;
    c.act(calls, folder);

    EXPECT_EQ(replace(calls, folder, "copy.txt", "bytes").kind(), c.result);

    EXPECT_EQ(contentsOf(folder), c.after);
  }
}

}  // namespace replacement_cases
