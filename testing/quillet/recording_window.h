#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "quillet/core/search_operations.h"
#include "quillet/core/text_view.h"
#include "toolkit/core/gauge_model.h"
#include "toolkit/core/message_boxes.h"

// Quillet's main window without widgets: keeps what the searches set, logs
// labels, what Memo1 is asked to show, boxes and focus in order, and answers
// the Yes/No boxes from a script (true = Yes); a Yes/No box with no answer
// scripted fails the test.

class RecordingWindow : public quillet::SearchOperations, public toolkit::MessageBoxes {
 public:
  quillet::TextView view;
  std::string label4 = "...";
  std::string label6 = "...";
  toolkit::GaugeModel gauge;
  std::vector<int> progressSets;
  std::string edit1;
  std::vector<std::string> files;
  std::string currentPath;
  std::deque<bool> answers;
  std::vector<std::string> events;
  // When set, answers every box in place of the script (benchmarks).
  std::function<int(const std::string& text, const std::string& caption, int flags)> answerBox;
  // Benchmarks turn the log off: a search with many hits would grow it for
  // nothing.
  bool logEvents = true;

  quillet::TextView& textView() override { return view; }
  toolkit::MessageBoxes& boxes() override { return *this; }
  void showView() override;
  void showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) override;
  void showHitLine(const std::string& text) override;
  void showSearchedFile(const std::string& text) override;
  void setProgressMax(int value) override { gauge.setMaxValue(value); }
  void setProgress(int value) override;
  void focusExpression() override { log("focus[edit1]"); }
  std::string expressionText() override { return edit1; }

  int listedFileCount() override { return static_cast<int>(files.size()); }
  std::string listedFile(int index) override;
  std::string selectedFilePath() override { return currentPath; }

  int messageBox(const std::string& text, const std::string& caption, int flags) override;
  void informationBox(const std::string& text) override;

 private:
  void log(std::string event) {
    if (logEvents) events.push_back(std::move(event));
  }
};
