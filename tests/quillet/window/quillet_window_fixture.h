/*
 * Sets up an application, scripted message boxes and two temporary folders, so that tests can
 * drive the main window and the About dialog without a user. A test calls start or startIn, which
 * switches the current directory, builds both windows and publishes them through the globals Form1
 * and AboutBox. Until then both window pointers are empty. Answers are queued with answer, and the
 * boxes that were shown are read back through calls. The free functions at the end read files,
 * captions and list rows for the assertions.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "quillet/window/about_box.h"
#include "quillet/window/main_form.h"
#include "testing/core/scripted_message_boxes.h"
#include "testing/core/temp_folder.h"
#include "testing/widgets/item_view_input.h"
#include "toolkit/core/message_boxes.h"
#include "toolkit/widgets/application.h"

using Call = toolkit::ScriptedMessageBoxes::Call;
using Calls = std::vector<Call>;
inline constexpr auto kMessage = toolkit::ScriptedMessageBoxes::Kind::Message;
inline constexpr auto kInformation = toolkit::ScriptedMessageBoxes::Kind::Information;

// Quillet started as /usr/bin/Quillet in a folder of its own, its saved
// copies going to a "sprawdzone" folder inside another temporary folder.
class QuilletWindowTest : public testing::Test {
 protected:
  QuilletWindowTest() { toolkit::Application::setMessageBoxes(&boxes); }
  ~QuilletWindowTest() override {
    // This body runs before the members are destroyed, so the globals are cleared while the
    // windows still exist and are not left dangling for the next test.
    Form1 = nullptr;
    AboutBox = nullptr;
  }

  // Builds both windows with the start-up folder as current directory, as
  // the program does.
  TForm1& startIn(const std::filesystem::path& folder) {
    // Has to come before the form is built, which takes its starting folder from the current
    // directory.
    std::filesystem::current_path(folder);
    form = std::make_unique<TForm1>(outputFolder());
    Form1 = form.get();
    about = std::make_unique<TAboutBox>();
    AboutBox = about.get();
    return *form;
  }
  TForm1& start() { return startIn(startFolder.path()); }

  std::filesystem::path outputFolder() const { return home.path() / "sprawdzone"; }

  const Calls& calls() const { return boxes.calls(); }
  void answer(int result) { boxes.answer(result); }

  // Declaration order matters: members are destroyed in reverse, so the windows go first, then the
  // message boxes, the application and last the folders. Qt widgets must not outlive the
  // application, and argv_ needs program_ before it.
  TempFolder startFolder;
  TempFolder home;
  char program_[32] = "/usr/bin/Quillet";
  char* argv_[2] = {program_, nullptr};
  int argc_ = 1;
  toolkit::Application application{argc_, argv_};
  toolkit::ScriptedMessageBoxes boxes;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TAboutBox> about;
};

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string, the same as an empty file.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string caption(const toolkit::TLabel* label) { return label->caption(); }

// The row of an item view that shows the text.
inline int rowShowing(QAbstractItemView& view, const QString& text) {
  // Compares the whole display text of column 0, and the first matching row wins.
  for (int row = 0; row < view.model()->rowCount(); ++row) {
    if (view.model()->index(row, 0).data().toString() == text) return row;
  }
  // Marks the test as failed without ending it, so the caller carries on with row -1.
  ADD_FAILURE() << "no row shows " << text.toStdString();
  return -1;
}
