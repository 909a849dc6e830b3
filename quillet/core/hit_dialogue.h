#pragma once

#include <filesystem>
#include <string>

#include "quillet/core/expression_scan.h"
#include "quillet/core/search_operations.h"

namespace quillet {

// What tells the two searches' questions about a hit apart.
struct HitDialogue {
  // The file the hit lies in as listed, shown beside the hit's line; empty
  // when the search runs in the viewed text.
  std::string listedName;
  // The save question's caption and flags, and the flags of the box that
  // reports a failed save.
  const char* saveCaption;
  int saveFlags;
  int saveFailedFlags;
  // The name the copy of the view is saved under.
  std::string copyName;
};

// Shows the hit's line (and the listed file), reports the hit, offers to save
// a copy of the view into outputFolder (never over the file being searched;
// a failed save is reported, not thrown) and asks whether to go on.
AfterHit askAboutHit(SearchOperations& window, const HitDialogue& dialogue,
                     const std::string& expression, const std::string& lineText,
                     const std::filesystem::path& outputFolder);

}  // namespace quillet
