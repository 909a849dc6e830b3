/*
 * Checks the texts shown for errors: the period added to a message, the fixed text or number given
 * for an error code, and the trimmed end of the system's own descriptions.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "toolkit/core/error.h"
#include "toolkit/core/error_report.h"

// The last character is compared with '.', code 46: '/' is 47 and gets a period, '-' is 45 and
// does not. An empty message stays empty.
TEST(ErrorReportText, AppendsPeriodOnlyAfterCharactersAbovePeriod) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Text exceeds memo capacity", "Text exceeds memo capacity."},
      {"Done.", "Done."},
      {"Ends in a dash -", "Ends in a dash -"},  // '-' lies below '.'
      {"Ends in a space ", "Ends in a space "},
      {"Quoted \"x\"", "Quoted \"x\""},  // '"' lies below '.'
      {"Slash/", "Slash/."},             // '/' lies above '.'
      {"Digit 7", "Digit 7."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(toolkit::errorReportText(c.message), c.shown) << c.message;
}

TEST(IoErrorText, CommonCodesHaveFixedTextsOthersTheirNumber) {
  EXPECT_EQ(toolkit::ioErrorText(ENOENT), "File not found");
  EXPECT_EQ(toolkit::ioErrorText(EACCES), "File access denied");
  EXPECT_EQ(toolkit::ioErrorText(EIO), "I/O error " + std::to_string(EIO));
  // A system's own code that no errno names shows as that code.
  EXPECT_EQ(toolkit::ioErrorText(toolkit::kSystemErrorBase + 21), "I/O error 21");
  EXPECT_EQ(toolkit::systemErrorDescription(toolkit::kSystemErrorBase + 21), "I/O error 21");
}

TEST(SystemErrorDescription, CutsTrailingBlanksAndPeriods) {
  const auto text = toolkit::systemErrorDescription(ENOENT);
  // Calling back() on an empty string is undefined, so this has to come first.
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '.');
  EXPECT_NE(text.back(), ' ');
}
