#include "quillet/core/folder_wide_search.h"

#include <optional>

#include "quillet/core/expression_scan.h"
#include "quillet/core/upper_case.h"
#include "toolkit/core/error.h"

namespace quillet {
namespace {

// Searches the view's text, reporting each hit, until the sink stops it or
// the text ends. Whether anything was found, or nothing when the expression
// is empty and the text holds a character.
std::optional<bool> searchText(const ExpressionScan& scan, const std::string& name,
                               const TextView& view, SearchSink& sink) {
  const std::string_view text = view.storedText();
  std::optional<Occurrence> hit;
  try {
    hit = scan.find(text, 0, view.letters());
  } catch (const EmptyExpression&) {
    return std::nullopt;
  }
  bool found = false;
  for (; hit; hit = scan.find(text, hit->position + hit->length, view.letters())) {
    found = true;
    const TextLine line = view.lineHolding(hit->position);
    const std::size_t column = hit->position - line.start;
    if (sink.hit({scan.expression(), name, view, line, column, column + hit->length}) !=
        AfterHit::kContinue) {
      break;
    }
  }
  return found;
}

}  // namespace

void searchFolder(const std::string& typedExpression, const std::filesystem::path& folder,
                  const std::vector<std::string>& names, TextView& view, SearchSink& sink) {
  const int files = static_cast<int>(names.size());
  sink.listed(files, names.empty() ? std::string() : names.front());
  if (names.empty()) {
    sink.failed(SearchFailure::kEmptyList, {});
    return;
  }
  const ExpressionScan scan(upperCased(typedExpression));
  bool found = false;
  for (int f = 0; f < files; ++f) {
    const std::string& name = names[static_cast<std::size_t>(f)];
    sink.progress(f + 1);
    sink.fileBegun(name);
    try {
      view.load((folder / name).string());
    } catch (const toolkit::Error&) {
      sink.failed(SearchFailure::kCannotOpen, name);
      return;
    }
    // Upper-cased as the view shows it; the bytes change only when they are
    // shown or saved, and the search reads them the same either way.
    view.upperCase();
    const std::optional<bool> foundHere = searchText(scan, name, view, sink);
    if (!foundHere) {
      sink.failed(SearchFailure::kEmptyExpression, name);
      return;
    }
    found = found || *foundHere;
    view.clear();
    sink.fileDone();
  }
  sink.ended(scan.expression(), found);
}

}  // namespace quillet
