#pragma once

#include <filesystem>
#include <string>

#include "quillet/core/search_display.h"
#include "quillet/core/search_sink.h"
#include "toolkit/core/message_boxes.h"

namespace quillet {

enum class SearchKind { kViewedFile, kFolderWide };

// The window's side of a search: shows where the search is and each hit,
// reports the hit in the boxes, offers to save a copy of the searched text
// into the output folder (never over the file being searched; a failed save
// is reported and the search goes on) and asks whether to go on. In the
// folder-wide search, Esc on either question ends the whole search.
class SearchDialogue final : public SearchSink {
 public:
  SearchDialogue(SearchKind kind, SearchDisplay& display, toolkit::MessageBoxes& boxes,
                 std::filesystem::path outputFolder);

  void listed(int count, const std::string& first) override;
  void progress(int value) override;
  void fileBegun(const std::string& name) override;
  void fileDone() override;
  AfterHit hit(const SearchHit& hit) override;
  void failed(SearchFailure failure, const std::string& file) override;
  void ended(const std::string& expression, bool found) override;

 private:
  void saveCopy(const SearchHit& hit);
  // Whether an answer to a question ends the whole search: a folder-wide
  // question dismissed with Esc.
  bool endsSearch(int answer) const;
  void emptyLabels();

  const SearchKind kind_;
  SearchDisplay& display_;
  toolkit::MessageBoxes& boxes_;
  const std::filesystem::path outputFolder_;
};

}  // namespace quillet
