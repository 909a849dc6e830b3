#include "quillet/core/text_reading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/core/temp_folder.h"
#include "testing/core/unwritten_fifo.h"

namespace {

// Bytes of every kind, breaks included, in a pattern that a misplaced piece
// would break.
std::string bytesOf(std::size_t size) {
  std::string bytes(size, ' ');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = "ab\r\n\0xyz"[i % 7 + i / 7 % 2];
  return bytes;
}

}  // namespace

// A file is read whole, in pieces, exactly as it is: its breaks are left for
// the view to make.
TEST(TextReading, ReadsEveryByteOfAFileOfAnySize) {
  const TempFolder folder;
  const toolkit::Folder held(folder.path());
  constexpr std::size_t kPiece = quillet::kReadPiece;
  quillet::ReadText text;
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, kPiece - 1, kPiece, kPiece + 1, 3 * kPiece + 5}) {
    SCOPED_TRACE(size);
    folder.write("f.txt", bytesOf(size));
    ASSERT_FALSE(quillet::readText(held, "f.txt", text));
    EXPECT_EQ(text.bytes, bytesOf(size));
    EXPECT_EQ(text.status.size, size);
  }
  // What the text held before is room for the next file, not a part of it.
  const char* room = text.bytes.data();
  folder.write("g.txt", "short");
  ASSERT_FALSE(quillet::readText(held, "g.txt", text));
  EXPECT_EQ(text.bytes, "short");
  EXPECT_EQ(text.bytes.data(), room);
}

#ifdef __linux__
// A file whose size says less than it holds (as one that grew after it was
// opened, or one the system makes up as it is read) is read on to its end.
TEST(TextReading, AFileLargerThanItsSizeSaidIsReadToItsEnd) {
  const std::string name = "/proc/version";  // its size says 0
  std::ifstream stream(name, std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(stream), {}};
  ASSERT_GT(expected.size(), 1u);
  const TempFolder folder;
  quillet::ReadText text;

  ASSERT_FALSE(quillet::readText(toolkit::Folder(folder.path()), name, text));

  EXPECT_EQ(text.status.size, 0u);
  EXPECT_EQ(text.bytes, expected);
}
#endif

TEST(TextReading, FailuresAreReportedNotThrown) {
  const TempFolder folder;
  const toolkit::Folder held(folder.path());
  const UnwrittenFifo fifo(folder.path() / "pipe.txt");
  std::filesystem::create_directory(folder.path() / "sub.txt");
  quillet::ReadText text;
  text.bytes = "left over";
  using Kind = toolkit::ReadFailure::Kind;
  const auto failure = [&](const std::string& name) { return quillet::readText(held, name, text); };
  EXPECT_EQ(failure("gone.txt").kind, Kind::kCannotOpen);
  EXPECT_EQ(failure("gone.txt").errorNumber, ENOENT);
  EXPECT_EQ(failure("sub.txt").errorNumber, EISDIR);
  EXPECT_TRUE(fifo.returnsUnaided(
      [&] { EXPECT_EQ(failure("pipe.txt").errorNumber, toolkit::platform::kNotARegularFile); }));
  EXPECT_EQ(text.bytes, "");
}
