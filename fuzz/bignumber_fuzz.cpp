// BigNumber's decimal text: parse takes exactly an optional "-" and digits, reads the
// text back as it writes it, and its arithmetic holds on what it read.
#include <stdexcept>

#include "core/bignumber.h"
#include "fuzz_target.h"

namespace {

bool decimal(const std::string& s) {
    std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    return i < s.size() && s.find_first_not_of("0123456789", i) == std::string::npos;
}

}  // namespace

FH_FUZZ_TARGET(bignumber) {
    // Two numbers split at the first newline: most arithmetic wants a pair.
    const std::string all(reinterpret_cast<const char*>(data), size);
    const auto cut = all.find('\n');
    const std::string first = all.substr(0, cut);
    const std::string second = cut == std::string::npos ? "7" : all.substr(cut + 1);

    const auto a = fh::BigNumber::parse(first);
    FH_FUZZ_CHECK(a.has_value() == decimal(first));
    bool thrown = false;
    try {
        fh::BigNumber checked(first);
        FH_FUZZ_CHECK(a && checked == *a);
    } catch (const std::invalid_argument&) {
        thrown = true;
    }
    FH_FUZZ_CHECK(thrown == !a);
    const auto b = fh::BigNumber::parse(second);
    if (!a) return 0;

    const std::string text = a->toString();
    FH_FUZZ_CHECK(fh::BigNumber::parse(text) == a);
    FH_FUZZ_CHECK((a->sign() < 0) == (text[0] == '-'));
    if (auto small = a->toInt64()) FH_FUZZ_CHECK(std::to_string(*small) == text);
    if (!b) return 0;

    FH_FUZZ_CHECK(*a + *b - *b == *a);
    FH_FUZZ_CHECK((*a < *b) == (*b > *a) && (*a == *b) == (a->compare(*b) == 0));
    if (!b->isZero()) {
        const auto q = *a / *b;
        const auto r = *a - q * *b;
        // Truncated toward zero: the rest is smaller than the divisor and has a's sign.
        FH_FUZZ_CHECK((r.sign() == 0 || r.sign() == a->sign()));
        FH_FUZZ_CHECK((r.sign() < 0 ? -r : r) < (b->sign() < 0 ? -*b : *b));
    }
    // Small powers only: the exponent is capped so one input stays quick.
    if (b->sign() >= 0 && *b <= fh::BigNumber(64) && a->toString().size() <= 64) {
        auto p = fh::BigNumber::pow(*a, *b), byHand = fh::BigNumber(1);
        for (auto i = fh::BigNumber(0); i < *b; i += fh::BigNumber(1)) byHand *= *a;
        FH_FUZZ_CHECK(p == byHand);
    }
    return 0;
}
