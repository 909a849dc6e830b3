#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "quillet/core/looking_ahead.h"
#include "quillet/core/search_display.h"
#include "quillet/core/search_sink.h"
#include "quillet/core/text_view.h"
#include "quillet/core/viewed_file_search.h"
#include "toolkit/core/gauge_model.h"
#include "toolkit/core/message_boxes.h"

// Quillet's main window without widgets: its text, what the window shows and
// its boxes. Keeps what the work sets, logs labels, what Memo1 is asked to
// show, boxes and focus in order, and answers the Yes/No boxes from a script
// (true = Yes, false = No, or kEsc); a Yes/No box with no answer scripted
// fails the test.
class RecordingWindow : public quillet::SearchDisplay, public toolkit::MessageBoxes {
 public:
  // An answer to a Yes/No box.
  struct Answer {
    Answer(bool yes) : result(yes ? toolkit::kResultYes : toolkit::kResultNo) {}  // NOLINT
    explicit Answer(int messageBoxResult) : result(messageBoxResult) {}
    int result;
  };
  // The box dismissed with Esc, without an answer.
  static inline const Answer kEsc{toolkit::kResultCancel};

  quillet::TextView view;
  std::string label4 = "...";
  std::string label6 = "...";
  toolkit::GaugeModel gauge;
  std::vector<int> progressSets;
  // What the handlers take from the window: edit1's text, the listed names
  // and the file list's current file.
  std::string edit1;
  std::vector<std::string> files;
  std::string currentPath;
  std::deque<Answer> answers;
  std::vector<std::string> events;
  // The threads that look ahead in the folder-wide search.
  unsigned searchHelpers = quillet::LookingAhead::defaultHelpers();

  // The window's handlers at work on this window: the view preparation, and
  // the searches with the window's dialogue (the folder-wide one in the
  // listed folder). onHit hears of each hit before the dialogue does.
  using HitListener = std::function<void(const quillet::SearchHit&)>;
  void prepareView();
  void searchViewedFile(quillet::ViewedFileSearchState& state,
                        const std::filesystem::path& outputFolder);
  void searchFolder(const std::filesystem::path& listedFolder,
                    const std::filesystem::path& outputFolder, const HitListener& onHit = {});

  void showView() override;
  void showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) override;
  void showHitLine(const std::string& text) override;
  void showSearchedFile(const std::string& text) override;
  void setProgressMax(int value) override { gauge.setMaxValue(value); }
  void setProgress(int value) override;
  void focusExpression() override { log("focus[edit1]"); }

  int messageBox(const std::string& text, const std::string& caption, int flags) override;
  void informationBox(const std::string& text) override;

 private:
  void log(std::string event) { events.push_back(std::move(event)); }
};
