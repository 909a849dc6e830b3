/*
 * Checks the texts that errors are shown with: the period added to a report, the short text of an
 * I/O error and the system's longer description. Errors are made either from a kind or from a
 * system code, and both ways lead to the same texts. Expected codes differ by system, so they are
 * chosen through kWindows, and the descriptions have separate tests for Windows and for the other
 * systems.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

#include "toolkit/core/error.h"
#include "toolkit/core/error_report.h"
#include "toolkit/core/system/which_system.h"

#ifdef _WIN32
#include <windows.h>

#include "toolkit/core/system/windows_names.h"
#endif

using toolkit::SystemError;
using Kind = SystemError::Kind;

// Only the last character decides. '7' (0x37) is above '.' (0x2E), so "Digit 7" gets a period; '-'
// (0x2D) is below and gets none, and a final '.' is not doubled. An empty message has no last
// character and stays empty.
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

// The few common kinds have the programs' fixed short texts; any other error
// reads as its system's own code (on Windows the Win32 code).
TEST(IoErrorText, CommonKindsHaveFixedTextsOthersTheSystemsCode) {
  const struct {
    Kind kind;
    const char* text;
  } cases[] = {{Kind::kNotFound, "File not found"},
               {Kind::kNameTooLong, "Invalid filename"},
               {Kind::kNotAFolder, "Invalid filename"},
               {Kind::kTooManyOpenFiles, "Too many open files"},
               {Kind::kAccessDenied, "File access denied"},
               {Kind::kNotPermitted, "File access denied"},
               {Kind::kDiskFull, "Disk full"}};
  for (const auto& c : cases) EXPECT_EQ(toolkit::ioErrorText(SystemError::of(c.kind)), c.text);
  // A drive without a medium on Windows (ERROR_NOT_READY), a failed read
  // elsewhere.
  const SystemError other = SystemError::ofCode(toolkit::platform::kWindows ? 21 : EIO);
  // EIO is 5 on Linux, so the number in the text is the code itself, in decimal.
  EXPECT_EQ(toolkit::ioErrorText(other),
            toolkit::platform::kWindows ? "I/O error 21" : "I/O error 5");
  // A file in use has a kind but no fixed text, so its code shows: 32 is ERROR_SHARING_VIOLATION,
  // 16 is EBUSY.
  EXPECT_EQ(toolkit::ioErrorText(SystemError::of(Kind::kInUse)),
            toolkit::platform::kWindows ? "I/O error 32" : "I/O error 16");
}

#ifdef _WIN32

namespace {

std::string formattedMessage(DWORD code) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text and stores its address through
  // the argument that is otherwise the buffer, hence the cast of &text. Ignoring inserts leaves
  // placeholders such as %1 as they are.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text),
      0, nullptr);
  std::string utf8 = toolkit::platform::utf8Of(text, length);
  // The system's buffer is ours to free, and only after its text has been converted.
  LocalFree(text);
  return utf8;
}

}  // namespace

// The system's own message, in the user's language, without the period and
// line break it ends in.
TEST(SystemErrorDescription, IsTheSystemsMessageCutAtItsEnd) {
  for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED}) {
    const std::string formatted = formattedMessage(code);
    const std::string description =
        toolkit::systemErrorDescription(SystemError::ofCode(static_cast<int>(code)));
    // An empty description would pass starts_with(), and back() below needs at least one
    // character.
    ASSERT_FALSE(description.empty()) << code;
    EXPECT_TRUE(formatted.starts_with(description)) << formatted << " / " << description;
    // Together with the next check: something was cut off, and it was nothing but blanks, periods
    // and line breaks.
    EXPECT_GT(formatted.size(), description.size()) << formatted;
    EXPECT_EQ(formatted.substr(description.size()).find_first_not_of(" .\r\n"), std::string::npos)
        << formatted;
    // The cut is complete: none of those characters is left at the end.
    EXPECT_EQ(std::string_view(" .\r\n").find(description.back()), std::string_view::npos)
        << description;
  }
}

// Application codes (bit 29) are nobody's system message.
TEST(SystemErrorDescription, WithoutASystemsMessageIsTheShortText) {
  // 0x20000001 is 536870912 + 1, which gives the decimal number in the expected text.
  const SystemError unknown = SystemError::ofCode(0x20000001);
  EXPECT_EQ(toolkit::systemErrorDescription(unknown), "I/O error 536870913");
}

#else

TEST(SystemErrorDescription, IsStrerrorsText) {
  EXPECT_EQ(toolkit::systemErrorDescription(SystemError::of(Kind::kNotFound)),
            "No such file or directory");
  // The description has words even where the short text for the same kind is just "I/O error 16".
  EXPECT_EQ(toolkit::systemErrorDescription(SystemError::of(Kind::kInUse)),
            "Device or resource busy");
}

#endif
