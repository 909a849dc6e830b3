#pragma once

#include "main_window_operations.h"

namespace quillet {

// FileListBox1Click: loads the file list's current file into Memo1, shows its
// path in Label6 and upper-cases the view line by line while the gauge runs.
// Any failure shows " Problemy z otwarciem pliku." and ends it; nothing
// escapes.
void prepareView(MainWindowOperations& window);

}  // namespace quillet
