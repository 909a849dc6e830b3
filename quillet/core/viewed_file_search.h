#pragma once

#include <filesystem>

#include "quillet/core/search_operations.h"

namespace quillet {

// What the main window keeps between clicks for the viewed-file search.
struct ViewedFileSearchState {
  // Lines visited by the current search; reset when a search begins.
  int scannedLineCounter = 0;
};

// Button1Click: scans Memo1's lines for edit1's expression (upper-cased),
// reports each hit and offers to save a copy of the view into outputFolder as
// expression + " - z pliku.txt". Never changes the view; nothing escapes.
void searchViewedFile(SearchOperations& window, ViewedFileSearchState& state,
                      const std::filesystem::path& outputFolder);

}  // namespace quillet
