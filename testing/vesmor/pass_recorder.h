#pragma once

#include <string>
#include <vector>

#include "toolkit/core/gauge_model.h"
#include "vesmor/core/file_list_in_memory.h"

namespace vesmor {

// The passes' operations without a window: the file list, Label3, Memo1 and
// Gauge1 kept in memory, and a record of what the passes did to them. For the
// tests and the benchmark.
class PassRecorder : public FileListInMemory {
 public:
  // A file list as just read: the gauge's MaxValue becomes its count, as
  // FileListBox1Change makes it.
  explicit PassRecorder(toolkit::FileList list);

  void fileDeleted(const std::string& name) override;
  void setReferenceCaption(const std::string& caption) override;
  void showReferenceFile(const std::string& name, const std::string& /*holdingItsText*/) override {
    memo1_ = name;
  }
  void clearReferenceView() override { memo1_.clear(); }
  void clearComparedView() override { ++memo2Clears_; }
  void setProgress(int progress) override;
  int progressMax() const override { return gauge_.maxValue(); }

  const std::string& referenceCaption() const { return label3_; }
  // Every caption Label3 was given, in order.
  const std::vector<std::string>& referenceCaptionHistory() const { return label3History_; }
  // The file Memo1 was last asked to show, or "" once it was cleared.
  const std::string& referenceFile() const { return memo1_; }
  int comparedViewClears() const { return memo2Clears_; }
  const toolkit::GaugeModel& gauge() const { return gauge_; }
  // Progress after every setting of it, in order.
  const std::vector<int>& progressHistory() const { return progressHistory_; }

 private:
  std::string label3_;
  std::vector<std::string> label3History_;
  std::string memo1_;
  int memo2Clears_ = 0;
  toolkit::GaugeModel gauge_;
  std::vector<int> progressHistory_;
};

}  // namespace vesmor
