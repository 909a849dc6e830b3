#include "testing/vesmor/pass_recorder.h"

namespace vesmor {

PassRecorder::PassRecorder(toolkit::FileList list)
    : folder_(std::move(list.folder)), names_(std::move(list.names)), list_(names_.size()) {
  for (std::size_t entry = 0; entry < names_.size(); ++entry) {
    entriesByName_[names_[entry]].push_back(entry);
  }
  gauge_.setMaxValue(static_cast<int>(list_.size()));
}

std::string PassRecorder::fileName(int position) const {
  return names_[list_.indexAt(static_cast<std::size_t>(position))];
}

void PassRecorder::fileDeleted(const std::string& name) {
  deleted_.push_back(name);
  if (const auto it = entriesByName_.find(name); it != entriesByName_.end()) {
    for (const std::size_t entry : it->second) list_.erase(entry);
  }
  gauge_.setMaxValue(static_cast<int>(list_.size()));
}

void PassRecorder::setReferenceCaption(const std::string& caption) {
  label3_ = caption;
  label3History_.push_back(caption);
}

void PassRecorder::setProgress(int progress) {
  gauge_.setProgress(progress);
  progressHistory_.push_back(gauge_.progress());
}

std::vector<std::string> PassRecorder::remainingNames() const {
  std::vector<std::string> remaining;
  for (std::size_t entry = 0; entry < names_.size(); ++entry) {
    if (list_.contains(entry)) remaining.push_back(names_[entry]);
  }
  return remaining;
}

}  // namespace vesmor
