/*
 * Stands in for both the main window and its message boxes: boxes() returns the object itself, so
 * labels, hits, focus and boxes land in one events list in the order they happen. A test fills
 * files, edit1 and answers before a search and reads events, gauge and view after it. Gauge steps
 * are not in events but in progressSets.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "quillet/core/main_window_operations.h"
#include "quillet/core/text_view.h"
#include "toolkit/core/error.h"
#include "toolkit/core/gauge_model.h"
#include "toolkit/core/message_boxes.h"

// Quillet's main window without widgets: keeps what the searches set, logs
// labels, what Memo1 is asked to show, boxes and focus in order, and answers the Yes/No boxes from
// a script (true = Yes).
class RecordingWindow : public quillet::MainWindowOperations, public toolkit::MessageBoxes {
 public:
  quillet::TextView view;
  std::string label4 = "...";
  std::string label6 = "...";
  toolkit::GaugeModel gauge;
  std::vector<int> progressSets;
  std::string edit1;
  std::vector<std::string> files;
  std::string currentPath;
  // Taken from the front, one for each Yes/No box.
  std::deque<bool> answers;
  std::vector<std::string> events;

  quillet::TextView& memo1() override { return view; }
  toolkit::MessageBoxes& boxes() override { return *this; }
  void showView() override {
    events.push_back("view shown at " + std::to_string(gauge.progress()));
  }
  void showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) override {
    events.push_back("hit[" + std::to_string(line) + ":" + std::to_string(firstByte) + "-" +
                     std::to_string(endByte) + "]");
  }

  void setLabel4Caption(const std::string& text) override {
    label4 = text;
    events.push_back("Label4[" + text + "]");
  }
  void setLabel6Caption(const std::string& text) override {
    label6 = text;
    events.push_back("Label6[" + text + "]");
  }
  void setGaugeMaxValue(int value) override { gauge.setMaxValue(value); }
  void setGaugeProgress(int value) override {
    gauge.setProgress(value);
    // Keeps each value as passed, so a test sees the steps and not just the last state.
    progressSets.push_back(value);
  }
  void focusEdit1() override { events.push_back("focus[edit1]"); }
  std::string edit1Text() override { return edit1; }

  int fileListCount() override { return static_cast<int>(files.size()); }
  std::string fileListItem(int index) override {
    // Checked before the cast, which would turn a negative index into a huge one. An empty list
    // throws for index 0 too.
    if (index < 0 || index >= fileListCount()) throw toolkit::Error("List index out of bounds");
    return files[static_cast<std::size_t>(index)];
  }
  std::string fileListCurrentPath() override { return currentPath; }

  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    std::string event = "message[" + text + "][" + caption + "][" + std::to_string(flags) + "]";
    // Boxes without the Yes/No flag use up no answer.
    if ((flags & toolkit::kYesNo) == 0) {
      events.push_back(event);
      return toolkit::kResultOk;
    }
    bool yes = false;
    if (answers.empty()) {
      // Marks the test as failed but does not stop it: the box is answered No and the search goes
      // on.
      ADD_FAILURE() << "no answer scripted for" << text;
    } else {
      yes = answers.front();
      answers.pop_front();
    }
    events.push_back(event + (yes ? " Yes" : " No"));
    return yes ? toolkit::kResultYes : toolkit::kResultNo;
  }
  void informationBox(const std::string& text) override {
    events.push_back("information[" + text + "]");
  }
};
