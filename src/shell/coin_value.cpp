/*
 * Shows a reward as a short-lived text and keeps a fixed pool of such texts. CoinValueList makes
 * hidden copies of a template and hands out the first inactive one; the caller activates it and
 * calls showReward, which hides it again after a delay. Being inactive is what marks a text as
 * free, so nothing has to be handed back.
 */
#include "shell/coin_value.h"

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fh {

// Each limit belongs to the next band except the last: 7 gives 30, 9.5 gives 38, and exactly 11
// still gives 42.
std::optional<int> valueFontSize(float s) {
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
}

void CoinValue::onActivate() { value = "0"; }

Text* CoinValue::text() const {
    GameObject* first = gameObject().child(0);
    return first ? first->getComponent<Text>() : nullptr;
}

void CoinValue::showReward(const Reward& reward) {
    value = reward.amount.toString();
    // A diamond or pearl reward leaves the previous gold amount in place.
    if (reward.currency == Currency::Gold) valueBig = reward.amount;
    if (Text* t = text()) t->text = reward.shown();
    CamSizeCheck();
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
        text->setActive(false);
        objectList.emplace_back(text);
    }
}

// The test covers the whole hierarchy, so a text under a hidden parent also counts as free.
GameObject* CoinValueList::GetPoolObj_A() const {
    for (const Ref<GameObject>& text : objectList)
        if (GameObject* o = text.get(); o && !o->activeInHierarchy()) return o;
    return nullptr;
}

FH_COMPONENT(CoinValue)
FH_COMPONENT(CoinValueList)

}  // namespace fh
