/*
 * Pays rewards and plays the icon flight and amount text that go with them. grantReward is the
 * entry: it calls MissionCoinList_call, which borrows a value text from the pool, and
 * CoinListGet_All, which launches the icons and credits the amount. The balance does not wait for
 * the icons to land. Icons are reused: fly takes them from the front of a currency's queue, land
 * puts them back, and onDeactivate collects those still out. The count sets only the number of
 * icons, while value sets the amount paid.
 */
#include "shell/coins_manager.h"

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "shell/sound_ctrl.h"

namespace fh {

namespace {
// A substring match that respects case: "dia" is found in "diamond" but not in "Dia". A type that
// contains no currency name pays nothing.
bool names(const std::string& type, const char* currency) { return type.find(currency) != std::string::npos; }
}  // namespace

void CoinsManager::fields(Fields& f) {
    f.required("coinValueList", coinValueList);
    f.required("goldTextPos", goldTextPos);
    f.required("diaTextPos", diaTextPos);
    f.required("pearlTextPos", pearlTextPos);
    f.required("CoinRoot", CoinRoot);
    f.required("DiaRoot", DiaRoot);
    f.required("PearlRoot", PearlRoot);
    f.required("coinTemplate", coinTemplate);
    f.required("diaTemplate", diaTemplate);
    f.required("pearlTemplate", pearlTemplate);
    f.required("cointarget", cointarget);
    f.required("diatarget", diatarget);
    f.required("pearltarget", pearltarget);
    f.required("maxCoins", maxCoins);
    f.required("minAnimDuration", minAnimDuration);
    f.required("maxAnimDuration", maxAnimDuration);
    f.required("easeType", easeType);
    f.field("spread", spread);
}

void CoinsManager::onCreate() {
    instance = Ref<CoinsManager>(this);
    // This is the fallback destination for coins; fly replaces it with the target's present
    // position whenever the target exists.
    if (cointarget) CointargetPosition = cointarget->worldPosition();
    PrepareCoins();
}

// Each currency gets maxCoins icons of its own, so a value of 20 makes 60 in total. That is also
// the most that one currency can have in flight.
void CoinsManager::PrepareCoins() {
    for (int i = 0; i < maxCoins; ++i) {
        fill(coinTemplate, CoinRoot, coinsQueue, coinIcons_);
        fill(diaTemplate, DiaRoot, diasQueue, diaIcons_);
        fill(pearlTemplate, PearlRoot, pearlsQueue, pearlIcons_);
    }
}

// The queue holds the idle icons, while made keeps each icon created, so that onDeactivate can
// find the ones that have left the queue. Without a template or root the pool stays empty and
// rewards of that currency fly no icons.
void CoinsManager::fill(const Ref<GameObject>& iconTemplate, const Ref<GameObject>& root,
                        std::deque<Ref<GameObject>>& queue, std::vector<Ref<GameObject>>& made) {
    if (!iconTemplate || !root) return;
    GameObject* icon = gameObject().scene().copy(iconTemplate.get(), root.get(), false);
    icon->setActive(false);
    queue.emplace_back(icon);
    made.emplace_back(icon);
}

void CoinsManager::MissionCoinList_call(const std::string& type, int count, const std::string& value,
                                        GameObject* pos) {
    // With every value text showing, the reward is still credited; only its text is left out.
    GameObject* textObject = coinValueList ? coinValueList->GetPoolObj_A() : nullptr;
    CoinValue* valueText = textObject ? textObject->getComponent<CoinValue>() : nullptr;
    // Activation has to come before value is set, because CoinValue::onActivate writes "0" into
    // it; in the other order the reward would credit 0.
    if (valueText) textObject->setActive(true);
    // Each reward that comes this way scatters its icons by up to 1 unit, whatever spread held
    // before.
    spread = 1;
    if (valueText) valueText->value = value;
    CoinListGet_All(type, count, pos, valueText, value);
}

void CoinsManager::CoinListGet_All(const std::string& type, int count, GameObject* pos, CoinValue* valueText,
                                   const std::string& value) {
    // Without a source object no icons fly, but the reward is still credited below.
    if (pos) AddCoins(type, pos->worldPosition(), count);
    if (names(type, "coin")) show(valueText, goldTextPos, RewardCurrency::Gold, value);
    if (names(type, "dia")) show(valueText, diaTextPos, RewardCurrency::Dia, value);
    if (names(type, "pearl")) show(valueText, pearlTextPos, RewardCurrency::Pearl, value);
}

void CoinsManager::show(CoinValue* valueText, const Ref<GameObject>& at, RewardCurrency currency,
                        const std::string& value) {
    // Exactly one path pays: creditReward directly when there is no text, or the MissionClear
    // call, which credits through the text. Calling both would pay twice.
    if (!valueText) {
        creditReward(currency, value);
        return;
    }
    if (at) valueText->gameObject().setWorldPosition(at->worldPosition());
    switch (currency) {
    case RewardCurrency::Gold: valueText->MissionClearCoin(); break;
    case RewardCurrency::Dia: valueText->MissionClearDia(); break;
    case RewardCurrency::Pearl: valueText->MissionClearPearl(); break;
    }
}

void CoinsManager::AddCoins(const std::string& type, Vec3 startPosition, int amount) {
    if (names(type, "coin")) CoinAnimate(startPosition, amount);
    if (names(type, "dia")) DiaAnimate(startPosition, amount);
    if (names(type, "pearl")) PearlAnimate(startPosition, amount);
}

void CoinsManager::CoinAnimate(Vec3 start, int amount) { fly({cointarget, CointargetPosition, coinsQueue}, start, amount); }
void CoinsManager::DiaAnimate(Vec3 start, int amount) { fly({diatarget, DiatargetPosition, diasQueue}, start, amount); }
void CoinsManager::PearlAnimate(Vec3 start, int amount) {
    fly({pearltarget, PearltargetPosition, pearlsQueue}, start, amount);
}

void CoinsManager::fly(Flight flight, Vec3 start, int amount) {
    // read on every reward: a counter that moved is honoured
    if (flight.target) flight.destination = flight.target->worldPosition();
    if (amount <= 0) return;
    // the flights are tasks of this object: hidden, it could not bring its icons home
    if (!gameObject().activeInHierarchy()) return;
    for (int i = 0; i < amount; ++i) {
        // When the queue runs out, the rest of the amount flies no icon: 10 asked for with 6 idle
        // shows 6. The credited value is not affected.
        if (flight.queue.empty()) continue;
        Ref<GameObject> icon = flight.queue.front();
        flight.queue.pop_front();
        GameObject* o = icon.get();
        // An icon whose object is gone has already left the queue and is not put back, so the pool
        // shrinks by one.
        if (!o) continue;
        o->setActive(true);
        // With spread 1 and a start x of 5, an icon begins somewhere between 4 and 6, and y is
        // scattered in the same way.
        float rx = random().range(-spread, spread);
        float ry = random().range(-spread, spread);
        o->setWorldPosition({start.x + rx, start.y + ry, start.z});
        // Each icon draws its own flight time, so icons that start together can land apart.
        float seconds = random().range(minAnimDuration, maxAnimDuration);
        // The landing happens after fly has returned and its flight parameter is gone, so the
        // callback takes the address of the queue instead of reaching through flight.
        std::deque<Ref<GameObject>>* queue = &flight.queue;
        moveTo(*this, *o, flight.destination, seconds, easeType, [this, icon, queue] { land(icon, *queue); });
    }
}

void CoinsManager::land(const Ref<GameObject>& icon, std::deque<Ref<GameObject>>& queue) {
    if (GameObject* o = icon.get()) {
        // The icon is hidden before it is queued, as onDeactivate takes an active icon for one in
        // flight and would queue it a second time. The landing sound below plays once per icon, so
        // a reward of 5 icons asks for it five times.
        o->setActive(false);
        queue.push_back(icon);
    }
    if (BGSoundCtrl* sound = BGSoundCtrl::instance.get()) sound->CoinSound_On();
}

// With no manager in the scene the balance is still credited, but without icons or text; count and
// from then go unused.
void grantReward(const std::string& type, int count, const std::string& value, GameObject* from) {
    if (CoinsManager* coins = CoinsManager::instance.get()) {
        coins->MissionCoinList_call(type, count, value, from);
        return;
    }
    if (names(type, "coin")) creditReward(RewardCurrency::Gold, value);
    if (names(type, "dia")) creditReward(RewardCurrency::Dia, value);
    if (names(type, "pearl")) creditReward(RewardCurrency::Pearl, value);
}

// Hidden, the manager's flights stop where they are: their icons go home silently.
void CoinsManager::onDeactivate() {
    auto home = [](std::vector<Ref<GameObject>>& made, std::deque<Ref<GameObject>>& queue) {
        for (const Ref<GameObject>& icon : made) {
            GameObject* o = icon.get();
            // The test is activeSelf because an icon below a hidden parent is inactive in the
            // hierarchy even in mid-flight. Idle icons have their own flag off and are already
            // queued, so skipping them prevents duplicates: with 20 made and 5 out, just those 5
            // are added and the queue holds 20 again.
            if (!o || !o->activeSelf()) continue;
            o->setActive(false);
            queue.push_back(icon);
        }
    };
    home(coinIcons_, coinsQueue);
    home(diaIcons_, diasQueue);
    home(pearlIcons_, pearlsQueue);
}

FH_COMPONENT(CoinsManager)

}  // namespace fh
