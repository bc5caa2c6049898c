#pragma once
// The game's number texts: "N0"/"N1"/"N2" (grouped, fixed decimals), "{0:D2}"
// (zero-padded), "{0:#.###}" (up to three decimals), the letter units of gold amounts
// (ChangeMoney) and the Korean myriad units (ToStringKR).
//
// Floats are first taken to 7 significant digits (doubles to 15) and then rounded
// half away from zero, so 97.95f shows as "98.0" with one decimal.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include "core/bignumber.h"

namespace fh {

struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string nanSymbol = "NaN";
    std::string positiveInfinity = "Infinity";
    std::string negativeInfinity = "-Infinity";
};

// The culture the game's texts use; Korean and English devices share these separators.
const NumberCulture& currentNumberCulture();
void setCurrentNumberCulture(const NumberCulture& culture);

// "N<decimals>": group separators, exactly `decimals` decimals.
std::string formatN(float value, int decimals, const NumberCulture& culture = currentNumberCulture());
std::string formatN(double value, int decimals, const NumberCulture& culture = currentNumberCulture());
std::string formatInteger(std::int64_t value, int decimals, const NumberCulture& culture);
template <std::integral T>
std::string formatN(T value, int decimals, const NumberCulture& culture = currentNumberCulture()) {
    return formatInteger(static_cast<std::int64_t>(value), decimals, culture);
}

// "{0:D<digits>}": at least `digits` digits, zero-padded; the sign is not counted.
std::string formatD(std::int64_t value, int digits, const NumberCulture& culture = currentNumberCulture());

// "{0:#.###}" with `maxDecimals` '#'s: trailing zeros dropped, no separator for a whole
// number, no group separators, and no "0" before the separator (0.5 -> ".5", 0 -> "").
std::string formatTrimmed(float value, int maxDecimals = 3, const NumberCulture& culture = currentNumberCulture());
std::string formatTrimmed(double value, int maxDecimals = 3, const NumberCulture& culture = currentNumberCulture());

// A float in its shortest general text, which reads back to the same float: 0.49f ->
// "0.49", 404 -> "404".
std::string formatGeneral(float value, const NumberCulture& culture = currentNumberCulture());

// Reads back a text of formatN or formatTrimmed; none when it is not one.
std::optional<double> parseNumber(const std::string& text, const NumberCulture& culture = currentNumberCulture());
// `value` rounded the way its "N<decimals>" text shows it.
float roundAsShown(float value, int decimals);

// The letter unit of `groups` three-digit groups: "" for 0, "A".."Z", "AA".."PZ" up to 442.
inline constexpr int kMoneyUnitCount = 443;
const std::string& moneyUnit(int groups);

// How big numbers show, the player's choice in the option panel: letter units (1.234A)
// or scientific (1.234e3).
enum class BigNumberStyle { Letters = 0, Scientific = 1 };
BigNumberStyle bigNumberStyle();
void setBigNumberStyle(BigNumberStyle style);

// Gold as its shortened text in the chosen style (changeMoneyLetters or
// changeMoneyScientific).
std::string changeMoney(const std::string& haveGold, const NumberCulture& culture = currentNumberCulture());
// "1500" -> "1.5A", "1239999" -> "1.239B". Inputs of up to three digits, more groups
// than the units cover, and texts that are not whole numbers come back unchanged; a
// negative amount is shortened like its magnitude.
std::string changeMoneyLetters(const std::string& haveGold, const NumberCulture& culture = currentNumberCulture());
// "1500" -> "1.5e3", "1239999" -> "1.239e6": the first digit, up to three more cut (not
// rounded) with trailing zeros dropped, and the power of ten. Below 1,000, and texts that
// are not whole numbers, come back unchanged; a negative amount like its magnitude.
std::string changeMoneyScientific(const std::string& haveGold, const NumberCulture& culture = currentNumberCulture());

// A count of the top bar (diamonds, pearls): its digits up to 99999, then shortened as
// gold is ("123.456A"), so the chip holds every count a 32-bit number reaches.
std::string counterText(std::int64_t count, const NumberCulture& culture = currentNumberCulture());

// With the Korean myriad units: 123456789 -> "1억 2345만 6789원"; "" from 10^20 up.
std::string toStringKR(const BigNumber& n);

}  // namespace fh
