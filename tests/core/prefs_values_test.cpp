#include "core/prefs_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "platform/prefs_sqlite.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

class PrefsValuesTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    SqlitePrefs& reopen() {
        store.reset();
        store = std::make_unique<SqlitePrefs>(folder.file("prefs.sqlite"));
        return *store;
    }
    testing::TempFolder folder;
    std::unique_ptr<SqlitePrefs> store;
};

TEST_F(PrefsValuesTest, MissingBigNumberGivesTheDefaultWithoutWritingIt) {
    EXPECT_EQ(getBigNumber(*store, "GoldFernhollow", BigNumber(0)).toString(), "0");
    EXPECT_EQ(getBigNumber(*store, "GoldPerClickFernhollow", BigNumber(1)).toString(), "1");
    EXPECT_FALSE(store->hasKey("GoldFernhollow"));
    EXPECT_FALSE(store->hasKey("GoldPerClickFernhollow"));
}

TEST_F(PrefsValuesTest, BigNumberOfThousandsOfDigitsSurvivesARestart) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits = "9";
    for (int i = 0; i < 3999; ++i) digits += char('0' + digit(rng));
    setBigNumber(*store, "GoldFernhollow", BigNumber(digits));
    setBigNumber(*store, "Debt", BigNumber(-12345));
    auto& again = reopen();
    EXPECT_EQ(again.getString("GoldFernhollow"), digits);  // plain decimal text
    EXPECT_EQ(getBigNumber(again, "GoldFernhollow", BigNumber(0)).toString(), digits);
    EXPECT_EQ(again.getString("Debt"), "-12345");
    EXPECT_EQ(getBigNumber(again, "Debt", BigNumber(0)).toString(), "-12345");
}

TEST_F(PrefsValuesTest, DamagedBigNumberTextGivesTheDefaultWithOneLogLine) {
    const char* damaged[] = {"", "12x", "1.5", " 7", "0x1F"};
    for (const char* text : damaged) {
        store->setString("GoldFernhollow", text);
        ::testing::internal::CaptureStderr();
        const BigNumber got = getBigNumber(*store, "GoldFernhollow", BigNumber(77));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(got.toString(), "77") << "'" << text << "'";
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("GoldFernhollow"), std::string::npos) << log;
    }
    // A stored value of another kind is damaged too.
    store->setInt("GoldFernhollow", 5);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(getBigNumber(*store, "GoldFernhollow", BigNumber(77)).toString(), "77");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST(Timestamp, FormatsLocalSecondsAsDateAndTime) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01 00:00:00"},
        {1700000000, "2023-11-14 22:13:20"},
        {1709208000, "2024-02-29 12:00:00"},
        {1798761599, "2026-12-31 23:59:59"},
        {1798761599.999, "2026-12-31 23:59:59"},  // fractions are dropped
        {951782400, "2000-02-29 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {253402300799, "9999-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatTimestamp(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(parseTimestamp(c.text), std::floor(c.seconds)) << c.text;
    }
}

TEST(Timestamp, RoundTripsToTheSecond) {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> any(0, 4102444800.0);  // up to 2100
    for (int i = 0; i < 2000; ++i) {
        const double t = any(rng);
        const auto back = parseTimestamp(formatTimestamp(t));
        ASSERT_TRUE(back) << formatTimestamp(t);
        ASSERT_EQ(*back, std::floor(t)) << formatTimestamp(t);
    }
}

TEST(Timestamp, ParseTakesOnlyTheExactFormWithRealDates) {
    const char* rejected[] = {
        "",
        "2024-02-30 00:00:00",   // no such day
        "2023-02-29 00:00:00",   // not a leap year
        "1900-02-29 00:00:00",   // century, not a leap year
        "2024-04-31 00:00:00",
        "2024-13-01 00:00:00",
        "2024-00-10 00:00:00",
        "2024-01-00 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 23:60:00",
        "2024-01-01 23:59:60",
        "0000-01-01 00:00:00",
        "2024-1-01 00:00:00",
        "2024-01-01 00:00:00 ",
        " 2024-01-01 00:00:00",
        "2024/01/01 00:00:00",
        "2024-01-01T00:00:00",
        "2024-01-01 00:00",
        "+024-01-01 00:00:00",
        "2024-01-01 0a:00:00",
        "12/23/2026 9:15:00 PM",
    };
    for (const char* text : rejected) EXPECT_EQ(parseTimestamp(text), std::nullopt) << "'" << text << "'";
    EXPECT_TRUE(parseTimestamp("2000-02-29 23:59:59"));
    EXPECT_TRUE(parseTimestamp("0001-01-01 00:00:00"));
}

TEST_F(PrefsValuesTest, StoredTimestampGivesTheElapsedTimeAfterARestart) {
    ManualWallClock clock(1798761000.4);
    setTimestamp(*store, "KEY_TIME_Fernhollow", clock.now());
    EXPECT_EQ(store->getString("KEY_TIME_Fernhollow"), "2026-12-31 23:50:00");
    auto& again = reopen();
    clock.advance(3725);
    const auto elapsed = secondsSince(again, "KEY_TIME_Fernhollow", clock.now());
    ASSERT_TRUE(elapsed);
    EXPECT_NEAR(*elapsed, 3725, 1.0);
    EXPECT_EQ(std::floor(*elapsed), 3725);
    EXPECT_EQ(getTimestamp(again, "KEY_TIME_Fernhollow"), 1798761000.0);
}

TEST_F(PrefsValuesTest, StoredTimestampAgainstTheSystemClock) {
    SystemWallClock clock;
    const double start = clock.now();
    setTimestamp(*store, "Start", start);
    auto& again = reopen();
    const auto elapsed = secondsSince(again, "Start", clock.now());
    ASSERT_TRUE(elapsed);
    EXPECT_GE(*elapsed, 0);
    EXPECT_LT(*elapsed, 2.0);
}

TEST_F(PrefsValuesTest, MissingOrDamagedTimestampIsNone) {
    EXPECT_EQ(getTimestamp(*store, "Never"), std::nullopt);
    EXPECT_EQ(secondsSince(*store, "Never", 100), std::nullopt);
    store->setString("Broken", "yesterday");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(getTimestamp(*store, "Broken"), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("Broken"), std::string::npos);

    store->setFloat("Broken", 1.5f);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(getTimestamp(*store, "Broken"), std::nullopt);
    const std::string kindLog = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(kindLog.begin(), kindLog.end(), '\n'), 1) << kindLog;
}

}  // namespace
}  // namespace fh
