#pragma once

#include "quillet/core/search_operations.h"

namespace quillet {

// FileListBox1Click: loads the file list's current file into Memo1, shows its
// path in Label6 and upper-cases the view; the gauge runs from 0 to the line
// count, which it reaches once Memo1 shows the text. Any failure shows
// " Problemy z otwarciem pliku." and ends it; nothing escapes.
void prepareView(SearchOperations& window);

}  // namespace quillet
