#pragma once

#include <string>

#include "vesmor/core/pass_operations.h"

namespace toolkit {
class TFileListBox;
class TGauge;
class TLabel;
class TMemo;
}  // namespace toolkit

namespace vesmor {

// The passes' operations on the main window's controls. The file list, `pliki`
// and Gauge1 change at once; Label3 and Memo1 are brought up to date only when
// the window is redrawn (the handler's toolkit::BusyScope calls showDeferred()
// before each repaint) and when the outermost Run ends: a turn takes far less time than anyone can
// read, and loading each reference file into Memo1 would cost more than the
// passes themselves.
class WindowPassOperations : public PassOperations {
 public:
  // The controls the passes work on: the file list, the caption and the view
  // of the reference file, the view of the file compared with it, the gauge.
  WindowPassOperations(toolkit::TFileListBox& files, toolkit::TLabel& referenceLabel,
                       toolkit::TMemo& referenceView, toolkit::TMemo& comparedView,
                       toolkit::TGauge& gauge)
      : files_(files),
        referenceLabel_(referenceLabel),
        referenceView_(referenceView),
        comparedView_(comparedView),
        gauge_(gauge) {}

  // Lives while one handler's passes run. Runs nest; when the outermost one
  // ends (also by an error), Label3 and Memo1 show what the passes left.
  class Run {
   public:
    explicit Run(WindowPassOperations& operations);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    WindowPassOperations& operations_;
  };

  int fileCount() const override;
  std::string fileName(int position) const override;
  void fileDeleted(const std::string& name) override;
  void setReferenceCaption(const std::string& caption) override;
  void showReferenceFile(const std::string& name, const std::string& holdingItsText) override;
  void clearReferenceView() override;
  void clearComparedView() override;
  void setProgress(int progress) override;
  int progressMax() const override;
  void stillWorking() override;

  // Label3 and Memo1 take the state the passes gave them.
  void showDeferred() noexcept;

 private:
  // What Memo1 is to hold: what it held before the click, nothing, or a file.
  enum class ViewContent { kUnchanged, kCleared, kFile };
  struct ViewState {
    ViewContent content = ViewContent::kUnchanged;
    std::string file;
    std::string sameText;  // a file of the same text, when `file` is gone
    bool operator==(const ViewState&) const = default;
  };

  void showReferenceView() noexcept;

  toolkit::TFileListBox& files_;
  toolkit::TLabel& referenceLabel_;
  toolkit::TMemo& referenceView_;
  toolkit::TMemo& comparedView_;
  toolkit::TGauge& gauge_;
  int runDepth_ = 0;
  std::string referenceCaption_;
  bool referenceCaptionChanged_ = false;
  ViewState referenceWanted_;
  // What Memo1 is to show when the wanted file cannot be read: what it held
  // before the file was asked for, as a failed load leaves it.
  ViewContent referenceFallback_ = ViewContent::kUnchanged;
  ViewState referenceShown_;
};

}  // namespace vesmor
