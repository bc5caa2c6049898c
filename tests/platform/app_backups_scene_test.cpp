// Backups as the game makes them: one at each start, one after each hour of play.
#include <gtest/gtest.h>

#include "platform/store_backup.h"
#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

class AppBackups : public SceneFixture {};

TEST_F(AppBackups, OneAtEachStartAndOneAnHourOfPlay) {
    startGame();
    frames(1);
    ASSERT_EQ(listBackups(dir.str()).size(), 1u);
    run("wait 3590");
    EXPECT_EQ(listBackups(dir.str()).size(), 1u);
    run("wait 20");
    const auto backups = listBackups(dir.str());
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_GE(backups[0].madeAt - backups[1].madeAt, 3599);
    EXPECT_EQ(checkBackupFile(backups[0].path), "");
    run("away 5");
    EXPECT_EQ(listBackups(dir.str()).size(), 3u);
}

}  // namespace
}  // namespace fh::testing
