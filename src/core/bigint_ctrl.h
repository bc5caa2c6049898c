#pragma once
// The gold text conversions as scene components: the shared BigIntegerCtrl_global that
// prices and reward labels go through, and two test benches (BigIntegerCtrl_kr, TEST_01)
// that show a stored amount in either form.
#include <cstdint>
#include <string>

#include "core/bignumber.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class BigIntegerCtrl_global : public Component {
public:
    // The one shared instance; none until one is created, and none again once it is gone.
    static inline Ref<BigIntegerCtrl_global> bigInteger;

    void onCreate() override;

    // "1500" -> "1.5A" (see changeMoney).
    std::string ChangeMoney(const std::string& haveGold) const;
};

class BigIntegerCtrl_kr : public Component {
public:
    static constexpr std::int64_t kStep = 100000000;

    std::int64_t BigData = 0;
    Ref<Text> MoneyText;

    void fields(Fields& f) override;
    void onFirstActive() override;
    void onFrame() override;  // holding S adds a step every frame

    static std::string ToStringKR(const BigNumber& n);

    void PlusBtn();
    void MinusBtn();

private:
    void change(std::int64_t delta);
    void show();
};

class TEST_01 : public Component {
public:
    std::string MoneyData = "0";
    Ref<Text> MoneyText;

    void fields(Fields& f) override;
    void onFirstActive() override;
    void SaveMoney();
};

}  // namespace fh
