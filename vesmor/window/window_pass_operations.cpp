#include "vesmor/window/window_pass_operations.h"

#include "toolkit/core/whole_file.h"
#include "toolkit/widgets/busy_scope.h"
#include "toolkit/widgets/file_list_box.h"
#include "toolkit/widgets/gauge.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/text_view/memo.h"

namespace vesmor {

WindowPassOperations::Run::Run(WindowPassOperations& operations) : operations_(operations) {
  // A nested Run only raises the depth, so what the outer one recorded survives. Wanted and shown
  // start equal, so a run that requests nothing leaves the view alone.
  if (operations_.runDepth_++ > 0) return;
  operations_.referenceCaptionChanged_ = false;
  operations_.referenceWanted_ = {};
  operations_.referenceShown_ = {};
  operations_.referenceFallback_ = ViewContent::kUnchanged;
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

void WindowPassOperations::setReferenceCaption(const std::string& caption) {
  referenceCaption_ = caption;
  referenceCaptionChanged_ = true;
  toolkit::BusyScope::refresh();
}

void WindowPassOperations::showReferenceFile(const std::string& name,
                                             const std::string& holdingItsText) {
  if (referenceWanted_.content != ViewContent::kFile) referenceFallback_ = referenceWanted_.content;
  referenceWanted_ = {ViewContent::kFile, name, holdingItsText};
  toolkit::BusyScope::refresh();
}

void WindowPassOperations::clearReferenceView() {
  referenceWanted_ = {ViewContent::kCleared, {}, {}};
}

void WindowPassOperations::clearComparedView() {
  // Memo2 stands hidden under Memo1 and the passes compare without it, so it
  // is never filled; clearing an empty view would only cost time.
  if (!comparedView_.isEmpty()) comparedView_.clear();
}

void WindowPassOperations::setProgress(int progress) {
  gauge_.setProgress(progress);
  toolkit::BusyScope::refresh();
}

int WindowPassOperations::progressMax() const { return gauge_.maxValue(); }

void WindowPassOperations::stillWorking() { toolkit::BusyScope::refresh(); }

void WindowPassOperations::showDeferred() noexcept {
  if (referenceCaptionChanged_) {
    referenceLabel_.setCaption(referenceCaption_);
    referenceCaptionChanged_ = false;
  }
  showReferenceView();
}

void WindowPassOperations::showReferenceView() noexcept {
  if (referenceWanted_ == referenceShown_) return;
  referenceShown_ = referenceWanted_;
  ViewContent content = referenceWanted_.content;
  if (content == ViewContent::kFile) {
    try {
      // The file that keeps the reference's text to the end of the pass: the
      // reference itself may be a copy that a deletion is about to take, and
      // on Windows a file open for reading cannot be deleted: the deletion
      // would find it in use and keep it.
      try {
        referenceView_.setText(toolkit::readWholeFile(files_.folder(), referenceWanted_.sameText));
      } catch (...) {
        if (referenceWanted_.sameText == referenceWanted_.file) throw;
        referenceView_.setText(toolkit::readWholeFile(files_.folder(), referenceWanted_.file));
      }
      return;
    } catch (...) {
      // The pass reports the files it cannot load itself; the view only
      // stays as a failed load leaves it.
      content = referenceFallback_;
    }
  }
  if (content == ViewContent::kCleared) referenceView_.clear();
}

}  // namespace vesmor
