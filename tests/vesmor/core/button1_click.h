#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/vesmor/pass_recorder.h"
#include "testing/vesmor/scratch_journal.h"
#include "toolkit/core/error.h"
#include "toolkit/core/folder_listing.h"
#include "vesmor/core/duplicate_removal.h"

// What a click on Button1 did: the window's Button1Click runs the first pass
// and then clicks Button2, whose handler runs the second (and any further)
// pass. A toolkit::Error ends the click as it ends the handler.
struct Button1Click {
  std::vector<std::string> deletedByFirstPass;
  std::vector<std::string> deletedLater;
  std::string error;
};

inline Button1Click clickButton1(vesmor::PassRecorder& ops,
                                 vesmor::FolderCalls& calls = vesmor::systemFolderCalls(),
                                 vesmor::DeletionJournal& journal = vesmor::scratchJournal()) {
  vesmor::DuplicateRemoval removal(journal, calls);
  Button1Click click;
  const auto deletedSince = [&ops](std::size_t first) {
    const auto& deleted = ops.deletedNames();
    return std::vector<std::string>(deleted.begin() + static_cast<std::ptrdiff_t>(first),
                                    deleted.end());
  };
  bool firstPassDone = false;
  try {
    removal.runFirstPass(ops.folder(), ops);
    click.deletedByFirstPass = ops.deletedNames();
    firstPassDone = true;
    removal.runLaterPasses(ops.folder(), ops);
  } catch (const toolkit::Error& error) {
    click.error = error.what();
  }
  if (firstPassDone) {
    click.deletedLater = deletedSince(click.deletedByFirstPass.size());
  } else {
    click.deletedByFirstPass = ops.deletedNames();
  }
  return click;
}
