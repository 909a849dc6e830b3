#pragma once

// A dry run on a folder, and then the click on the same folder, by the names
// each says it deletes: an unchanged folder must come out the same.

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/vesmor/core/button1_click.h"
#include "toolkit/core/folder_listing.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/dry_run.h"
#include "vesmor/core/leftover_restore.h"

// What a dry run said and what the click then did, by the names the window
// lists; the click comes after the listing that brings back what a crash
// left hidden, as the window's does.
struct Outcome {
  std::vector<std::string> deleted;
  std::string error;
  std::string printed;
  bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  out << "{";
  for (const auto& name : outcome.deleted) out << name << " ";
  return out << "| " << outcome.error << "}";
}

inline std::pair<Outcome, Outcome> dryRunThenClick(const std::filesystem::path& folder,
                                                   const std::filesystem::path& state) {
  Outcome dry, real;
  std::ostringstream out, errors;
  vesmor::dryRun(folder, "*.txt", out, errors, state);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    if (line.find("(the same text as ", tab) == tab + 1) {
      dry.deleted.push_back(line.substr(0, tab));
    } else {
      dry.printed += line + "\n";
    }
  }
  const std::string stopped = "Vesmor: the click would stop here with the error: ";
  if (errors.str().rfind(stopped, 0) == 0) {
    dry.error = errors.str().substr(stopped.size());
    dry.error.pop_back();
  }
  vesmor::DeletionJournal journal(state);
  toolkit::Folder held(folder);
  vesmor::restoreLeftovers(journal, vesmor::systemFolderCalls(), held);
  vesmor::PassRecorder ops(toolkit::readFileList(std::move(held), "*.txt"));
  const Button1Click click = clickButton1(ops, vesmor::systemFolderCalls(), journal);
  real.deleted = ops.deletedNames();
  real.error = click.error;
  return {dry, real};
}
