#pragma once
// What the game pays as a reward: one currency and a whole amount of it. Rewards are
// paid through payReward (shell/coins_manager.h), which credits them and shows them.
#include <string>

#include "core/bignumber.h"

namespace fh {

enum class Currency { Gold, Dia, Pearl };

struct Reward {
    Currency currency = Currency::Gold;
    // Whole and never below 0. Diamonds and pearls are counts: a balance that would pass
    // the 32-bit top stops there.
    BigNumber amount;

    static Reward gold(const BigNumber& amount) { return {Currency::Gold, amount}; }
    static Reward dia(int count) { return {Currency::Dia, count}; }
    static Reward pearl(int count) { return {Currency::Pearl, count}; }

    // What the value text beside the counter shows: "+" and the unit-letter text of
    // gold ("+1.5A"), "+" and the count of diamonds and pearls ("+10").
    std::string shown() const;

    friend bool operator==(const Reward&, const Reward&) = default;
};

// The currency's name in the game's logs: "gold", "dia", "pearl".
const char* currencyName(Currency currency);

}  // namespace fh
