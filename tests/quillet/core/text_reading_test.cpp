#include "quillet/core/text_reading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "testing/core/temp_folder.h"
#include "testing/core/unwritten_fifo.h"
#include "toolkit/core/system/files.h"

namespace {

// Bytes of every kind, breaks included, in a pattern that a misplaced piece
// would break.
std::string bytesOf(std::size_t size) {
  std::string bytes(size, ' ');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = "ab\r\n\0xyz"[i % 7 + i / 7 % 2];
  return bytes;
}

// Looks for a needle in each piece, and tells which bytes it was shown.
class NeedleLook final : public quillet::PieceLook {
 public:
  NeedleLook(std::string needle, bool keep) : needle_(std::move(needle)), keep_(keep) {}

  std::size_t overlap() const override { return needle_.size() - 1; }
  bool mayHold(std::string_view bytes) const override {
    shown.emplace_back(bytes);
    return bytes.find(needle_) != std::string_view::npos;
  }
  bool keepWhole(std::uint64_t /*size*/) override { return keep_; }
  std::string* roomForWhole() override { return handedRoom ? &*handedRoom : nullptr; }

  mutable std::vector<std::string> shown;
  // The room the file kept whole goes to; afterwards the pieces' room.
  std::optional<std::string> handedRoom;

 private:
  const std::string needle_;
  const bool keep_;
};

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

  // Looked at in pieces, it is looked at to its end, and kept whole.
  for (const bool holds : {true, false}) {
    NeedleLook look(holds ? expected.substr(expected.size() - 3) : "\x01\x02", true);
    quillet::Looked looked = quillet::Looked::kNothing;
    ASSERT_FALSE(
        quillet::readIfItMayHold(toolkit::Folder(folder.path()), name, look, text, looked, 8));
    EXPECT_EQ(looked, holds ? quillet::Looked::kKept : quillet::Looked::kNothing);
    if (holds) {
      EXPECT_EQ(text.bytes, expected);
    }
  }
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
  using SystemKind = toolkit::SystemError::Kind;
  EXPECT_EQ(failure("gone.txt").systemError.kind(), SystemKind::kNotFound);
  EXPECT_EQ(failure("sub.txt").systemError.kind(), SystemKind::kIsAFolder);
  EXPECT_TRUE(fifo.returnsUnaided(
      [&] { EXPECT_EQ(failure("pipe.txt").systemError, toolkit::platform::notARegularFile()); }));
  EXPECT_EQ(text.bytes, "");
}

// A file is looked at a piece at a time, each piece with the overlap before
// it, until one may hold the needle; that file is then read whole from its
// start, whichever piece it was.
TEST(TextReading, PiecesAreLookedAtUntilOneMayHoldTheNeedle) {
  using Looked = quillet::Looked;
  constexpr std::size_t kPiece = 8;
  const std::string x(kPiece, 'x');
  const std::string longNeedle = "0123456789abcdefghij";  // longer than two pieces
  using namespace std::string_literals;
  const struct {
    const char* situation;
    std::string file;
    std::string needle;
    bool keep;
    Looked looked;
  } cases[] = {
      {"across the first boundary", "xxxxxxxNEEDLExx", "NEEDLE", true, Looked::kKept},
      {"in the third piece", x + x + "xxNEEDLE" + x, "NEEDLE", true, Looked::kKept},
      {"longer than a piece", "xxx" + longNeedle + x, longNeedle, true, Looked::kKept},
      {"at the end of a file of one piece", "xxxxxxAB", "AB", true, Looked::kKept},
      {"nowhere", x + x + x + "A", "AB", true, Looked::kNothing},
      {"in an empty file", "", "AB", true, Looked::kNothing},
      {"beside bytes of zero", "\0\0x\0AB\0"s, "\0AB"s, true, Looked::kKept},
      {"not to be kept", x + "AB", "AB", false, Looked::kNotKept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    const TempFolder folder;
    folder.write("f.txt", c.file);
    NeedleLook look(c.needle, c.keep);
    quillet::ReadText text;
    Looked looked = Looked::kNothing;

    ASSERT_FALSE(quillet::readIfItMayHold(toolkit::Folder(folder.path()), "f.txt", look, text,
                                          looked, kPiece));

    EXPECT_EQ(looked, c.looked);
    if (looked == Looked::kKept) {
      EXPECT_EQ(text.bytes, c.file);
    }
    EXPECT_EQ(look.shown.empty(), c.file.empty());
    // Every byte was shown, each piece with what came before it.
    std::string shownOnce;
    for (const std::string& piece : look.shown) {
      EXPECT_LE(piece.size(), kPiece + c.needle.size() - 1);
      const std::size_t overlap = std::min(shownOnce.size(), c.needle.size() - 1);
      EXPECT_EQ(piece.substr(0, overlap), shownOnce.substr(shownOnce.size() - overlap));
      shownOnce += piece.substr(overlap);
    }
    EXPECT_EQ(shownOnce, c.file.substr(0, shownOnce.size()));
  }
}

// A file kept whole goes into the room the look hands over, and the room of
// the pieces goes back to the look.
TEST(TextReading, AKeptFileGoesIntoTheRoomHandedOver) {
  const TempFolder folder;
  const std::string file = std::string(20, 'x') + "AB" + std::string(20, 'y');
  folder.write("f.txt", file);
  NeedleLook look("AB", true);
  look.handedRoom = std::string(1000, '-');
  const char* const room = look.handedRoom->data();
  quillet::ReadText text;
  text.bytes = std::string(100, '-');
  const char* const pieces = text.bytes.data();
  quillet::Looked looked = quillet::Looked::kNothing;

  ASSERT_FALSE(
      quillet::readIfItMayHold(toolkit::Folder(folder.path()), "f.txt", look, text, looked, 8));

  EXPECT_EQ(looked, quillet::Looked::kKept);
  EXPECT_EQ(text.bytes, file);
  EXPECT_EQ(text.bytes.data(), room);
  EXPECT_EQ(look.handedRoom->data(), pieces);
}
