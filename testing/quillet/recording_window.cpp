#include "testing/quillet/recording_window.h"

#include <gtest/gtest.h>

#include "toolkit/core/error.h"

void RecordingWindow::showView() {
  if (logEvents) log("view shown at " + std::to_string(gauge.progress()));
}

void RecordingWindow::showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) {
  if (logEvents) {
    log("hit[" + std::to_string(line) + ":" + std::to_string(firstByte) + "-" +
        std::to_string(endByte) + "]");
  }
}

void RecordingWindow::showHitLine(const std::string& text) {
  label4 = text;
  if (logEvents) log("Label4[" + text + "]");
}

void RecordingWindow::showSearchedFile(const std::string& text) {
  label6 = text;
  if (logEvents) log("Label6[" + text + "]");
}

void RecordingWindow::setProgress(int value) {
  gauge.setProgress(value);
  progressSets.push_back(value);
}

std::string RecordingWindow::listedFile(int index) {
  if (index < 0 || index >= listedFileCount()) throw toolkit::Error("List index out of bounds");
  return files[static_cast<std::size_t>(index)];
}

int RecordingWindow::messageBox(const std::string& text, const std::string& caption, int flags) {
  if (answerBox) return answerBox(text, caption, flags);
  std::string event = "message[" + text + "][" + caption + "][" + std::to_string(flags) + "]";
  if ((flags & toolkit::kYesNo) == 0) {
    log(std::move(event));
    return toolkit::kResultOk;
  }
  bool yes = false;
  if (answers.empty()) {
    ADD_FAILURE() << "no answer scripted for" << text;
  } else {
    yes = answers.front();
    answers.pop_front();
  }
  log(event + (yes ? " Yes" : " No"));
  return yes ? toolkit::kResultYes : toolkit::kResultNo;
}

void RecordingWindow::informationBox(const std::string& text) {
  if (logEvents) log("information[" + text + "]");
}
