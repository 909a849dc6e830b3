#include "toolkit/widgets/text_view/line_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/display_text.h"

namespace toolkit {
namespace {

struct Sample {
  const char* name;
  std::string bytes;
};

const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = {
      {"ASCII", "Ala ma kota, a kot ma Ale."},
      {"UTF-8", "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 ja\xc5\xba\xc5\x84"},
      {"Windows-1250", "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1"},
      {"UTF-8 beyond 16 bits", "x\xf0\x9f\x98\x80y\xf0\x9f\x98\x81"},
      {"byte order mark first",
       "\xef\xbb\xbf"
       "abc \xc4\x85\xc4\x99"},
      {"byte order mark inside",
       "ab\xef\xbb\xbf"
       "cd"},
      {"encoded surrogate", "a\xed\xa0\x80z"},
      {"overlong", "a\xc0\xafz"},
      {"beyond U+10FFFF", "a\xf4\x90\x80\x80z"},
      {"stray continuation",
       "\x80"
       "abc"},
      {"NUL", std::string("a\0b", 3)},
  };
  return all;
}

// The sample repeated to well over the length up to which lines are decoded
// whole, ending in the sample itself.
std::string enormous(const std::string& bytes) {
  std::string line;
  while (line.size() < (std::size_t{70} << 10)) line += bytes;
  return line;
}

// The boundaries from the line's start to its end, one after another. Each
// must lie past the one before: a boundary that stays put (or goes back)
// fails here instead of filling memory for ever.
std::vector<std::size_t> boundaries(const LineDecoding& decoding) {
  std::vector<std::size_t> all{0};
  while (all.back() < decoding.size()) {
    const std::size_t next = decoding.nextBoundary(all.back());
    if (next <= all.back()) {
      ADD_FAILURE() << "the boundary after " << all.back() << " is " << next;
      break;
    }
    all.push_back(next);
  }
  return all;
}

// A line decoded in stretches (of `step` characters) shows as the whole line
// does through displayText(), and the stretches map their characters back to
// the bytes they came from.
void expectStretchesShowAsTheWholeLine(const std::string& line, std::size_t step,
                                       const char* name) {
  SCOPED_TRACE(testing::Message() << name << ", " << line.size() << " bytes, step " << step);
  MemoWork work;
  const LineDecoding decoding(line, work);
  const QString whole = displayText(line);
  const std::vector<std::size_t> all = boundaries(decoding);
  EXPECT_EQ(decoding.decode(0, line.size()).text, whole);

  QString joined;
  for (std::size_t i = 0; i + 1 < all.size(); i += step) {
    const std::size_t end = all[std::min(i + step, all.size() - 1)];
    const DecodedStretch stretch = decoding.decode(all[i], end);
    joined += stretch.text;
    ASSERT_EQ(stretch.byteOffset(stretch.charIndex(end)), end);
    ASSERT_EQ(stretch.charIndex(end), stretch.text.size());
    ASSERT_EQ(stretch.byteOffset(0), all[i]);
  }
  EXPECT_EQ(joined, whole);
  for (const std::size_t b : all) {
    ASSERT_EQ(decoding.floorBoundary(b), b);
    ASSERT_EQ(decoding.ceilBoundary(b), b);
    if (b > 0) {
      ASSERT_EQ(decoding.nextBoundary(decoding.previousBoundary(b)), b);
    }
  }
}

TEST(LineDecoding, StretchesOfALineShowAsDisplayTextShowsTheWholeLine) {
  for (const Sample& sample : samples()) {
    expectStretchesShowAsTheWholeLine(sample.bytes, 1, sample.name);
    expectStretchesShowAsTheWholeLine(sample.bytes, 3, sample.name);
  }
}

// Enormous lines are decoded a stretch at a time, never whole: the stretches
// must still follow the whole line's code page and byte order mark.
TEST(LineDecoding, StretchesOfAnEnormousLineShowAsTheWholeLineWouldShow) {
  for (const Sample& sample : samples()) {
    const std::string line = enormous(sample.bytes);
    expectStretchesShowAsTheWholeLine(line, 4097, sample.name);
    expectStretchesShowAsTheWholeLine(line, 7, sample.name);
  }
  // One byte that is not UTF-8 at the far end makes the whole line the
  // 8-bit code page, also at its start.
  const std::string utf8 = samples()[1].bytes;
  const std::string line = enormous(utf8) + "\xb9";
  MemoWork work;
  const LineDecoding decoding(line, work);
  EXPECT_EQ(decoding.decode(0, utf8.size()).text, displayText(line).left(int(utf8.size())));
  EXPECT_LT(work.decodedBytes, line.size());
}

// A line that ends inside a UTF-8 sequence is not UTF-8: all of its bytes
// show in the 8-bit code page, the last ones too.
TEST(LineDecoding, ALineCutInsideAUtf8SequenceShowsEveryByte) {
  for (const std::string& line : {std::string("a\xe2\x82"), enormous("a") + "\xe2\x82"}) {
    MemoWork work;
    const LineDecoding decoding(line, work);
    const QString shown = decoding.decode(0, line.size()).text;
    EXPECT_EQ(shown.size(), qsizetype(line.size()));
    EXPECT_EQ(shown.right(2), QString::fromUtf8("\xc3\xa2\xe2\x80\x9a"));  // "â‚"
    EXPECT_EQ(decoding.decode(line.size() - 1, line.size()).text,
              QString::fromUtf8("\xe2\x80\x9a"));
  }
}

TEST(LineDecoding, MidCharacterOffsetsSnapToTheCharactersAroundThem) {
  MemoWork work;
  // The byte order mark is three bytes, "ż" two, the emoji four.
  const LineDecoding decoding(
      "\xef\xbb\xbf"
      "a\xc5\xbc\xf0\x9f\x98\x80",
      work);
  EXPECT_EQ(decoding.floorBoundary(1), 0);
  EXPECT_EQ(decoding.ceilBoundary(1), 3);
  EXPECT_EQ(decoding.floorBoundary(5), 4);
  EXPECT_EQ(decoding.ceilBoundary(5), 6);
  EXPECT_EQ(decoding.floorBoundary(8), 6);
  EXPECT_EQ(decoding.ceilBoundary(8), 10);
  const LineDecoding single("a\xbf\xb9", work);
  EXPECT_EQ(single.ceilBoundary(2), 2);
  EXPECT_EQ(single.decode(1, 2).text, QString::fromUtf8("\xc5\xbc"));
}

}  // namespace
}  // namespace toolkit
