#include "quillet/core/folder_wide_search.h"

#include <optional>

#include "quillet/core/expression_scan.h"
#include "quillet/core/hit_finding.h"
#include "quillet/core/looking_ahead.h"
#include "quillet/core/upper_case.h"
#include "toolkit/core/error.h"

namespace quillet {
namespace {

enum class FileSearched { kNothingFound, kFound, kSearchEnded, kEmptyExpression };

// Reports the hits of the view's text, those found ahead first, until the
// sink's answer stops it or the text ends.
FileSearched reportHits(const ExpressionScan& scan, const std::string& name, const TextView& view,
                        std::optional<LookingAhead::HitsAhead> ahead, SearchSink& sink) {
  const std::string_view text = view.storedText();
  const auto report = [&](const FoundHit& hit) {
    const std::size_t column = hit.position - hit.line.start;
    return sink.hit({scan.expression(), name, view, hit.line, column, column + hit.length});
  };
  bool found = false;
  HitFinder finder;
  if (ahead) {
    for (const FoundHit& hit : ahead->hits) {
      found = true;
      const AfterHit after = report(hit);
      if (after == AfterHit::kEndSearch) return FileSearched::kSearchEnded;
      if (after == AfterHit::kStop) return FileSearched::kFound;
    }
    if (ahead->complete) return found ? FileSearched::kFound : FileSearched::kNothingFound;
    finder = ahead->rest;
  }
  for (;;) {
    std::optional<FoundHit> hit;
    try {
      hit = finder.next(scan, text);
    } catch (const EmptyExpression&) {
      return FileSearched::kEmptyExpression;
    }
    if (!hit) break;
    found = true;
    const AfterHit after = report(*hit);
    if (after == AfterHit::kEndSearch) return FileSearched::kSearchEnded;
    if (after == AfterHit::kStop) break;
  }
  return found ? FileSearched::kFound : FileSearched::kNothingFound;
}

}  // namespace

void searchFolder(const std::string& typedExpression, const toolkit::Folder& folder,
                  const std::vector<std::string>& names, TextView& view, SearchSink& sink,
                  unsigned helpers, const toolkit::Clock& clock) {
  const int files = static_cast<int>(names.size());
  sink.listed(files, names.empty() ? std::string() : names.front());
  if (names.empty()) {
    sink.failed(SearchFailure::kEmptyList, {});
    return;
  }
  const ExpressionScan scan(upperCased(typedExpression));
  LookingAhead looking(folder, names, scan, helpers, clock);
  ReadText read;
  bool found = false;
  for (int f = 0; f < files; ++f) {
    const std::string& name = names[static_cast<std::size_t>(f)];
    sink.progress(f + 1);
    sink.fileBegun(name);
    LookingAhead::Taken taken;
    if (looking.take(static_cast<std::size_t>(f), read, taken)) {
      sink.failed(SearchFailure::kCannotOpen, name);
      return;
    }
    // Most files of a folder hold no hit: a look at their pieces as they were
    // read tells, and they never reach the view.
    FileSearched searched = FileSearched::kNothingFound;
    if (taken.mayHold) {
      view.take(std::move(read), folder.fullPath(name));
      // Upper-cased as the view shows it; the bytes change only when they
      // are shown or saved, and the search reads them the same either way.
      view.upperCase();
      searched = reportHits(scan, name, view, std::move(taken.hits), sink);
      if (searched != FileSearched::kNothingFound) looking.hitsReported();
      if (searched == FileSearched::kEmptyExpression) {
        sink.failed(SearchFailure::kEmptyExpression, name);
        return;
      }
      // The text's room goes back to be read into.
      read = ReadText{};
      read.bytes = view.release();
    }
    found = found || searched != FileSearched::kNothingFound;
    sink.fileDone();
    if (searched == FileSearched::kSearchEnded) {
      sink.progress(files);
      break;
    }
  }
  sink.ended(scan.expression(), found);
}

}  // namespace quillet
