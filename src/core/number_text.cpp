/*
 * Turns numbers into the text shown on screen and reads such text back. Floats, doubles and
 * integers become a Decimal, a string of digits with a scale, so that rounding and grouping work
 * on decimal digits rather than on binary fractions; the renderers then add the separators and
 * signs of a NumberCulture. Gold amounts arrive as digit strings of any length and are shortened
 * by counting and cutting digits, in the style held in chosenStyle. That style and the current
 * culture are shared by the whole program, and a change shows only in texts made after it.
 */
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace fh {

namespace {

// Built on first use, so code that runs during static initialization can already format numbers.
NumberCulture& cultureSlot() {
    static NumberCulture culture;
    return culture;
}

// A decimal number as digits and a scale: value = 0.d1d2d3... x 10^scale. No leading
// or trailing zero digits; no digits at all is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 12.5 is digits "125" with scale 2; 0.05 is digits "5" with scale -1.
    int scale = 0;
};

// Restores the form Decimal promises. Each leading zero removed lowers the scale by one, so "0045"
// with scale 4 becomes "45" with scale 2, while trailing zeros go without touching the scale. A
// number with no other digits is reset whole, sign included, so zero never shows a minus.
void trim(Decimal& d) {
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d = Decimal{};
        return;
    }
    d.digits.erase(0, first);
    d.scale -= int(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// From scientific text "-d.ddde+XX" as {fmt} writes it.
Decimal fromScientific(const std::string& text) {
    // The text must come from a finite number: "inf" and "nan" have no exponent to find, which is
    // why callers run special() first.
    Decimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e', i);
    for (std::size_t k = i; k < e; ++k)
        if (text[k] != '.') d.digits += text[k];
    // The text has one digit before its point and Decimal has none, hence the extra one: 1.25e+01
    // gives digits "125" and scale 2.
    d.scale = std::atoi(text.c_str() + e + 1) + 1;
    trim(d);
    return d;
}

// Six decimals after the leading digit make seven significant ones, so binary noise further down
// is gone before roundTo looks at the digits.
Decimal fromFloat(float v) { return fromScientific(fmt::format("{:.6e}", v)); }
Decimal fromDouble(double v) { return fromScientific(fmt::format("{:.14e}", v)); }

Decimal fromInteger(std::int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Negating as unsigned also works for the lowest 64-bit value, whose magnitude does not fit in
    // a signed one.
    const std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.digits = std::to_string(magnitude);
    d.scale = int(d.digits.size());
    trim(d);
    return d;
}

// Keeps `decimals` decimals, rounding half away from zero.
void roundTo(Decimal& d, int decimals) {
    // The number of leading digits that survive. It is negative when even the first digit lies
    // beyond the place that decides the rounding: 0.004 to one decimal gives -1, and the result is
    // zero.
    const int keep = d.scale + decimals;
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    if (std::size_t(keep) >= d.digits.size()) return;
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9') d.digits[std::size_t(i--)] = '0';
        // The carry ran past the first digit, or no digit was kept. 9.96 to one decimal goes from
        // "99" to "00" to "100" with scale 2, which is 10; 0.05 goes from no digits to "1" with
        // scale 0, which is 0.1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.scale += 1;
        } else {
            d.digits[std::size_t(i)] += 1;
        }
    }
    // Drops the zeros a carry leaves behind, and the sign of a value rounded away: -0.04 to one
    // decimal shows as "0.0".
    trim(d);
}

// Places outside the stored digits read as zero, on both sides: 1500 is stored as "15" with scale
// 4, and its last two digits come from here.
char digitAt(const Decimal& d, int index) {
    if (index < 0 || std::size_t(index) >= d.digits.size()) return '0';
    return d.digits[std::size_t(index)];
}

// Digits before the decimal point; empty when the whole part is zero.
std::string wholeDigits(const Decimal& d) {
    std::string out;
    for (int i = 0; i < d.scale; ++i) out += digitAt(d, i);
    return out;
}

// A negative scale yields the zeros after the point: for 0.05 the first index is -1, giving '0',
// and the next is 0, giving '5'.
std::string fractionDigits(const Decimal& d, int decimals) {
    std::string out;
    for (int k = 0; k < decimals; ++k) out += digitAt(d, d.scale + k);
    return out;
}

// A separator goes wherever a multiple of three digits is still to come: in 1234567 before the 2
// and before the 5.
std::string grouped(const std::string& whole, const std::string& separator) {
    std::string out;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += whole[i];
    }
    return out;
}

std::string renderN(Decimal d, int decimals, const NumberCulture& c) {
    if (decimals < 0) decimals = 0;
    roundTo(d, decimals);
    std::string whole = wholeDigits(d);
    if (whole.empty()) whole = "0";
    std::string out = d.negative ? c.negativeSign : "";
    out += grouped(whole, c.groupSeparator);
    if (decimals > 0) out += c.decimalSeparator + fractionDigits(d, decimals);
    return out;
}

std::string renderTrimmed(Decimal d, int maxDecimals, const NumberCulture& c) {
    if (maxDecimals < 0) maxDecimals = 0;
    roundTo(d, maxDecimals);
    std::string fraction = fractionDigits(d, maxDecimals);
    // When all decimals are zeros the search returns npos, and adding one wraps it to 0, so the
    // whole fraction is erased and no separator is written.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string out = d.negative ? c.negativeSign : "";
    out += wholeDigits(d);
    if (!fraction.empty()) out += c.decimalSeparator + fraction;
    return out;
}

std::optional<std::string> special(double v, const NumberCulture& c) {
    if (std::isnan(v)) return c.nanSymbol;
    if (std::isinf(v)) return v > 0 ? c.positiveInfinity : c.negativeInfinity;
    return std::nullopt;
}

bool allDigits(const std::string& text, std::size_t from) {
    if (from >= text.size()) return false;
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Index 0 stays empty for amounts without a unit. From 27 on the first letter moves once every 26
// steps: 27 is "AA", 52 "AZ", 53 "BA".
std::array<std::string, kMoneyUnitCount> makeMoneyUnits() {
    std::array<std::string, kMoneyUnitCount> units;
    for (int i = 1; i <= 26; ++i) units[std::size_t(i)] = std::string(1, char('A' + i - 1));
    for (int i = 27; i < kMoneyUnitCount; ++i) {
        units[std::size_t(i)] = std::string(1, char('A' + (i - 27) / 26));
        units[std::size_t(i)] += char('A' + (i - 27) % 26);
    }
    return units;
}

// A slice of decimal text as a number, leading zeros dropped: "0045" -> "45".
std::string sliceNumber(const std::string& s, std::size_t from, std::size_t count) {
    const std::size_t first = s.find_first_not_of('0', from);
    // The search can run on past the slice, so a hit beyond its end also means the slice is all
    // zeros. toStringKR compares against this "0" to leave out the slice's unit.
    if (first == std::string::npos || first >= from + count) return "0";
    return s.substr(first, from + count - first);
}

}  // namespace

const NumberCulture& currentNumberCulture() { return cultureSlot(); }
void setCurrentNumberCulture(const NumberCulture& culture) { cultureSlot() = culture; }

std::string formatN(float value, int decimals, const NumberCulture& culture) {
    if (auto s = special(value, culture)) return *s;
    return renderN(fromFloat(value), decimals, culture);
}

std::string formatN(double value, int decimals, const NumberCulture& culture) {
    if (auto s = special(value, culture)) return *s;
    return renderN(fromDouble(value), decimals, culture);
}

std::string formatInteger(std::int64_t value, int decimals, const NumberCulture& culture) {
    return renderN(fromInteger(value), decimals, culture);
}

std::string formatD(std::int64_t value, int digits, const NumberCulture& culture) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text = std::to_string(magnitude);
    // Padding comes before the sign is added, so -5 with two digits gives "-05".
    if (digits > 0 && text.size() < std::size_t(digits)) text.insert(0, std::size_t(digits) - text.size(), '0');
    return negative ? culture.negativeSign + text : text;
}

std::string formatGeneral(float value, const NumberCulture& culture) {
    if (auto s = special(value, culture)) return *s;
    std::string text = fmt::format("{}", value);
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, culture.decimalSeparator);
    if (text.front() == '-') text.replace(0, 1, culture.negativeSign);
    return text;
}

std::string formatTrimmed(float value, int maxDecimals, const NumberCulture& culture) {
    if (auto s = special(value, culture)) return *s;
    return renderTrimmed(fromFloat(value), maxDecimals, culture);
}

std::string formatTrimmed(double value, int maxDecimals, const NumberCulture& culture) {
    if (auto s = special(value, culture)) return *s;
    return renderTrimmed(fromDouble(value), maxDecimals, culture);
}

// Rewrites the text with a plain '-' and '.' for strtod. Group separators are skipped anywhere
// between the first digit and the decimal separator, without checking their spacing. Text without
// a digit gives none, and that includes the empty text formatTrimmed makes of zero.
std::optional<double> parseNumber(const std::string& text, const NumberCulture& culture) {
    std::string plain;
    bool seenDigit = false, seenPoint = false;
    std::size_t i = 0;
    if (text.compare(0, culture.negativeSign.size(), culture.negativeSign) == 0 && !culture.negativeSign.empty()) {
        plain += '-';
        i = culture.negativeSign.size();
    }
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            plain += text[i++];
            seenDigit = true;
        } else if (!seenPoint && !culture.decimalSeparator.empty() &&
                   text.compare(i, culture.decimalSeparator.size(), culture.decimalSeparator) == 0) {
            plain += '.';
            seenPoint = true;
            i += culture.decimalSeparator.size();
        } else if (!seenPoint && seenDigit && !culture.groupSeparator.empty() &&
                   text.compare(i, culture.groupSeparator.size(), culture.groupSeparator) == 0) {
            i += culture.groupSeparator.size();
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    return std::strtod(plain.c_str(), nullptr);
}

// Uses its own default culture for both directions, so the result does not depend on the current
// one. NaN and the infinities do not parse back and are returned as they came.
float roundAsShown(float value, int decimals) {
    static const NumberCulture plain;
    const auto shown = parseNumber(formatN(value, decimals, plain), plain);
    return shown ? float(*shown) : value;
}

std::string counterText(std::int64_t count, const NumberCulture& culture) {
    constexpr std::int64_t kMostDigitsShown = 99999;
    const std::string digits = std::to_string(count);
    if (count <= kMostDigitsShown && count >= -kMostDigitsShown) return digits;
    return changeMoney(digits, culture);
}

// The reference points into a table that lives as long as the program. Counts outside the table
// give an empty text.
const std::string& moneyUnit(int groups) {
    static const auto units = makeMoneyUnits();
    static const std::string none;
    if (groups < 0 || groups >= kMoneyUnitCount) return none;
    return units[std::size_t(groups)];
}

namespace {
BigNumberStyle chosenStyle = BigNumberStyle::Letters;
}  // namespace

BigNumberStyle bigNumberStyle() { return chosenStyle; }
void setBigNumberStyle(BigNumberStyle style) { chosenStyle = style; }

std::string changeMoney(const std::string& haveGold, const NumberCulture& culture) {
    return chosenStyle == BigNumberStyle::Scientific ? changeMoneyScientific(haveGold, culture)
                                                     : changeMoneyLetters(haveGold, culture);
}

std::string changeMoneyScientific(const std::string& haveGold, const NumberCulture& culture) {
    if (!haveGold.empty() && haveGold[0] == '-') {
        // Checking the rest before recursing means a second minus sign is refused, and the
        // recursion goes one level deep at most.
        if (!allDigits(haveGold, 1)) return haveGold;
        return culture.negativeSign + changeMoneyScientific(haveGold.substr(1), culture);
    }
    if (!allDigits(haveGold, 0)) return haveGold;
    // leading zeros say nothing of the size
    const std::size_t start = std::min(haveGold.find_first_not_of('0'), haveGold.size() - 1);
    // For all zeros the minimum above picks the last index, leaving a single "0". The allDigits
    // check has already refused empty text, for which size() - 1 would wrap.
    const std::string digits = haveGold.substr(start);
    if (digits.size() < 4) return haveGold;
    // Zeros are dropped from the end only: 1050000 gives "050", then "05", and shows as 1.05e6.
    std::string decimals = digits.substr(1, 3);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    std::string out(1, digits[0]);
    if (!decimals.empty()) out += culture.decimalSeparator + decimals;
    return out + "e" + std::to_string(digits.size() - 1);
}

std::string changeMoneyLetters(const std::string& haveGold, const NumberCulture& culture) {
    if (!haveGold.empty() && haveGold[0] == '-') {
        if (!allDigits(haveGold, 1)) return haveGold;
        return culture.negativeSign + changeMoneyLetters(haveGold.substr(1), culture);
    }
    if (!allDigits(haveGold, 0)) return haveGold;
    const std::size_t length = haveGold.size();
    if (length < 4) return haveGold;
    // Three-digit groups split off the end while four or more digits remain.
    const std::size_t groups = (length - 1) / 3;
    // Reached from 1330 digits up.
    if (groups >= std::size_t(kMoneyUnitCount)) return haveGold;
    // One to three digits: the 7 digits of 1239999 make 2 groups and a head of 1, so head is 1,
    // below is 239 and the unit is B.
    const std::size_t headLength = length - 3 * groups;
    const int head = std::atoi(haveGold.substr(0, headLength).c_str());
    const int below = std::atoi(haveGold.substr(headLength, 3).c_str());
    // Computed in 32-bit floats; the digits below these two groups are dropped.
    const float value = (float(head) * 1000.0f + float(below)) / 1000.0f;
    // The value has at most six significant digits (999.999), within the seven formatTrimmed
    // keeps, so rounding cannot push it up to the next unit.
    return formatTrimmed(value, 3, culture) + moneyUnit(int(groups));
}

std::string toStringKR(const BigNumber& n) {
    const std::string s = n.toString();
    if (n < BigNumber(10000)) return s + "원";
    const std::size_t len = s.size();
    // Five units of four digits each cover 20 digits.
    if (len > 20) return "";
    // Four-digit slices from the end: won, man, eok, jo, gyeong.
    static const char* const kUnits[] = {"원", "만", "억", "조", "경"};
    const std::size_t slices = (len + 3) / 4;
    // The head takes the one to four digits left over: 123456789 has 9 digits and 3 slices, so the
    // head is "1" and the loop adds "2345" and "6789".
    const std::size_t headLength = len - 4 * (slices - 1);
    std::string out = sliceNumber(s, 0, headLength) + kUnits[slices - 1];
    for (std::size_t k = slices - 1; k-- > 0;) {
        const std::string part = sliceNumber(s, len - 4 * (k + 1), 4);
        out += " ";
        if (part != "0") out += part + kUnits[k];
    }
    return out;
}

}  // namespace fh
