/*
 * Credits a reward given as decimal text and shows the amount for a moment. A MissionClear call
 * leads through clear to creditReward, which parses the text, adds the amount to the
 * DataController and returns the string to display. The text objects are pooled: CoinValueList
 * copies them once from a template, and an inactive one is free for use. A caller has to activate
 * the object first and set value afterwards, since activation resets value to "0".
 */
#include "shell/coin_value.h"

#include <charconv>

#include "core/data_controller.h"
#include "core/number_text.h"
#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fh {

namespace {

// The whole string has to be a number that fits an int: "10" gives 10, while "", "-1", "1.5",
// "10x" and "3000000000" give none.
std::optional<int> parseCount(const std::string& value) {
    int n = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, n);
    if (value.empty() || ec != std::errc() || ptr != end || n < 0) return std::nullopt;
    return n;
}

}  // namespace

std::optional<std::string> creditReward(RewardCurrency currency, const std::string& value) {
    DataController& data = DataController::Instance();
    if (currency == RewardCurrency::Gold) {
        auto amount = BigNumber::parse(value);
        // A negative amount is refused along with unreadable text, so a reward cannot lower the
        // gold.
        if (!amount || amount->sign() < 0) {
            logf("reward: gold '{}' is not an amount; nothing credited", value);
            return std::nullopt;
        }
        data.setGold(data.gold() + *amount);
        return "+" + changeMoney(amount->toString());
    }
    auto count = parseCount(value);
    if (!count) {
        logf("reward: '{}' is not a count; nothing credited", value);
        return std::nullopt;
    }
    if (currency == RewardCurrency::Dia)
        data.setDia(saturatingAdd(data.Dia(), *count));
    else
        data.setPearl(saturatingAdd(data.Pearl(), *count));
    return "+" + std::to_string(*count);
}

std::optional<int> valueFontSize(float s) {
    // Each limit belongs to the next band, except the last: 6.9 gives 25, 7 gives 30, 10 gives 42,
    // and 11 still gives 42.
    if (s < 7) return 25;
    if (s < 8) return 30;
    if (s < 9) return 35;
    if (s < 10) return 38;
    if (s <= 11) return 42;
    return std::nullopt;
}

// ---- CoinValue ------------------------------------------------------------------------------

void CoinValue::fields(Fields& f) {
    f.required("camSize", camSize);
    f.operation("MissionClearCoin", this, &CoinValue::MissionClearCoin);
    f.operation("MissionClearDia", this, &CoinValue::MissionClearDia);
    f.operation("MissionClearPearl", this, &CoinValue::MissionClearPearl);
}

void CoinValue::onActivate() { value = "0"; }

Text* CoinValue::text() const {
    GameObject* first = gameObject().child(0);
    return first ? first->getComponent<Text>() : nullptr;
}

void CoinValue::MissionClearCoin() {
    // This only records the amount in valueBig; creditReward parses value again for the credit. If
    // the text does not parse, valueBig keeps its earlier amount.
    if (auto amount = BigNumber::parse(value)) valueBig = *amount;
    clear(RewardCurrency::Gold);
}
void CoinValue::MissionClearDia() { clear(RewardCurrency::Dia); }
void CoinValue::MissionClearPearl() { clear(RewardCurrency::Pearl); }

void CoinValue::clear(RewardCurrency currency) {
    std::optional<std::string> shown = creditReward(currency, value);
    if (!shown) {
        // Hiding at once returns the text to the pool. No delay is started on this path, so
        // otherwise it would stay active and count as in use.
        gameObject().setActive(false);
        return;
    }
    if (Text* t = text()) t->text = *shown;
    CamSizeCheck();
    // Hiding the object also frees it: GetPoolObj_A can hand it out again after this second.
    delay(kShowSeconds, [this] { gameObject().setActive(false); });
}

void CoinValue::CamSizeCheck() {
    Text* t = text();
    if (!t || !camSize) return;
    if (auto size = valueFontSize(camSize->orthographicSize)) t->fontSize = *size;
}

// ---- CoinValueList --------------------------------------------------------------------------

void CoinValueList::fields(Fields& f) {
    f.required("valueTemplate", valueTemplate);
    f.required("root", root);
}

void CoinValueList::onFirstActive() {
    if (!valueTemplate || !root) return;
    objectList.clear();
    for (int i = 0; i < kPoolSize; ++i) {
        GameObject* text = gameObject().scene().copy(valueTemplate.get(), root.get(), false);
        text->transform.localScale = {1, 1, 1};
        // A copy has to start inactive, or GetPoolObj_A would take it for one in use.
        text->setActive(false);
        objectList.emplace_back(text);
    }
}

GameObject* CoinValueList::GetPoolObj_A() const {
    for (const Ref<GameObject>& text : objectList)
        if (GameObject* o = text.get(); o && !o->activeInHierarchy()) return o;
    return nullptr;
}

FH_COMPONENT(CoinValue)
FH_COMPONENT(CoinValueList)

}  // namespace fh
