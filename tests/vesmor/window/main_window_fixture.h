#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/core/scripted_message_boxes.h"
#include "testing/core/temp_folder.h"
#include "testing/widgets/item_view_input.h"
#include "toolkit/widgets/application.h"
#include "vesmor/window/about_box.h"
#include "vesmor/window/main_form.h"

// Vesmor as it starts: the application object made as if the program had
// been started as /usr/bin/Vesmor, scripted message boxes, and both windows
// created once start() has made `folder` the current directory.
class MainWindowTest : public testing::Test {
 protected:
  using Call = toolkit::ScriptedMessageBoxes::Call;
  using Names = std::vector<std::string>;

  MainWindowTest() { toolkit::Application::setMessageBoxes(&boxes); }
  ~MainWindowTest() override {
    Form1 = nullptr;
    AboutBox = nullptr;
  }

  // Creates the windows in the folder; shows the main window unless told not
  // to (volumes can only be given before it is shown).
  void start(bool show = true) {
    std::filesystem::current_path(folder.path());
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    aboutBox = std::make_unique<TAboutBox>();
    AboutBox = aboutBox.get();
    if (show) form->show();
  }

  // What the default error report showed for each error, in order.
  static Call errorBox(const std::string& text) {
    return {toolkit::ScriptedMessageBoxes::Kind::Message, text, "Vesmor", 16};
  }

  std::string pliki() const { return form->pliki->caption(); }

  char program[16] = "/usr/bin/Vesmor";
  char* argv[2] = {program, nullptr};
  int argc = 1;
  toolkit::Application application{argc, argv};
  toolkit::ScriptedMessageBoxes boxes;
  TempFolder folder;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TAboutBox> aboutBox;
};
