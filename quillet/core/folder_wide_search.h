#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "quillet/core/search_operations.h"

namespace quillet {

// A hit of the folder-wide search, for whoever wants more than the window
// shows (the benchmark prints it).
struct FolderSearchHit {
  const std::string& listedName;
  std::size_t lineIndex;  // from 0
  std::size_t position;   // of the hit's first byte in the line, from 0
  std::string_view line;
};
using FolderSearchHitObserver = std::function<void(const FolderSearchHit&)>;

// Button2Click: searches every listed file in turn, each opened by its bare
// name (relative to the current directory), loaded into Memo1 and
// upper-cased there; reports each hit and offers to save a copy of the
// file's upper-cased text into outputFolder as listed name + " - " +
// expression + ".txt". The observer, when given, hears of each hit before
// its actions run. The searched files are never written; nothing escapes.
void searchFolder(SearchOperations& window, const std::filesystem::path& outputFolder,
                  const FolderSearchHitObserver& observer = {});

}  // namespace quillet
