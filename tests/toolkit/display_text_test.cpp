#include "display_text.h"

#include <gtest/gtest.h>

TEST(DisplayText, Utf8WhereValidOtherwiseWindows1250) {
  EXPECT_EQ(toolkit::displayText("plain.txt"), QString("plain.txt"));
  EXPECT_EQ(toolkit::displayText("\xc5\xbc\xc3\xb3\xc5\x82w"), QString::fromUtf8("żółw"));
  // Windows-1250: 0xBF is z with dot above, 0xB3 is l with stroke.
  EXPECT_EQ(toolkit::displayText("\xbf\xf3\xb3w"), QString::fromUtf8("żółw"));
}
