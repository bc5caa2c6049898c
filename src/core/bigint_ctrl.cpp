/*
 * Puts the gold text conversions on scene components. The first live BigIntegerCtrl_global becomes
 * the shared one. The two benches meet in one stored text: BigIntegerCtrl_kr writes its number
 * there and reads it back after each step, while TEST_01 writes its own text there and shows the
 * stored one in letter units when first activated.
 */
#include "core/bigint_ctrl.h"

#include "core/number_text.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace fh {

namespace {
const std::string kSavedMoneyKey = "SAVE_GET_MONEY";
}

// ---- BigIntegerCtrl_global ------------------------------------------------------------

void BigIntegerCtrl_global::onCreate() {
    if (bigInteger && bigInteger.get() != this) {
        // A second instance steps aside; the other components of its object stay.
        setEnabled(false);
        return;
    }
    bigInteger = Ref<BigIntegerCtrl_global>(this);
}

std::string BigIntegerCtrl_global::ChangeMoney(const std::string& haveGold) const { return changeMoney(haveGold); }

FH_COMPONENT(BigIntegerCtrl_global)

// ---- BigIntegerCtrl_kr -----------------------------------------------------------------

void BigIntegerCtrl_kr::fields(Fields& f) {
    f.field("BigData", BigData);
    f.required("MoneyText", MoneyText);
    f.operation("PlusBtn", this, &BigIntegerCtrl_kr::PlusBtn);
    f.operation("MinusBtn", this, &BigIntegerCtrl_kr::MinusBtn);
}

void BigIntegerCtrl_kr::onFirstActive() { show(); }

std::string BigIntegerCtrl_kr::ToStringKR(const BigNumber& n) { return toStringKR(n); }

void BigIntegerCtrl_kr::PlusBtn() { change(kStep); }
void BigIntegerCtrl_kr::MinusBtn() { change(-kStep); }

void BigIntegerCtrl_kr::onFrame() {
    // Each step also writes the store, and the pace follows the frame rate: 60 frames add
    // 6,000,000,000.
    if (input().keyHeld("s")) change(kStep);
}

void BigIntegerCtrl_kr::change(std::int64_t delta) {
    std::int64_t next = 0;
    // A step past either limit returns here, leaving the number, the stored text and the label as
    // they were.
    if (__builtin_add_overflow(BigData, delta, &next)) return;  // the bench stays within 64 bits
    BigData = next;
    prefs().setString(kSavedMoneyKey, std::to_string(BigData));
    const std::string stored = prefs().getString(kSavedMoneyKey);
    // Parsing as a BigNumber first lets both bad text and a number too long for 64 bits end in the
    // log line, with BigData keeping the new sum.
    const auto readBack = BigNumber::parse(stored);
    const auto value = readBack ? readBack->toInt64() : std::nullopt;
    if (value)
        BigData = *value;
    else
        logf("BigIntegerCtrl_kr: '{}' holds '{}', not a 64-bit number", kSavedMoneyKey, stored);
    show();
}

void BigIntegerCtrl_kr::show() { MoneyText->text = ToStringKR(BigNumber(BigData));
}

FH_COMPONENT(BigIntegerCtrl_kr)

// ---- TEST_01 -----------------------------------------------------------------------------

void TEST_01::fields(Fields& f) {
    f.field("MoneyData", MoneyData);
    f.required("MoneyText", MoneyText);
    f.operation("SaveMoney", this, &TEST_01::SaveMoney);
}

void TEST_01::onFirstActive() { MoneyText->text = changeMoney(prefs().getString(kSavedMoneyKey)); }

// The label is not redrawn here; it is filled on first activation.
void TEST_01::SaveMoney() { prefs().setString(kSavedMoneyKey, MoneyData); }

FH_COMPONENT(TEST_01)

}  // namespace fh
