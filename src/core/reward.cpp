/*
 * Gives rewards their display text and currencies their log names; gold alone goes through
 * changeMoney, the other two show the amount's toString unchanged.
 */
#include "core/reward.h"

#include "core/number_text.h"

namespace fh {

std::string Reward::shown() const {
    if (currency == Currency::Gold) return "+" + changeMoney(amount.toString());
    return "+" + amount.toString();
}

const char* currencyName(Currency currency) {
    switch (currency) {
    case Currency::Gold: return "gold";
    case Currency::Dia: return "dia";
    case Currency::Pearl: return "pearl";
    }
    return "?";
}

}  // namespace fh
