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
  WindowPassOperations(toolkit::TFileListBox& files, toolkit::TLabel& referenceCaption,
                       toolkit::TMemo& referenceView, toolkit::TMemo& comparedView,
                       toolkit::TGauge& gauge)
      : files_(files),
        referenceCaption_(referenceCaption),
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
  void setLabel3Caption(const std::string& caption) override;
  void showReferenceFile(const std::string& name) override;
  void clearMemo1() override;
  void clearMemo2() override;
  void setGaugeProgress(int progress) override;
  int gaugeMaxValue() const override;

  // Label3 and Memo1 take the state the passes gave them.
  void showDeferred() noexcept;

 private:
  // What Memo1 is to hold: what it held before the click, nothing, or a file.
  enum class Memo1Content { kUnchanged, kCleared, kFile };
  struct Memo1State {
    Memo1Content content = Memo1Content::kUnchanged;
    std::string file;
    bool operator==(const Memo1State&) const = default;
  };

  void showMemo1() noexcept;

  toolkit::TFileListBox& files_;
  toolkit::TLabel& referenceCaption_;
  toolkit::TMemo& referenceView_;
  toolkit::TMemo& comparedView_;
  toolkit::TGauge& gauge_;
  int runDepth_ = 0;
  std::string label3Caption_;
  bool label3Changed_ = false;
  Memo1State memo1Wanted_;
  // What Memo1 is to show when the wanted file cannot be read: what it held
  // before the file was asked for, as a failed load leaves it.
  Memo1Content memo1Fallback_ = Memo1Content::kUnchanged;
  Memo1State memo1Shown_;
};

}  // namespace vesmor
