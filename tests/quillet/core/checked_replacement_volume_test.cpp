// Saves on a volume that refuses renameat2's flags, as some network file
// systems do: the old copy moves aside instead of being swapped out.
#include <gtest/gtest.h>

#include <filesystem>

#include "quillet/core/checked_replacement.h"
#include "testing/core/temp_folder.h"
#include "testing/core/volume_without_rename_flags.h"
#include "tests/quillet/core/replacement_cases.h"

namespace {

class VolumeWithoutSwaps : public testing::Test {
 protected:
  void SetUp() override {
    if (!volume_.mounted())
      GTEST_SKIP() << "no volume without the rename flags: " << volume_.whyNot();
    ASSERT_TRUE(volume_.refusesRenameFlags()) << "the test would prove nothing";
  }

  TempFolder temp_;
  VolumeWithoutRenameFlags volume_{temp_.path()};
};

}  // namespace

TEST_F(VolumeWithoutSwaps, ReplacesOnlyTheFileItChecked) {
  replacement_cases::replacesOnlyTheFileItChecked(volume_.path(), false);
}

TEST_F(VolumeWithoutSwaps, MovingTheOldCopyAsideKeepsWhatTookTheName) {
  replacement_cases::movingAsideKeepsWhatTookTheName(volume_.path(), false);
}
