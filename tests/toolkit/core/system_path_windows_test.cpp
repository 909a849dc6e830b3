// Windows only: the form of the paths the platform layer hands to the system.
#include "toolkit/core/system/system_path_windows.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using toolkit::platform::systemPath;

TEST(SystemPath, LongPathsGetThePrefixShortOnesStayAsTheyAre) {
  const std::wstring part(60, L'k');
  const std::wstring deep = part + L"\\" + part + L"\\" + part + L"\\" + part + L"\\" + part;
  const struct {
    std::wstring given;
    std::wstring expected;
  } cases[] = {
      {L"C:\\short\\a.txt", L"C:\\short\\a.txt"},
      {L"C:/short/../a.txt", L"C:/short/../a.txt"},  // short: the system resolves it itself
      {L"a.txt", L"a.txt"},
      {L"C:\\" + deep, L"\\\\?\\C:\\" + deep},
      // Under the prefix nothing is resolved any more: it is done before.
      {L"C:/" + part + L"/x/../" + deep, L"\\\\?\\C:\\" + part + L"\\" + deep},
      {L"C:\\" + deep + L"\\.\\a.txt", L"\\\\?\\C:\\" + deep + L"\\a.txt"},
      {L"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + deep},
      {L"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + deep},
      {L"\\\\?\\C:\\short", L"\\\\?\\C:\\short"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(systemPath(each.given), each.expected) << each.given.size();
  }
}

TEST(SystemPath, ARelativePathThatGrowsLongIsMadeFullFirst) {
  wchar_t current[32768];
  const DWORD length = GetCurrentDirectoryW(32768, current);
  ASSERT_GT(length, 0u);
  std::wstring full(current, length);
  if (full.back() != L'\\') full += L'\\';
  const std::wstring name(300 - full.size() % 100, L'r');
  EXPECT_EQ(systemPath(name), L"\\\\?\\" + full + name);
}

}  // namespace
