#include "vesmor/window/window_pass_operations.h"

#include "toolkit/core/whole_file.h"
#include "toolkit/widgets/busy_scope.h"
#include "toolkit/widgets/file_list_box.h"
#include "toolkit/widgets/gauge.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/memo.h"

namespace vesmor {

WindowPassOperations::Run::Run(WindowPassOperations& operations) : operations_(operations) {
  if (operations_.runDepth_++ > 0) return;
  operations_.label3Changed_ = false;
  operations_.memo1Wanted_ = {};
  operations_.memo1Shown_ = {};
  operations_.memo1Fallback_ = Memo1Content::kUnchanged;
}

WindowPassOperations::Run::~Run() {
  if (--operations_.runDepth_ > 0) return;
  operations_.showDeferred();
}

int WindowPassOperations::fileCount() const { return files_.count(); }

std::string WindowPassOperations::fileName(int position) const { return files_.item(position); }

void WindowPassOperations::fileDeleted(const std::string& name) {
  files_.removeEntries(name);  // runs FileListBox1Change
  toolkit::BusyScope::refresh();
}

void WindowPassOperations::setLabel3Caption(const std::string& caption) {
  label3Caption_ = caption;
  label3Changed_ = true;
  toolkit::BusyScope::refresh();
}

void WindowPassOperations::showReferenceFile(const std::string& name) {
  if (memo1Wanted_.content != Memo1Content::kFile) memo1Fallback_ = memo1Wanted_.content;
  memo1Wanted_ = {Memo1Content::kFile, name};
  toolkit::BusyScope::refresh();
}

void WindowPassOperations::clearMemo1() { memo1Wanted_ = {Memo1Content::kCleared, {}}; }

void WindowPassOperations::clearMemo2() {
  // Memo2 stands hidden under Memo1 and the passes compare without it, so it
  // is never filled; clearing an empty view would only cost time.
  if (!comparedView_.isEmpty()) comparedView_.clear();
}

void WindowPassOperations::setGaugeProgress(int progress) {
  gauge_.setProgress(progress);
  toolkit::BusyScope::refresh();
}

int WindowPassOperations::gaugeMaxValue() const { return gauge_.maxValue(); }

void WindowPassOperations::showDeferred() noexcept {
  if (label3Changed_) {
    referenceCaption_.setCaption(label3Caption_);
    label3Changed_ = false;
  }
  showMemo1();
}

void WindowPassOperations::showMemo1() noexcept {
  if (memo1Wanted_ == memo1Shown_) return;
  memo1Shown_ = memo1Wanted_;
  Memo1Content content = memo1Wanted_.content;
  if (content == Memo1Content::kFile) {
    try {
      referenceView_.setText(toolkit::readWholeFile(memo1Wanted_.file));
      return;
    } catch (...) {
      // The pass reports the files it cannot load itself; the view only
      // stays as a failed load leaves it.
      content = memo1Fallback_;
    }
  }
  if (content == Memo1Content::kCleared) referenceView_.clear();
}

}  // namespace vesmor
