#include "quillet/core/viewed_file_search.h"

#include <optional>

#include "quillet/core/expression_scan.h"
#include "quillet/core/upper_case.h"

namespace quillet {

void searchViewedFile(const std::string& typedExpression, const TextView& view,
                      ViewedFileSearchState& state, SearchSink& sink) {
  const ExpressionScan scan(upperCased(typedExpression));
  const std::string noFile;
  const std::string_view text = view.storedText();
  const std::size_t lines = view.count();
  bool found = false;
  state.scannedLineCounter = 0;
  // The whole text is searched at once, from the first line that holds a
  // character; the lines are then visited one by one for the progress, and
  // each takes the hits that lie in it.
  bool searched = false;
  std::optional<Occurrence> next;
  // The last visit is the position just past the last line, which reads
  // empty; the progress moves once per visited line all the same.
  for (std::size_t j = 0; j <= lines; ++j) {
    sink.progress(state.scannedLineCounter++);
    if (j == lines || view.lineStart(j) == view.lineEnd(j)) continue;
    const TextLine line{j, view.lineStart(j), view.lineEnd(j)};
    if (!searched) {
      try {
        next = scan.find(text, line.start, view.letters());
      } catch (const EmptyExpression&) {
        sink.failed(SearchFailure::kEmptyExpression, noFile);
        return;
      }
      searched = true;
    }
    for (; next && next->position < line.end;
         next = scan.find(text, next->position + next->length, view.letters())) {
      found = true;
      const std::size_t column = next->position - line.start;
      const SearchHit hit{scan.expression(), noFile, view, line, column, column + next->length};
      if (sink.hit(hit) != AfterHit::kContinue) {
        sink.ended(scan.expression(), found);
        return;
      }
    }
  }
  sink.ended(scan.expression(), found);
}

}  // namespace quillet
