#include "quillet/core/reading_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testing/core/temp_folder.h"

namespace {

// Large enough for the file after it to be read ahead.
std::string bigText(char letter) {
  return std::string(quillet::ReadingAhead::kWorthReadingAhead, letter) + "\r\n";
}

}  // namespace

// While a file is searched, the next one is read ahead; when its turn comes
// it is taken as it is then, whatever happened to it meanwhile.
TEST(ReadingAhead, FilesReadAheadAreTakenAsTheyAreNow) {
  using Kind = toolkit::ReadFailure::Kind;
  const struct {
    std::string title;
    std::function<void(const TempFolder&)> change;
    std::string second;  // as taken
    Kind failure;
  } cases[] = {
      {"nothing changes", nullptr, bigText('b'), Kind::kNone},
      {"written in place",
       [](const TempFolder& f) {
         std::fstream(f.path() / "b.txt", std::ios::binary | std::ios::in | std::ios::out) << "B";
       },
       "B" + bigText('b').substr(1), Kind::kNone},
      {"replaced",
       [](const TempFolder& f) {
         f.write("new.txt", "new");
         std::filesystem::rename(f.path() / "new.txt", f.path() / "b.txt");
       },
       "new", Kind::kNone},
      {"removed", [](const TempFolder& f) { std::filesystem::remove(f.path() / "b.txt"); }, "",
       Kind::kCannotOpen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const TempFolder folder;
    for (const char letter : {'a', 'b', 'c'}) {
      folder.write(std::string(1, letter) + ".txt", bigText(letter));
    }
    // Files changed just before they are read are read again in any case;
    // these are not, so that what was read ahead is what gets checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const toolkit::Folder held(folder.path());
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt"};
    quillet::ReadingAhead reading(held, names);
    quillet::ReadText text;

    ASSERT_FALSE(reading.take(0, text));
    EXPECT_EQ(text.bytes, bigText('a'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // b.txt is read meanwhile
    if (c.change) c.change(folder);

    EXPECT_EQ(reading.take(1, text).kind, c.failure);
    EXPECT_EQ(text.bytes, c.second);
    ASSERT_FALSE(reading.take(2, text));
    EXPECT_EQ(text.bytes, bigText('c'));
  }
}
