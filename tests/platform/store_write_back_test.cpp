// The page's store counts each commit it hands on to be written back, and is otherwise
// the store it wraps: a save code is read from it and written into it whole.
#include "platform/store_write_back.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/prefs_sqlite.h"
#include "support/binary_run.h"

namespace fh {
namespace {

TEST(WrittenBackPrefs, CountsEachCommitAndPassesTheWholeStoreOn) {
    fh::testing::TempDir dir;
    const std::string file = dir.str() + "/prefs.sqlite";
    WrittenBackPrefs store(std::make_unique<SqlitePrefs>(file));
    store.setInt("Gold", 1);
    EXPECT_EQ(store.committed(), 1);
    store.batch([&] {
        store.setInt("Dia", 2);
        store.setString("Name", "fern");
    });
    EXPECT_EQ(store.committed(), 2) << "a batch is one commit";

    EXPECT_EQ(store.filePath(), file);
    std::vector<std::string> keys = store.keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Dia", "Gold", "Name"}));

    StoredValue pearls;
    pearls.kind = StoredValue::Kind::Int;
    pearls.i = 7;
    ASSERT_TRUE(store.replaceAll({{"Pearl", pearls}}));
    EXPECT_EQ(store.committed(), 3) << "a whole store read in is written back too";
    EXPECT_EQ(store.keys(), std::vector<std::string>{"Pearl"});
    EXPECT_EQ(store.getInt("Pearl"), 7);
}

}  // namespace
}  // namespace fh
