#include "toolkit/core/display_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;
using toolkit::CodePage;

namespace {

// "żółw" in both code pages. Windows-1250: 0xBF is z with dot above, 0xF3 o
// with acute, 0xB3 l with stroke.
const std::string kUtf8Turtle = "\xc5\xbc\xc3\xb3\xc5\x82w";
const std::string kWindows1250Turtle = "\xbf\xf3\xb3w";
const QString kTurtle = QString::fromUtf8("żółw");

}  // namespace

TEST(DisplayText, EachLineIsUtf8WhereValidOtherwiseWindows1250) {
  const struct {
    std::string bytes;
    QString shown;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {kUtf8Turtle, kTurtle},
      {kWindows1250Turtle, kTurtle},
      // One stray Windows-1250 byte garbles only its own line, whatever the
      // kind of break.
      {kUtf8Turtle + "\n" + kWindows1250Turtle + "\r\n" + kUtf8Turtle + "\r" + kUtf8Turtle,
       kTurtle + "\n" + kTurtle + "\r\n" + kTurtle + "\r" + kTurtle},
      {"\n\n" + kWindows1250Turtle + "\n", "\n\n" + kTurtle + "\n"},
      // A UTF-8 sequence cut short is not UTF-8: the whole line is read byte
      // by byte.
      {"\xc5\xbc\xc5", QString::fromUtf8("Ĺ\u013dĹ")},
      // Bytes Windows-1250 leaves undefined still show as one character each.
      {"a\x81"s + "b", QString::fromUtf8("a\u0081b")},
      // A byte-order mark stays, in the first line and in any other.
      {"\xef\xbb\xbfx\n\xef\xbb\xbfy", QChar(0xfeff) + QString("x\n") + QChar(0xfeff) + "y"},
      {"a\0b"s, QString::fromUtf8("a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(toolkit::displayText(c.bytes), c.shown);
  }
}

TEST(DisplayText, EachPathComponentIsDecodedOnItsOwn) {
  // A folder named in Windows-1250 under a UTF-8 one, holding a UTF-8 name.
  EXPECT_EQ(toolkit::displayPath("/home/" + kUtf8Turtle + "/" + kWindows1250Turtle + "/" +
                                 kUtf8Turtle + ".txt"),
            "/home/" + kTurtle + "/" + kTurtle + "/" + kTurtle + ".txt");
  EXPECT_EQ(toolkit::displayPath(""), "");
  EXPECT_EQ(toolkit::displayPath("notes.txt"), "notes.txt");
  EXPECT_EQ(toolkit::displayPath("/"), "/");
}

TEST(DisplayText, CodePageOfALine) {
  EXPECT_EQ(toolkit::codePageOf(""), CodePage::kUtf8);
  EXPECT_EQ(toolkit::codePageOf("kot"), CodePage::kUtf8);
  EXPECT_EQ(toolkit::codePageOf(kUtf8Turtle), CodePage::kUtf8);
  EXPECT_EQ(toolkit::codePageOf(kWindows1250Turtle), CodePage::kWindows1250);
  EXPECT_EQ(toolkit::codePageOf(kUtf8Turtle + "\xb9"), CodePage::kWindows1250);
  // Overlong forms and UTF-16 surrogates are not UTF-8.
  EXPECT_EQ(toolkit::codePageOf("\xc0\xaf"), CodePage::kWindows1250);
  EXPECT_EQ(toolkit::codePageOf("\xed\xa0\x80"), CodePage::kWindows1250);
  // The rule and the picture agree: a line read as UTF-8 shows as UTF-8.
  for (const std::string& line : {kUtf8Turtle, kWindows1250Turtle, "\xc0\xaf"s}) {
    const QString asUtf8 = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    EXPECT_EQ(toolkit::decodedLine(line) == asUtf8, toolkit::codePageOf(line) == CodePage::kUtf8);
  }
}

TEST(DisplayText, TypedTextInEachCodePage) {
  const struct {
    std::string typed;
    std::optional<std::string> windows1250;
  } cases[] = {
      {"KOT", "KOT"},
      {"\xc4\x85", "\xb9"},                          // ą
      {"\xc5\xbb\xc3\x93\xc5\x81", "\xaf\xd3\xa3"},  // ŻÓŁ
      {"\xe2\x82\xac", "\x80"},                      // the euro sign
      {"\xe6\xbc\xa2", std::nullopt},                // a character Windows-1250 lacks
      {"a\xe6\xbc\xa2"
       "b",
       std::nullopt},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    EXPECT_EQ(toolkit::encodedIn(CodePage::kWindows1250, c.typed), c.windows1250);
    EXPECT_EQ(toolkit::encodedIn(CodePage::kUtf8, c.typed), c.typed);
  }
}
