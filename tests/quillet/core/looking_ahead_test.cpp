#include "quillet/core/looking_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testing/core/temp_folder.h"

// While a file is searched, those after it are looked at ahead. When a
// file's turn comes after hits were reported and the user had time to answer
// (here 100 ms), it is taken as it is then, whatever happened to it
// meanwhile; without a hit in between, as it was looked at.
TEST(LookingAhead, FilesLookedAtAheadAreTakenAsTheyAreNow) {
  using Kind = toolkit::ReadFailure::Kind;
  const auto writtenInPlace = [](const TempFolder& f) {
    std::fstream(f.path() / "b.txt", std::ios::binary | std::ios::in | std::ios::out) << "b xy";
  };
  const struct {
    std::string title;
    std::function<void(const TempFolder&)> change;
    std::string second;  // as taken, when it may hold the expression
    Kind failure;
    bool mayHold;
    bool paused = true;
  } cases[] = {
      {"nothing changes", nullptr, "b ab", Kind::kNone, true},
      {"written in place", writtenInPlace, "", Kind::kNone, false},
      {"written in place, no pause", writtenInPlace, "b ab", Kind::kNone, true, false},
      {"replaced",
       [](const TempFolder& f) {
         f.write("new.txt", "new ab");
         std::filesystem::rename(f.path() / "new.txt", f.path() / "b.txt");
       },
       "new ab", Kind::kNone, true},
      {"removed", [](const TempFolder& f) { std::filesystem::remove(f.path() / "b.txt"); }, "",
       Kind::kCannotOpen, false},
  };
  const quillet::ExpressionScan scan("AB");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const TempFolder folder;
    for (const char letter : {'a', 'b', 'c'}) {
      folder.write(std::string(1, letter) + ".txt", std::string(1, letter) + " ab");
    }
    // Files changed just before they are looked at are looked at again in
    // any case; these are not, so that what was looked at ahead is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const toolkit::Folder held(folder.path());
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt"};
    quillet::LookingAhead looking(held, names, scan, 2);
    quillet::ReadText text;
    quillet::LookingAhead::Taken taken;

    ASSERT_FALSE(looking.take(0, text, taken));
    EXPECT_TRUE(taken.mayHold);
    EXPECT_EQ(text.bytes, "a ab");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // b.txt is looked at meanwhile
    if (c.paused) looking.hitsReported();  // in a.txt, answered after a while
    if (c.change) c.change(folder);

    EXPECT_EQ(looking.take(1, text, taken).kind, c.failure);
    EXPECT_EQ(taken.mayHold, c.mayHold);
    if (c.mayHold) {
      EXPECT_EQ(text.bytes, c.second);
    }
    ASSERT_FALSE(looking.take(2, text, taken));
    EXPECT_EQ(text.bytes, "c ab");
  }
}
