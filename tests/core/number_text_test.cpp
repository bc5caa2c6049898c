/*
 * Checks how numbers become the text a player sees, and how parseNumber reads such text back. Most
 * tests walk a table of inputs with the exact strings expected, so a new case is a new row. Money
 * amounts go in as decimal strings, which lets the tables pass a thousand digits, while the format
 * functions take machine numbers. A NumberCulture argument changes the separators. The big number
 * style is shared state: the one test that changes it puts the letters back, and the other
 * changeMoney tests depend on that.
 */
#include "core/number_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace fh {
namespace {

// Gives exponent + 1 digits, so tenTo(3) is "1000". The exponent must not be negative: the cast
// would turn it into a huge length.
std::string tenTo(int exponent) { return "1" + std::string(std::size_t(exponent), '0'); }

// The first two fields swap the usual separators, so 1234.5 is written 1.234,5; the order of the
// values is the order of the struct's fields.
const NumberCulture kCommaDecimal{",", ".", "-", "NaN", "Infinity", "-Infinity"};

TEST(ChangeMoney, ShortensToAUnitPerThousand) {
    struct Case {
        std::string in, out;
    };
    // The unit counts the groups of three digits after the leading one, and the next group gives
    // the decimals without its trailing zeros. 4294967296000 splits into 4|294|967|296|000, four
    // groups after the first, hence 4.294D. The last row, 1329 nines, is the largest amount that
    // still has a unit: 442 groups follow the first.
    const Case cases[] = {
        {"0", "0"},
        {"7", "7"},
        {"42", "42"},
        {"999", "999"},
        {"1000", "1A"},
        {"1001", "1.001A"},
        {"1010", "1.01A"},
        {"1500", "1.5A"},
        {"12345", "12.345A"},
        {"100000", "100A"},
        {"999999", "999.999A"},
        {"1000000", "1B"},
        {"1239999", "1.239B"},
        {"1999999", "1.999B"},  // cut, never rounded up
        {"123456789", "123.456B"},
        {"1000000000", "1C"},
        {"4294967296000", "4.294D"},
        {tenTo(78), "1Z"},
        {tenTo(81), "1AA"},
        {tenTo(1326), "1PZ"},
        {"12" + std::string(1326, '0'), "12PZ"},
        {std::string(1329, '9'), "999.999PZ"},
    };
    for (const auto& c : cases) EXPECT_EQ(changeMoney(c.in), c.out) << c.in.substr(0, 20) << " (" << c.in.size() << " digits)";
}

TEST(ChangeMoney, GivesBackWhatItCannotShorten) {
    const std::string tooLong = tenTo(1329);  // 1330 digits: more groups than units
    // Input that is not plain digits after an optional minus comes back untouched instead of
    // failing; a plus sign or a group separator is enough for that.
    const std::string unchanged[] = {"", "1", "12", "123", tooLong, std::string(1400, '5'), "abc", "12a45", "1,000",
                                     "+1000", "-"};
    for (const auto& s : unchanged) EXPECT_EQ(changeMoney(s), s) << s.substr(0, 20);
}

TEST(ChangeMoney, NegativeAmountsAreShortenedLikeTheirMagnitude) {
    EXPECT_EQ(changeMoney("-1500"), "-1.5A");
    // The sign does not count as a digit: four characters, but still below a thousand.
    EXPECT_EQ(changeMoney("-999"), "-999");
    EXPECT_EQ(changeMoney("-1000000"), "-1B");
}

TEST(ChangeMoney, UsesTheCulturesDecimalSeparator) {
    EXPECT_EQ(changeMoney("1500", kCommaDecimal), "1,5A");
    // With no decimals left, no separator is written either.
    EXPECT_EQ(changeMoney("1000000", kCommaDecimal), "1B");
}

TEST(ChangeMoneyScientific, CutsToThreeDecimalsOfThePowerOfTen) {
    // One digit stands before the separator and the exponent is the digit count less one: 12345
    // has five digits, so 1.234e4 with the 5 cut off. Cutting also keeps 999999 at 9.999e5 instead
    // of carrying it to 1e6.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},           {"999", "999"},          {"1000", "1e3"},         {"1500", "1.5e3"},
        {"1234", "1.234e3"},  {"12345", "1.234e4"},    {"999999", "9.999e5"},   {"1999999", "1.999e6"},
        {"1000000000", "1e9"}, {"1020", "1.02e3"},     {"-1500", "-1.5e3"},     {"abc", "abc"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(changeMoneyScientific(in), want) << in;
    // This style has no last unit: 1401 digits are still shortened, where the letters would give
    // them back whole.
    EXPECT_EQ(changeMoneyScientific("1" + std::string(1400, '0')), "1e1400");
    NumberCulture comma;
    comma.decimalSeparator = ",";
    EXPECT_EQ(changeMoneyScientific("1500", comma), "1,5e3");
}

TEST(ChangeMoney, FollowsTheChosenStyle) {
    EXPECT_EQ(changeMoney("1239999"), "1.239B");
    setBigNumberStyle(BigNumberStyle::Scientific);
    EXPECT_EQ(changeMoney("1239999"), "1.239e6");
    EXPECT_EQ(changeMoney("999"), "999");
    // Later tests in the same process expect letters. The checks above are EXPECT, which carry on
    // after a failure, so this line is still reached; an ASSERT could return before it.
    setBigNumberStyle(BigNumberStyle::Letters);
    EXPECT_EQ(changeMoney("1239999"), "1.239B");
}

TEST(MoneyUnit, LettersByGroupCount) {
    struct Case {
        int groups;
        const char* unit;
    };
    // After 26 single letters the first of two letters moves on every 26 units: 27 is AA, 52 is
    // AZ, 53 is BA. The last is 26 + 16 * 26 = 442, PZ; anything outside 1 to 442 has the empty
    // unit.
    const Case cases[] = {{0, ""},    {1, "A"},    {2, "B"},    {3, "C"},   {26, "Z"},  {27, "AA"},
                          {28, "AB"}, {52, "AZ"},  {53, "BA"},  {441, "PY"}, {442, "PZ"}, {443, ""},
                          {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(moneyUnit(c.groups), c.unit) << c.groups;
}

TEST(MoneyUnit, EveryUnitIsDistinctAndInOrder) {
    std::set<std::string> seen;
    for (int i = 1; i < kMoneyUnitCount; ++i) {
        const std::string& u = moneyUnit(i);
        EXPECT_TRUE(seen.insert(u).second) << u;
        const std::string& prev = moneyUnit(i - 1);
        // Length is compared before the letters, because as plain strings "Z" would sort after
        // "AA".
        const bool after = u.size() > prev.size() || (u.size() == prev.size() && u > prev);
        EXPECT_TRUE(after) << prev << " then " << u;
    }
    // The loop starts at 1, so kMoneyUnitCount has to be 443, counting the empty unit at 0.
    EXPECT_EQ(seen.size(), 442u);
}

TEST(ToStringKR, MyriadUnitsWithTheirSpaces) {
    struct Case {
        std::string n, out;
    };
    // Digits go in groups of four. A zero group loses its number and unit but leaves its space, so
    // 100000000 ends in two spaces and 1000000000000 in three. 원 follows only when the last group
    // is not zero, or for 0 itself. Negative amounts are not grouped, and past five groups, 20
    // digits, the result is empty.
    const Case cases[] = {
        {"0", "0원"},
        {"-5", "-5원"},
        {"-123456789", "-123456789원"},
        {"9999", "9999원"},
        {"10000", "1만 "},
        {"12345", "1만 2345원"},
        {"10001", "1만 1원"},
        {"99999999", "9999만 9999원"},
        {"100000000", "1억  "},
        {"100000001", "1억  1원"},
        {"123456789", "1억 2345만 6789원"},
        {"120050000", "1억 2005만 "},
        {"1234567890123", "1조 2345억 6789만 123원"},
        {"1000000000000", "1조   "},
        {"10000000000000000", "1경    "},
        {"10000000000000001", "1경    1원"},
        {"99999999999999999999", "9999경 9999조 9999억 9999만 9999원"},
        {"100000000000000000000", ""},
        {tenTo(40), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(toStringKR(BigNumber(c.n)), c.out) << c.n;
}

TEST(FormatN, FixedDecimalsRoundedHalfAwayFromZero) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // A float is rounded from its short decimal form, not its exact binary value, which is why
    // 97.95f gives 98.0. A carry can add a digit and a separator, as in 1,000.0, and a negative
    // that rounds to zero loses its minus.
    const Case cases[] = {
        {97.95f, 1, "98.0"},             // the float is 97.9499969..., shown as 97.95
        {49.f / 50.f * 100.f, 1, "98.0"},
        {1.f / 3.f * 100.f, 1, "33.3"},
        {0.05f, 1, "0.1"},
        {0.f, 1, "0.0"},
        {-0.04f, 1, "0.0"},
        {2.5f, 0, "3"},
        {-2.5f, 0, "-3"},
        {0.5f, 0, "1"},
        {1.5f, 0, "2"},
        {0.4f, 0, "0"},
        {0.125f, 2, "0.13"},
        {999.95f, 1, "1,000.0"},
        {1234567.4f, 1, "1,234,567.0"},  // seven significant digits
        {12.f, 2, "12.00"},
        {-1234.5f, 1, "-1,234.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatN(c.value, c.decimals), c.text) << c.value << " N" << c.decimals;
}

TEST(FormatN, DoublesAndIntegers) {
    EXPECT_EQ(formatN(1234.5, 2), "1,234.50");
    // The double nearest to 1.005 lies slightly below it; rounding its exact value would give
    // 1.00.
    EXPECT_EQ(formatN(1.005, 2), "1.01");
    EXPECT_EQ(formatN(0.1 + 0.2, 2), "0.30");
    EXPECT_EQ(formatN(1234567, 0), "1,234,567");
    EXPECT_EQ(formatN(999999, 0), "999,999");
    EXPECT_EQ(formatN(100, 0), "100");
    EXPECT_EQ(formatN(-1000, 0), "-1,000");
    EXPECT_EQ(formatN(0, 2), "0.00");
    // The magnitude of this value does not fit in an int64, so negating it before formatting would
    // overflow.
    EXPECT_EQ(formatN(std::numeric_limits<std::int64_t>::min(), 0), "-9,223,372,036,854,775,808");
    EXPECT_EQ(formatN(std::numeric_limits<float>::quiet_NaN(), 1), "NaN");
    EXPECT_EQ(formatN(std::numeric_limits<float>::infinity(), 1), "Infinity");
    EXPECT_EQ(formatN(-std::numeric_limits<double>::infinity(), 1), "-Infinity");
    EXPECT_EQ(formatN(1234.5f, 1, kCommaDecimal), "1.234,5");
}

TEST(FormatD, ZeroPadded) {
    struct Case {
        std::int64_t value;
        int digits;
        const char* text;
    };
    // The digit count is a minimum that leaves out the sign: -5 with two digits is "-05", and 123
    // is not cut.
    const Case cases[] = {{5, 2, "05"},   {0, 2, "00"}, {59, 2, "59"},  {123, 2, "123"},
                          {-5, 2, "-05"}, {7, 0, "7"},  {42, 4, "0042"}};
    for (const auto& c : cases) EXPECT_EQ(formatD(c.value, c.digits), c.text) << c.value;
    EXPECT_EQ(fmt::format("{}:{}", formatD(3, 2), formatD(7, 2)), "03:07");
}

TEST(FormatTrimmed, UpToThreeDecimalsWithoutTrailingZeros) {
    struct Case {
        float value;
        const char* text;
    };
    // Rounded, unlike the money text, which is cut: 1.2346 becomes 1.235. A zero before the
    // separator goes too, so 0.5 is ".5" and zero itself is empty text. Thousands are not
    // separated.
    const Case cases[] = {
        {1.5f, "1.5"},   {12.345f, "12.345"}, {1.f, "1"},        {1.2346f, "1.235"},
        {1.0005f, "1.001"}, {999.999f, "999.999"}, {-2.25f, "-2.25"}, {1234567.f, "1234567"},
        {0.5f, ".5"},    {0.f, ""},          {1.0001f, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatTrimmed(c.value), c.text) << c.value;
    EXPECT_EQ(formatTrimmed(2.5f, 3, kCommaDecimal), "2,5");
    EXPECT_EQ(formatTrimmed(2.125, 2), "2.13");
}

TEST(ParseNumber, ReadsBackShownNumbers) {
    EXPECT_EQ(parseNumber("1,234.50"), 1234.5);
    EXPECT_EQ(parseNumber("-0.25"), -0.25);
    EXPECT_EQ(parseNumber("1.234,5", kCommaDecimal), 1234.5);
    EXPECT_EQ(parseNumber(""), std::nullopt);
    EXPECT_EQ(parseNumber("1.2.3"), std::nullopt);
    EXPECT_EQ(parseNumber("abc"), std::nullopt);
    // A group separator needs a digit before it; here the comma does not stand for a decimal
    // point.
    EXPECT_EQ(parseNumber(",5"), std::nullopt);
    // Compared exactly, so the result must be the very float that the literal 0.46f gives.
    EXPECT_EQ(roundAsShown(0.456f, 2), 0.46f);
    EXPECT_EQ(roundAsShown(0.49f, 2), 0.49f);
    EXPECT_EQ(roundAsShown(0.485f, 2), 0.49f);  // 0.485f is 0.48499998..., shown as 0.485
}

}  // namespace
}  // namespace fh
