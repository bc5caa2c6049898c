// The store log a crash test reads: what was tried, and what the store then held.
#include "platform/store_log.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/prefs_sqlite.h"
#include "support/binary_run.h"

namespace fh::testing {
namespace {

TEST(StoreLog, EachSetIsTriedThenDoneAndABatchIsDoneOnlyOnceItCommitted) {
    TempDir dir;
    const std::string log = dir.str() + "/store.log";
    {
        LoggedPrefs store(std::make_unique<SqlitePrefs>(dir.str() + "/prefs.sqlite"), log);
        store.setInt("Dia", 7);
        store.setString("Note", "a\tb\\c\nd");
        store.setFloat("Zoom", 2.5f);
        store.batch([&] {
            store.setInt("Gold", 1);
            store.setInt("Gold", 2);
            store.setString("Layout", "1.2.3.F");
        });
        // a batch that fails reaches neither the file nor the log's done lines
        EXPECT_THROW(store.batch([&] {
            store.setInt("Pearl", 9);
            throw std::runtime_error("a fault in the middle");
        }),
                     std::runtime_error);
        EXPECT_FALSE(store.hasKey("Pearl"));
    }
    EXPECT_EQ(fileText(log),
              "try\t1\tint\tDia\t7\ndone\t1\n"
              "try\t2\ttext\tNote\ta\\tb\\\\c\\nd\ndone\t2\n"
              "try\t3\tfloat\tZoom\t2.5\ndone\t3\n"
              "try\t4\tint\tGold\t1\ntry\t5\tint\tGold\t2\ntry\t6\ttext\tLayout\t1.2.3.F\ndone\t5\ndone\t6\n"
              "try\t7\tint\tPearl\t9\n");
}

// The real binary writes the log where the environment names it.
TEST(StoreLog, TheGameWritesItWhereItsVariableSays) {
    TempDir dir;
    const std::string log = dir.str() + "/store.log";
    BinaryRun r = spawnGame(dir, {FH_BINARY, "--headless", "--data-dir", dir.str() + "/data", "--time-server",
                                  kNoTimeServer, "--frames", "10"},
                            {"FERNHOLLOW_STORE_LOG=" + log});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string lines = fileText(log);
    EXPECT_NE(lines.find("\tKEY_COUNTFernhollowseedtimer\t5\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("done\t"), std::string::npos);
}

}  // namespace
}  // namespace fh::testing
