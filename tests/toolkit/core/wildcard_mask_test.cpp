/*
 * Checks the two steps of filtering names by a mask: splitting it into patterns and matching a
 * name against one pattern.
 */
#include "toolkit/core/wildcard_mask.h"

#include <gtest/gtest.h>

// Empty parts between, before or after semicolons give no pattern: ";a?;;" leaves just "a?", and
// an empty mask leaves none.
TEST(WildcardMask, SplitsPatternsAtSemicolons) {
  EXPECT_EQ(toolkit::maskPatterns("*.txt"), std::vector<std::string>{"*.txt"});
  EXPECT_EQ(toolkit::maskPatterns("*.txt;*.log"), (std::vector<std::string>{"*.txt", "*.log"}));
  EXPECT_EQ(toolkit::maskPatterns(";a?;;"), std::vector<std::string>{"a?"});
  EXPECT_TRUE(toolkit::maskPatterns("").empty());
}

// A pattern must cover the whole name, so "*.txt" refuses "notes.txt.bak". A final ".*" also
// accepts a name without a dot, as "Makefile" and "readme" show. Bytes that are not valid UTF-8
// still match a star.
TEST(WildcardMask, MatchesWithoutRegardToCase) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"notes.txt", "*.txt", true},
      {"NOTES.TXT", "*.txt", true},
      {"notes.txt.bak", "*.txt", false},
      {"notes.tx", "*.txt", false},
      {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},
      {"Makefile", "*.*", true},
      {"a.b.c", "*.*", true},
      {"readme", "readme.*", true},
      {"readme.md", "readme.*", true},
      {"x.txt", "*", true},
      {"aXbXc", "a*b*c", true},
      {"aXbXd", "a*b*c", false},
      {"", "*", true},
      {"\xff\xfe.txt", "*.TXT", true},
      {"zaz.txt", "*a*.txt", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::matchesPattern(c.name, c.pattern), c.matches)
        << c.name << " ~ " << c.pattern;
  }
}
