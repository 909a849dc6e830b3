#pragma once

#include <string>

namespace vesmor {

// What a duplicate removal pass does to the window, so that the passes run
// with or without one: the list of files, the caption naming the reference
// file (the one the others are compared with), the views of the reference and
// of the file compared with it, and the progress. The main window's adapter
// binds them to its controls; PassRecorder keeps them in memory.
class PassOperations {
 public:
  virtual ~PassOperations() = default;

  // The list: the number of entries as last read, and the bare file name
  // (bytes) at a 0-based position below that number.
  virtual int fileCount() const = 0;
  virtual std::string fileName(int position) const = 0;

  // The file named so has just been deleted from the listed folder. The list
  // drops every entry of that name (a mask of several patterns may list a
  // file twice) and shows its remaining entries at once; then, as after every
  // reading of the list, the file count shows the new count and the
  // progress's maximum becomes it.
  virtual void fileDeleted(const std::string& name) = 0;

  // The caption naming the reference file becomes the text, exactly.
  virtual void setReferenceCaption(const std::string& caption) = 0;

  // The reference view is to hold the reference file's text for the turn now
  // starting. The text is not passed: the window may load the file itself,
  // and may skip loads that follow one another faster than anyone can read.
  // When the reference goes later in the pass (and may be gone by the time
  // the window loads it), its text is that of `holdingItsText`, which stays:
  // the window reads that file, never a copy a deletion may be taking.
  virtual void showReferenceFile(const std::string& name, const std::string& holdingItsText) = 0;
  virtual void clearReferenceView() = 0;
  virtual void clearComparedView() = 0;

  // The progress is set (clamped into its bounds) and its maximum read.
  virtual void setProgress(int progress) = 0;
  virtual int progressMax() const = 0;

  // The pass waits for work on other threads: the window may redraw.
  virtual void stillWorking() {}
};

}  // namespace vesmor
