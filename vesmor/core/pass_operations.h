#pragma once

#include <string>

namespace vesmor {

// What a duplicate removal pass does to the window, so that the passes run
// with or without one. The main window binds these to FileListBox1, Label3,
// Memo1, Memo2 and Gauge1; PassRecorder keeps them in memory.
class PassOperations {
 public:
  virtual ~PassOperations() = default;

  // FileListBox1: the number of entries as last read, and the bare file name
  // (bytes) at a 0-based position below that number.
  virtual int fileCount() const = 0;
  virtual std::string fileName(int position) const = 0;

  // The file named so has just been deleted from the current folder. The list
  // drops every entry of that name (a mask of several patterns may list a
  // file twice) and shows its remaining entries at once; then, as after every
  // reading of the list, FileListBox1Change runs: `pliki` shows the new count
  // and Gauge1's MaxValue becomes it.
  virtual void fileDeleted(const std::string& name) = 0;

  // Label3's caption becomes the text, exactly.
  virtual void setLabel3Caption(const std::string& caption) = 0;

  // Memo1 is to hold the reference file's text for the turn now starting. The
  // text is not passed: the window may load the file itself, and may skip
  // loads that follow one another faster than anyone can read.
  virtual void showReferenceFile(const std::string& name) = 0;
  virtual void clearMemo1() = 0;
  virtual void clearMemo2() = 0;

  // Gauge1: Progress is set (the gauge clamps it into its bounds) and
  // MaxValue read.
  virtual void setGaugeProgress(int progress) = 0;
  virtual int gaugeMaxValue() const = 0;
};

}  // namespace vesmor
