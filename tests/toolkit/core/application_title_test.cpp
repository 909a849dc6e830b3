/*
 * Checks the title made from a program's path: the folder goes, the name ends at its first dot,
 * and letters after the first become lower case.
 */
#include "toolkit/core/application_title.h"

#include <gtest/gtest.h>

TEST(ApplicationTitle, FileNameWithoutFolderOrExtensionAndLowerCasedAfterFirstLetter) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/Vesmor", "Vesmor"},     {"./QUILLET", "Quillet"},  {"Quillet", "Quillet"},
      {"/opt/x.y/VESMOR.EXE", "Vesmor"}, {"/tmp/my.prog.v2", "my"}, {"/bin/vesmor", "vesmor"},
  };
  for (const auto& c : cases) EXPECT_EQ(toolkit::applicationTitle(c.path), c.title) << c.path;
}
