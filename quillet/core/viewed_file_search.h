#pragma once

#include <string>

#include "quillet/core/search_sink.h"
#include "quillet/core/text_view.h"

namespace quillet {

// What the main window keeps between clicks for the viewed-file search.
struct ViewedFileSearchState {
  // Lines visited by the current search; reset when a search begins.
  int scannedLineCounter = 0;
};

// Button1Click's search: scans the view's lines for the typed expression
// (upper-cased), reporting each line visited as progress and each hit to the
// sink, until the lines run out or the sink's answer to a hit stops it. An
// empty expression fails at the first line that holds a character. The view
// is never changed.
void searchViewedFile(const std::string& typedExpression, const TextView& view,
                      ViewedFileSearchState& state, SearchSink& sink);

}  // namespace quillet
