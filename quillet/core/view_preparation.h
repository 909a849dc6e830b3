#pragma once

#include <string>

#include "quillet/core/search_display.h"
#include "quillet/core/text_view.h"
#include "toolkit/core/message_boxes.h"

namespace quillet {

// FileListBox1Click: loads the file at path (the file list's current file)
// into the view, shows the path beside it and upper-cases the view; the
// gauge runs from 0 to the line count, which it reaches once the view shows
// the text. An empty path, or a file that cannot be read, shows
// " Problemy z otwarciem pliku." and leaves the view and the path shown as
// they were.
void prepareView(const std::string& path, TextView& view, SearchDisplay& display,
                 toolkit::MessageBoxes& boxes);

}  // namespace quillet
