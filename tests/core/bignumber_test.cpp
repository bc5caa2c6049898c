/*
 * Pins down the whole-number type used for amounts too large for machine integers: which texts it
 * accepts, how it prints, and how its arithmetic, powers and comparisons behave at the edges. Most
 * checks go through toString, so a value is compared digit for digit and not through a rounded
 * double. Failures come in two forms: parse and toInt64 return an empty optional, while the text
 * constructor, division and pow throw.
 */
#include "core/bignumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace fh {
namespace {

TEST(BigNumber, ParseReadsOnlyAnOptionalMinusAndDigits) {
    struct Case {
        const char* text;
        const char* value;  // none: rejected
    };
    // Accepted text comes back in one normal form: leading zeros go and zero loses its minus, so
    // -0009 prints as -9 and -0 as 0. Spaces, a plus sign, separators, exponents and bytes outside
    // ASCII reject the whole text; no leading part such as the 12 of 12a is kept.
    const Case cases[] = {
        {"0", "0"},         {"-0", "0"},        {"7", "7"},          {"-12", "-12"},
        {"007", "7"},       {"010", "10"},      {"-0009", "-9"},     {"000", "0"},
        {"", nullptr},      {"-", nullptr},     {"+1", nullptr},     {" 1", nullptr},
        {"1 ", nullptr},    {"1.0", nullptr},   {"1,000", nullptr},  {"0x10", nullptr},
        {"1e3", nullptr},   {"--1", nullptr},   {"1-", nullptr},     {"abc", nullptr},
        {"12a", nullptr},   {"\xd9\xa1", nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = BigNumber::parse(c.text);
        if (!c.value) {
            EXPECT_FALSE(parsed) << "'" << c.text << "'";
            // The constructor takes the same texts as parse but has no empty result to give, so it
            // throws.
            EXPECT_THROW(BigNumber{std::string(c.text)}, std::invalid_argument) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << "'" << c.text << "'";
        EXPECT_EQ(parsed->toString(), c.value) << c.text;
        EXPECT_EQ(BigNumber(std::string(c.text)).toString(), c.value);
    }
}

TEST(BigNumber, MachineIntegersAndTheirText) {
    // The lowest value has no positive counterpart in 64 bits, so code that negates it first would
    // overflow.
    EXPECT_EQ(BigNumber(std::numeric_limits<std::int64_t>::min()).toString(), "-9223372036854775808");
    EXPECT_EQ(BigNumber(std::numeric_limits<std::int64_t>::max()).toString(), "9223372036854775807");
    EXPECT_EQ(BigNumber(std::numeric_limits<std::int32_t>::min()).toString(), "-2147483648");
    EXPECT_EQ(BigNumber().toString(), "0");
    EXPECT_EQ(BigNumber(std::string("9223372036854775807")).toInt64(), std::numeric_limits<std::int64_t>::max());
    // One above the maximum gives an empty result, neither wrapped nor clamped; the same digits
    // with a minus still fit, as the next check shows.
    EXPECT_EQ(BigNumber(std::string("9223372036854775808")).toInt64(), std::nullopt);
    EXPECT_EQ(BigNumber(std::string("-9223372036854775808")).toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_DOUBLE_EQ(BigNumber(std::string("1000000000000000000000")).toDouble(), 1e21);
}

TEST(BigNumber, ArithmeticBeyondMachineIntegers) {
    const BigNumber big("123456789012345678901234567890");
    EXPECT_EQ((big + BigNumber(10)).toString(), "123456789012345678901234567900");
    EXPECT_EQ((big - big).toString(), "0");
    EXPECT_EQ((BigNumber(0) - big).toString(), "-123456789012345678901234567890");
    EXPECT_EQ((big * big).toString(), "15241578753238836750495351562536198787501905199875019052100");
    // Dividing by 1000 drops the last three digits, 890, with no rounding up.
    EXPECT_EQ((big / BigNumber(1000)).toString(), "123456789012345678901234567");
    // Whole-number division cuts toward zero.
    EXPECT_EQ((BigNumber(-7) / BigNumber(2)).toString(), "-3");
    EXPECT_EQ((BigNumber(7) / BigNumber(-2)).toString(), "-3");
    EXPECT_EQ((BigNumber(1) / BigNumber(2)).toString(), "0");
    EXPECT_THROW(big / BigNumber(0), std::domain_error);
    // Gold plus gold per click, the click button's sum.
    BigNumber gold(0);
    gold += BigNumber(1);
    gold += BigNumber(1);
    EXPECT_EQ(gold.toString(), "2");
    EXPECT_EQ((-big).toString(), "-123456789012345678901234567890");
}

TEST(BigNumber, PowerByABigNumberExponent) {
    EXPECT_EQ(BigNumber::pow(2, 100).toString(), "1267650600228229401496703205376");
    const std::string tenTo1326 = BigNumber::pow(10, 1326).toString();
    // Checked against a 1 followed by 1326 zeros, so one wrong digit anywhere fails.
    EXPECT_EQ(tenTo1326, "1" + std::string(1326, '0'));
    EXPECT_EQ(BigNumber::pow(7, 0).toString(), "1");
    // An exponent of zero gives 1 even for base zero.
    EXPECT_EQ(BigNumber::pow(0, 0).toString(), "1");
    EXPECT_EQ(BigNumber::pow(0, 5).toString(), "0");
    EXPECT_EQ(BigNumber::pow(-3, 3).toString(), "-27");
    // This exponent, 10 to the 20th, does not fit in 64 bits. Bases 1 and -1 must still give an
    // answer, which depends only on whether the exponent is even or odd.
    const BigNumber huge("100000000000000000000");
    EXPECT_EQ(BigNumber::pow(1, huge).toString(), "1");
    EXPECT_EQ(BigNumber::pow(-1, huge).toString(), "1");
    // Adding 1 makes the exponent odd, so the sign flips.
    EXPECT_EQ(BigNumber::pow(-1, huge + BigNumber(1)).toString(), "-1");
    EXPECT_THROW(BigNumber::pow(2, -1), std::domain_error);
    // Base 2 would need about 10 to the 20th bits here, so pow throws instead of trying to build
    // the number.
    EXPECT_THROW(BigNumber::pow(2, huge), std::out_of_range);
}

TEST(BigNumber, Comparisons) {
    // a starts with a larger digit than b but is shorter, so comparing them as text would order
    // them wrongly. m has b's digits with a minus, so the sign must count before the length.
    const BigNumber a("99999999999999999999999"), b("100000000000000000000000"), m("-100000000000000000000000");
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(m < a);
    EXPECT_TRUE(a == BigNumber(std::string("099999999999999999999999")));
    EXPECT_TRUE(a != b);
    // Only the sign of compare's result is relied on, not its size.
    EXPECT_LT(a.compare(b), 0);
    EXPECT_GT(b.compare(a), 0);
    EXPECT_EQ(a.compare(a), 0);
    EXPECT_EQ(m.sign(), -1);
    EXPECT_EQ(BigNumber(0).sign(), 0);
    EXPECT_TRUE(BigNumber(0).isZero());
    // A plain integer converts by itself on the right of a comparison.
    EXPECT_TRUE(BigNumber(5) > 4);
}

TEST(BigNumber, ThousandsOfDigitsRoundTripDigitForDigit) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> digit(0, 9);
    // Starting with 7 keeps the text free of a leading zero, which printing would drop and so
    // break the comparison. With the 4999 digits added below, it is 5000 digits long.
    std::string text = "7";
    for (int i = 0; i < 4999; ++i) text += char('0' + digit(rng));
    const auto n = BigNumber::parse(text);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->toString(), text);
    EXPECT_EQ(((*n + BigNumber(1)) - BigNumber(1)).toString(), text);
    EXPECT_EQ(BigNumber::parse("-" + text)->toString(), "-" + text);
}

}  // namespace
}  // namespace fh
