#include "quillet/core/folder_wide_search.h"

#include <optional>

#include "quillet/core/expression_scan.h"
#include "quillet/core/reading_ahead.h"
#include "quillet/core/upper_case.h"
#include "toolkit/core/error.h"

namespace quillet {
namespace {

enum class FileSearched { kNothingFound, kFound, kSearchEnded, kEmptyExpression };

// Searches the view's text, reporting each hit, until the sink's answer
// stops it or the text ends.
FileSearched searchText(const ExpressionScan& scan, const std::string& name, const TextView& view,
                        SearchSink& sink) {
  // Most files of a folder hold no hit: one look at their bytes tells, and
  // their lines are never made.
  if (!scan.mayOccurIn(view.heldBytes(), view.letters())) return FileSearched::kNothingFound;
  const std::string_view text = view.storedText();
  std::optional<Occurrence> hit;
  try {
    hit = scan.find(text, 0, view.letters());
  } catch (const EmptyExpression&) {
    return FileSearched::kEmptyExpression;
  }
  if (!hit) return FileSearched::kNothingFound;
  for (; hit; hit = scan.find(text, hit->position + hit->length, view.letters())) {
    const TextLine line = view.lineHolding(hit->position);
    const std::size_t column = hit->position - line.start;
    const AfterHit after =
        sink.hit({scan.expression(), name, view, line, column, column + hit->length});
    if (after == AfterHit::kEndSearch) return FileSearched::kSearchEnded;
    if (after == AfterHit::kStop) break;
  }
  return FileSearched::kFound;
}

}  // namespace

void searchFolder(const std::string& typedExpression, const toolkit::Folder& folder,
                  const std::vector<std::string>& names, TextView& view, SearchSink& sink) {
  const int files = static_cast<int>(names.size());
  sink.listed(files, names.empty() ? std::string() : names.front());
  if (names.empty()) {
    sink.failed(SearchFailure::kEmptyList, {});
    return;
  }
  const ExpressionScan scan(upperCased(typedExpression));
  ReadingAhead reading(folder, names);
  ReadText read;
  bool found = false;
  for (int f = 0; f < files; ++f) {
    const std::string& name = names[static_cast<std::size_t>(f)];
    sink.progress(f + 1);
    sink.fileBegun(name);
    if (reading.take(static_cast<std::size_t>(f), read)) {
      sink.failed(SearchFailure::kCannotOpen, name);
      return;
    }
    view.take(std::move(read), folder.fullPath(name));
    // Upper-cased as the view shows it; the bytes change only when they are
    // shown or saved, and the search reads them the same either way.
    view.upperCase();
    const FileSearched searched = searchText(scan, name, view, sink);
    if (searched == FileSearched::kEmptyExpression) {
      sink.failed(SearchFailure::kEmptyExpression, name);
      return;
    }
    found = found || searched != FileSearched::kNothingFound;
    // The text's room goes back to be read into.
    read = ReadText{};
    read.bytes = view.release();
    sink.fileDone();
    if (searched == FileSearched::kSearchEnded) {
      sink.progress(files);
      break;
    }
  }
  sink.ended(scan.expression(), found);
}

}  // namespace quillet
