/*
 * Holds the BigNumber operations that need a check before the big-integer library does the work.
 * Text enters through parse, which answers none on bad input; the string constructor reuses it and
 * throws instead. Division and power test their operands first, so a refused call leaves them
 * unchanged.
 */
#include "core/bignumber.h"

#include <limits>
#include <stdexcept>

namespace fh {

namespace {

// An empty text and a lone "-" both end at the size test; "+5" and " 5" fail on their first
// character.
bool isDecimalText(const std::string& text) {
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

std::optional<BigNumber> BigNumber::parse(const std::string& text) {
    if (!isDecimalText(text)) return std::nullopt;
    const bool negative = text[0] == '-';
    // Leading zeros must not reach cpp_int, which reads them as octal.
    std::size_t first = negative ? 1 : 0;
    while (first + 1 < text.size() && text[first] == '0') ++first;
    Int v(text.substr(first));
    // The sign is applied after the digits are read: "-007" becomes "7", then -7, and "-0" is
    // plain 0.
    if (negative) v = -v;
    return BigNumber(std::move(v));
}

BigNumber::BigNumber(const std::string& decimal) {
    auto parsed = parse(decimal);
    if (!parsed) throw std::invalid_argument("not a decimal whole number: '" + decimal + "'");
    value_ = std::move(parsed->value_);
}

std::optional<std::int64_t> BigNumber::toInt64() const {
    // The limits are compared at full size, before narrowing, so a returned value is exact.
    if (value_ < std::numeric_limits<std::int64_t>::min() || value_ > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return value_.convert_to<std::int64_t>();
}

BigNumber& BigNumber::operator/=(const BigNumber& o) {
    if (o.isZero()) throw std::domain_error("BigNumber division by zero");
    value_ /= o.value_;
    return *this;
}

BigNumber BigNumber::pow(const BigNumber& base, const BigNumber& exponent) {
    if (exponent.sign() < 0) throw std::domain_error("BigNumber power with a negative exponent");
    // 0, 1 and -1 stay small for any exponent.
    if (base.isZero()) return exponent.isZero() ? BigNumber(1) : BigNumber(0);
    if (base.value_ == 1) return base;
    if (base.value_ == -1) return exponent.value_ % 2 == 0 ? BigNumber(1) : base;
    // With the small bases answered above, this limit touches only results that would grow: 2 to
    // the power 5,000,000,000 throws, while 1 to that power is 1.
    if (exponent.value_ > std::numeric_limits<std::uint32_t>::max())
        throw std::out_of_range("BigNumber power exponent too large");
    const auto e = exponent.value_.convert_to<unsigned>();
    return BigNumber(boost::multiprecision::pow(base.value_, e));
}

}  // namespace fh
