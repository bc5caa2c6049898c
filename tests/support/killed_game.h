#pragma once
// A game's data folder as a killed game left it: what the store file holds, and whether
// every set the store acknowledged before the kill is still there.
#include <gtest/gtest.h>

#include <string>

#include "support/binary_run.h"
#include "support/store_file.h"
#include "tools/crash/crash_harness.h"

namespace fh::testing {

class KilledGameTest : public ::testing::Test {
protected:
    std::string data() const { return dir.str() + "/data"; }
    std::string file() const { return data() + "/prefs.sqlite"; }
    std::string stored(const std::string& key) const { return storedInFile(file(), key); }
    // Nothing the store had acknowledged before the kill is missing from the file.
    void nothingLost(const std::string& log) {
        EXPECT_TRUE(crash::integrityProblems(file()).empty());
        int checked = 0;
        const crash::Problems lost = crash::lostSets(file(), log, &checked);
        EXPECT_TRUE(lost.empty()) << lost.front();
        EXPECT_GT(checked, 0) << "the store log saw the sets";
    }

    TempDir dir;
};

}  // namespace fh::testing
