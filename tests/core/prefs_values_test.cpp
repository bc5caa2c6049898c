/*
 * Checks how typed values sit on a key-value store: big numbers and timestamps are kept as text,
 * integers and floats are held to a range for their key, and a missing or damaged value reads as
 * the caller's default or as none. The fixture puts a real SQLite file in a temporary folder and
 * can close and reopen it, so a read after a restart comes from the file and not from the object
 * that wrote it. Timestamp text and saturating addition are plain functions and are tested without
 * a store.
 */
#include "core/prefs_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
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
    // The old store is closed before the same file is opened again; make_unique alone would build
    // the new one while the old one still held the file. References from an earlier call dangle
    // afterwards, so tests go on with the returned one.
    SqlitePrefs& reopen() {
        store.reset();
        store = std::make_unique<SqlitePrefs>(folder.file("prefs.sqlite"));
        return *store;
    }
    // Declared before the store and therefore destroyed after it, so the database is closed before
    // its folder goes.
    testing::TempFolder folder;
    std::unique_ptr<SqlitePrefs> store;
};

TEST_F(PrefsValuesTest, MissingBigNumberGivesTheDefaultWithoutWritingIt) {
    EXPECT_EQ(getBigNumber(*store, "GoldFernhollow", BigNumber(0)).toString(), "0");
    EXPECT_EQ(getBigNumber(*store, "GoldPerClickFernhollow", BigNumber(1)).toString(), "1");
    // Reading must leave no trace, or hasKey could no longer tell a new game from a saved one.
    EXPECT_FALSE(store->hasKey("GoldFernhollow"));
    EXPECT_FALSE(store->hasKey("GoldPerClickFernhollow"));
}

TEST_F(PrefsValuesTest, BigNumberOfThousandsOfDigitsSurvivesARestart) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> digit(0, 9);
    // The leading 9 rules out a leading zero, which toString would not give back. With the 3999
    // random digits the number has 4000, and the fixed seed makes a failure repeatable.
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

// The default 77 differs from what a lenient parser might make of these texts, such as 12 from 12x
// or 7 from the one with a leading space, so a partial parse cannot pass.
TEST_F(PrefsValuesTest, DamagedBigNumberTextGivesTheDefaultWithOneLogLine) {
    const char* damaged[] = {"", "12x", "1.5", " 7", "0x1F"};
    for (const char* text : damaged) {
        store->setString("GoldFernhollow", text);
        ::testing::internal::CaptureStderr();
        const BigNumber got = getBigNumber(*store, "GoldFernhollow", BigNumber(77));
        // The capture has to end before the next round starts one, because gtest allows a single
        // stderr capture at a time.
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

// Days and time of day must be split by rounding down: -1 is the last second of the day before
// 1970, while cutting toward zero would give day 0 and a negative time.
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
        // The text holds whole seconds, so 1798761599.999 comes back as 1798761599.
        EXPECT_EQ(parseTimestamp(c.text), std::floor(c.seconds)) << c.text;
    }
}

TEST(Timestamp, RoundTripsToTheSecond) {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> any(0, 4102444800.0);  // up to 2100
    for (int i = 0; i < 2000; ++i) {
        const double t = any(rng);
        const auto back = parseTimestamp(formatTimestamp(t));
        // A fatal check, so that an empty result is not dereferenced on the next line.
        ASSERT_TRUE(back) << formatTimestamp(t);
        ASSERT_EQ(*back, std::floor(t)) << formatTimestamp(t);
    }
}

// The form has a fixed length, with digits and separators at fixed places, and the day is checked
// against its month and year. 1900 is divisible by 100 but not by 400 and has no 29 February,
// while 2000 has one. The year +024 is refused although a common integer reader would take it, and
// year 1 is accepted where year 0 is not.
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

// The text drops the 0.4 seconds, so the start reads back as 1798761000. The clock moves on to
// 1798764725.4, which makes the elapsed time 3725.4: within one second of 3725, and 3725 when
// rounded down.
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
    // Dropping the fraction moves the stored start back by less than a second, so the difference
    // stays at zero or above unless the clock is set back. The limit of 2.0 leaves at least one
    // second for the reopening.
    EXPECT_GE(*elapsed, 0);
    EXPECT_LT(*elapsed, 2.0);
}

TEST_F(PrefsValuesTest, MissingOrDamagedTimestampIsNone) {
    EXPECT_EQ(getTimestamp(*store, "Never"), std::nullopt);
    // Taking a missing start for time zero would give 100 seconds here and not none.
    EXPECT_EQ(secondsSince(*store, "Never", 100), std::nullopt);
    store->setString("Broken", "yesterday");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(getTimestamp(*store, "Broken"), std::nullopt);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("Broken"), std::string::npos);

    // A float under the same key replaces the text, and a value of the wrong kind must be logged
    // just like unreadable text.
    store->setFloat("Broken", 1.5f);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(getTimestamp(*store, "Broken"), std::nullopt);
    const std::string kindLog = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(kindLog.begin(), kindLog.end(), '\n'), 1) << kindLog;
}


// Each row writes a raw integer with setInt, which does not apply the range, and then reads it
// through the key's range. GrowMax takes 299 but not 300, and refuses 0, so both ends are covered.
TEST_F(PrefsValuesTest, StoredIntegersOutsideWhatTheGameWritesReadAsTheDefault) {
    struct Case {
        const char* key;
        int stored, def, read;
    };
    const Case cases[] = {
        {"PearlCount_Fernhollow", 2147483647, 0, 2147483647},  // a saturated balance is the game's
        {"PearlCount_Fernhollow", -1, 0, 0},
        {"DiaCount_Fernhollow", INT_MIN, 5, 5},
        {"GrowMax_Fernhollow", INT_MIN, 50, 50},
        {"GrowMax_Fernhollow", 0, 50, 50},
        {"GrowMax_Fernhollow", 299, 50, 299},
        {"GrowMax_Fernhollow", 300, 50, 50},
        {"Maxcount_Fernhollowseedtimer", 0, 5, 5},
        {"Maxcount_Fernhollowseedtimer", -5, 5, 5},
        {"Maxcount_Fernhollowseedtimer", 10, 5, 10},
        {"FlowerCurrent_Fernhollow", 2147483647, 0, 0},
        {"maxenergyFernhollow", 0, 200, 200},
        // configured names between a fixed beginning and end
        {"Flower_3Fernhollow_isPurchased", 1, 0, 1},
        {"Flower_3Fernhollow_isPurchased", 2, 0, 0},
        {"KEY_COUNTShopDiaAds", -1, 0, 0},
        {"Day 3TypeintQuillnook", 7, 0, 0},
        {"AutoUpgrade_level", 0, 1, 1},
        // every value of these has a meaning in the game
        {"DarkModeCheckQuillnook", 2, 0, 2},
        {"soundMuteCheckFernhollow", INT_MIN, 0, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.stored);
        store->setInt(c.key, c.stored);
        EXPECT_EQ(getStoredInt(*store, c.key, c.def), c.read);
        // Equality of read and stored marks an accepted value only because the default differs
        // from the stored value in each refused row. A new row has to keep that, or a refusal
        // would look like an acceptance.
        EXPECT_EQ(storedInt(*store, c.key), c.read == c.stored ? std::optional<int>(c.stored) : std::nullopt);
    }
}

// Zero is a real count and must stay distinct from none. Values of another kind are not converted,
// even where they spell a whole number, such as the text 3 or the float 3.0.
TEST_F(PrefsValuesTest, ADamagedCountIsNoneAsIfNeverStored) {
    EXPECT_EQ(storedInt(*store, "KEY_COUNTQuillnook"), std::nullopt);
    store->setInt("KEY_COUNTQuillnook", 0);
    EXPECT_EQ(storedInt(*store, "KEY_COUNTQuillnook"), 0);
    store->setString("KEY_COUNTQuillnook", "3");
    EXPECT_EQ(storedInt(*store, "KEY_COUNTQuillnook"), std::nullopt);
    store->setFloat("KEY_COUNTQuillnook", 3.0f);
    EXPECT_EQ(storedInt(*store, "KEY_COUNTQuillnook"), std::nullopt);
}

// NaN compares false with both ends of a range, so a test for too low or too high would let it
// through; finiteness needs its own check. The range leaves out zero, and 0.25 is the row that
// tells a stored value from the default of 0.5.
TEST_F(PrefsValuesTest, StoredFloatsMustBeFiniteAndWithinTheirRange) {
    struct Case {
        float stored, read;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.6f, 0.5f}, {0, 0.5f}, {-0.1f, 0.5f},
                          {inf, 0.5f},    {-inf, 0.5f}, {std::nanf(""), 0.5f}, {3.4e38f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store->setFloat("AutoSpeedFernhollow", c.stored);
        EXPECT_EQ(getStoredFloat(*store, "AutoSpeedFernhollow", 0.5f), c.read);
    }
    store->setFloat("ZoomValue_XFernhollow", std::nanf(""));
    EXPECT_EQ(getStoredFloat(*store, "ZoomValue_XFernhollow", 110), 110);
}

// These texts are valid numbers that do not fit their keys: gold may be zero but not negative, and
// gold per click may not even be zero. Length counts too: 10000 digits are refused, while the 4000
// of the restart test are accepted. The Debt key of that test reads back a negative number.
TEST_F(PrefsValuesTest, GoldBelowZeroOrOfRunawayLengthReadsAsTheDefault) {
    store->setString("GoldFernhollow", "-5");
    EXPECT_EQ(getBigNumber(*store, "GoldFernhollow", BigNumber(0)).toString(), "0");
    store->setString("GoldPerClickFernhollow", "0");
    EXPECT_EQ(getBigNumber(*store, "GoldPerClickFernhollow", BigNumber(1)).toString(), "1");
    store->setString("GoldFernhollow", std::string(10000, '9'));
    EXPECT_EQ(getBigNumber(*store, "GoldFernhollow", BigNumber(0)).toString(), "0");
    store->setString("AutoUpgrade_cost", "-100");
    EXPECT_EQ(getBigNumber(*store, "AutoUpgrade_cost", BigNumber(7)).toString(), "7");
}

TEST_F(PrefsValuesTest, FixedKeysMatchOnlyThemselvesAndNamedKeysTheirPattern) {
    EXPECT_EQ(storedRangeOf("FreeDiaCheck_Fernhollowseedtimer")->highest, 1);
    // This key also begins with KEY_COUNT, so the fixed entry has to win over the pattern;
    // otherwise it would get the range of the general counters.
    EXPECT_EQ(std::string(storedRangeOf("KEY_COUNTFernhollowseedtimer")->prefix), "KEY_COUNTFernhollowseedtimer");
    EXPECT_EQ(std::string(storedRangeOf("KEY_COUNTQuillnook")->prefix), "KEY_COUNT");
    EXPECT_EQ(storedRangeOf("KEY_COUNT"), nullptr) << "a counter always has a suffix";
    EXPECT_EQ(storedRangeOf("GoldFernhollowX"), nullptr);
    EXPECT_EQ(storedRangeOf("Harvest"), nullptr);
}

// Signed overflow is undefined, so the limit has to be found without first forming the sum in int.
// INT_MAX - 5 plus 5 reaches the end exactly and is an ordinary sum.
TEST(SaturatingAdd, StopsAtTheEndsOfInt) {
    EXPECT_EQ(saturatingAdd(INT_MAX, 9), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MAX - 5, 5), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(saturatingAdd(2, 3), 5);
    EXPECT_EQ(saturatingAdd(-2, 1), -1);
}

}  // namespace
}  // namespace fh
