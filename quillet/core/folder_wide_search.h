#pragma once

#include <string>
#include <vector>

#include "quillet/core/looking_ahead.h"
#include "quillet/core/search_sink.h"
#include "quillet/core/text_view.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/folder.h"

namespace quillet {

// Button2Click's search: searches the listed files of the folder in turn for
// the typed expression (upper-cased), each loaded into the view and
// upper-cased there, reporting its progress and each hit to the sink. The
// sink's answer to a hit stops the search in that file, or ends it as if the
// list had ended there (the progress then reaches the number of files).
// After each file the view is empty again. The search ends at the first file it cannot read, or
// when the list is empty, or when an empty expression meets a character;
// the view then keeps what it held. The listed files are never written.
// Helpers and clock: of the looks at the files ahead (LookingAhead).
void searchFolder(const std::string& typedExpression, const toolkit::Folder& folder,
                  const std::vector<std::string>& names, TextView& view, SearchSink& sink,
                  unsigned helpers = LookingAhead::defaultHelpers(),
                  const toolkit::Clock& clock = toolkit::Clock::steady());

}  // namespace quillet
