#pragma once
// Whole numbers of any size: gold, gold per click, prices. Stored and passed on as
// their decimal text.
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

namespace fh {

class BigNumber {
public:
    BigNumber() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    BigNumber(T value) : value_(value) {}
    // Decimal text, radix 10: an optional "-" and digits. Throws std::invalid_argument
    // on anything else.
    explicit BigNumber(const std::string& decimal);

    // None unless the text is an optional "-" followed by one or more digits.
    static std::optional<BigNumber> parse(const std::string& text);

    std::string toString() const { return value_.str(); }
    int sign() const { return value_.sign(); }
    bool isZero() const { return value_.is_zero(); }
    // None when the value does not fit.
    std::optional<std::int64_t> toInt64() const;
    double toDouble() const { return value_.convert_to<double>(); }

    BigNumber operator-() const { return BigNumber(-value_); }
    BigNumber& operator+=(const BigNumber& o) { value_ += o.value_; return *this; }
    BigNumber& operator-=(const BigNumber& o) { value_ -= o.value_; return *this; }
    BigNumber& operator*=(const BigNumber& o) { value_ *= o.value_; return *this; }
    // Whole-number division, truncated toward zero. Throws std::domain_error for zero.
    BigNumber& operator/=(const BigNumber& o);

    friend BigNumber operator+(BigNumber a, const BigNumber& b) { return a += b; }
    friend BigNumber operator-(BigNumber a, const BigNumber& b) { return a -= b; }
    friend BigNumber operator*(BigNumber a, const BigNumber& b) { return a *= b; }
    friend BigNumber operator/(BigNumber a, const BigNumber& b) { return a /= b; }

    // base ^ exponent. Throws std::domain_error for a negative exponent and
    // std::out_of_range for one too large to compute.
    static BigNumber pow(const BigNumber& base, const BigNumber& exponent);

    // Three-way comparison: negative, zero or positive.
    int compare(const BigNumber& o) const { return value_.compare(o.value_); }
    friend bool operator==(const BigNumber& a, const BigNumber& b) { return a.value_ == b.value_; }
    friend std::strong_ordering operator<=>(const BigNumber& a, const BigNumber& b) {
        return a.compare(b) <=> 0;
    }

private:
    using Int = boost::multiprecision::cpp_int;
    explicit BigNumber(Int v) : value_(std::move(v)) {}
    Int value_;
};

}  // namespace fh
