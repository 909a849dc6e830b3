/*
 * Runs Quillet's own view preparation and searches with this object as both their display and
 * their message boxes. What they read (edit1, view, files, currentPath, answers) is set
 * beforehand; what they show comes back through the overrides, which update the labels and the
 * gauge and add lines to events. In the folder-wide search a ListeningSink stands between the
 * search and its dialogue.
 */
#include "testing/quillet/recording_window.h"

#include <gtest/gtest.h>

#include "quillet/core/folder_wide_search.h"
#include "quillet/core/search_dialogue.h"
#include "quillet/core/view_preparation.h"

namespace {

// Tells a listener of each hit, then passes everything on.
class ListeningSink final : public quillet::SearchSink {
 public:
  // Keeps references to both, so the dialogue and the listener must outlive the sink; in
  // searchFolder they last for the whole call.
  ListeningSink(quillet::SearchSink& next, const RecordingWindow::HitListener& onHit)
      : next_(next), onHit_(onHit) {}

  void listed(int count, const std::string& first) override { next_.listed(count, first); }
  void progress(int value) override { next_.progress(value); }
  void fileBegun(const std::string& name) override { next_.fileBegun(name); }
  void fileDone() override { next_.fileDone(); }
  quillet::AfterHit hit(const quillet::SearchHit& hit) override {
    // An empty listener is allowed, and calling it would throw. The listener has no say in how the
    // search goes on: that answer comes from the next sink.
    if (onHit_) onHit_(hit);
    return next_.hit(hit);
  }
  void failed(quillet::SearchFailure failure, const std::string& file) override {
    next_.failed(failure, file);
  }
  void ended(const std::string& expression, bool found) override { next_.ended(expression, found); }

 private:
  quillet::SearchSink& next_;
  const RecordingWindow::HitListener& onHit_;
};

}  // namespace

void RecordingWindow::prepareView() { quillet::prepareView(currentPath, view, *this, *this); }

void RecordingWindow::searchViewedFile(quillet::ViewedFileSearchState& state,
                                       const std::filesystem::path& outputFolder) {
  quillet::SearchDialogue dialogue(quillet::SearchKind::kViewedFile, *this, *this, outputFolder);
  quillet::searchViewedFile(edit1, view, state, dialogue);
}

void RecordingWindow::searchFolder(const std::filesystem::path& listedFolder,
                                   const std::filesystem::path& outputFolder,
                                   const HitListener& onHit) {
  quillet::SearchDialogue dialogue(quillet::SearchKind::kFolderWide, *this, *this, outputFolder);
  ListeningSink sink(dialogue, onHit);
  quillet::searchFolder(edit1, toolkit::Folder(listedFolder), files, view, sink, searchHelpers);
}

// Records the gauge's progress at this moment, so a test can tell how far the work was: at 40 the
// event is "view shown at 40".
void RecordingWindow::showView() { log("view shown at " + std::to_string(gauge.progress())); }

void RecordingWindow::showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) {
  log("hit[" + std::to_string(line) + ":" + std::to_string(firstByte) + "-" +
      std::to_string(endByte) + "]");
}

void RecordingWindow::showHitLine(const std::string& text) {
  label4 = text;
  log("Label4[" + text + "]");
}

void RecordingWindow::showSearchedFile(const std::string& text) {
  label6 = text;
  log("Label6[" + text + "]");
}

// Each value is kept as passed, repeats included, but apart from events.
void RecordingWindow::setProgress(int value) {
  gauge.setProgress(value);
  progressSets.push_back(value);
}

int RecordingWindow::messageBox(const std::string& text, const std::string& caption, int flags) {
  std::string event = "message[" + text + "][" + caption + "][" + std::to_string(flags) + "]";
  // A box without the Yes/No flags takes nothing from the script, so answers line up with the
  // Yes/No boxes alone.
  if ((flags & toolkit::kYesNo) == 0) {
    log(std::move(event));
    return toolkit::kResultOk;
  }
  // No is the fallback: ADD_FAILURE marks the test as failed but lets it run on, so the caller
  // still needs a result.
  Answer answer = false;
  if (answers.empty()) {
    ADD_FAILURE() << "no answer scripted for" << text;
  } else {
    answer = answers.front();
    answers.pop_front();
  }
  const bool yes = answer.result == toolkit::kResultYes;
  // The event ends in the answer given; a result that is neither Yes nor No is logged as Esc.
  log(event + (yes ? " Yes" : answer.result == toolkit::kResultNo ? " No" : " Esc"));
  return answer.result;
}

void RecordingWindow::informationBox(const std::string& text) { log("information[" + text + "]"); }
