/*
 * Keeps the gauge's maximum in step with the file count and appends captions and progress values
 * to their histories.
 */
#include "testing/vesmor/pass_recorder.h"

namespace vesmor {

PassRecorder::PassRecorder(toolkit::FileList list) : FileListInMemory(std::move(list)) {
  gauge_.setMaxValue(fileCount());
}

void PassRecorder::fileDeleted(const std::string& name) {
  FileListInMemory::fileDeleted(name);
  gauge_.setMaxValue(fileCount());
}

void PassRecorder::setReferenceCaption(const std::string& caption) {
  label3_ = caption;
  label3History_.push_back(caption);
}

void PassRecorder::setProgress(int progress) {
  gauge_.setProgress(progress);
  // Reads the value back from the gauge, so the history holds what the gauge kept rather than what
  // was asked.
  progressHistory_.push_back(gauge_.progress());
}

}  // namespace vesmor
