/*
 * Credits rewards to the player's balances and then plays their display. payReward is the way in:
 * it changes the balance first, and only then asks the manager, if there is one, for a text and
 * flying icons, so a display cut short costs the player nothing. Icons circulate between a queue
 * of idle ones and the flights, which take from the front and return to the back. A second list of
 * all icons made lets onDeactivate recover those still in the air.
 */
#include "shell/coins_manager.h"

#include <climits>

#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "shell/sound_ctrl.h"

namespace fh {

namespace {

// A count to add to a 32-bit balance: past the top is the top, where saturatingAdd
// then holds the balance.
int countOf(const BigNumber& amount) {
    // An amount that does not fit becomes INT_MAX: 3,000,000,000 is returned as 2,147,483,647.
    // Only the top is bounded, because payReward turns negative amounts away before they get here.
    auto wide = amount.toInt64();
    if (!wide || *wide > INT_MAX) return INT_MAX;
    return int(*wide);
}

void credit(const Reward& reward) {
    DataController& data = DataController::Instance();
    // Gold is added as a BigNumber with no ceiling, while diamonds and pearls are 32-bit counts
    // that stop at the top instead of wrapping round.
    prefs().batch([&] {
        switch (reward.currency) {
        case Currency::Gold: data.setGold(data.gold() + reward.amount); break;
        case Currency::Dia: data.setDia(saturatingAdd(data.Dia(), countOf(reward.amount))); break;
        case Currency::Pearl: data.setPearl(saturatingAdd(data.Pearl(), countOf(reward.amount))); break;
        }
    });
}

}  // namespace

// icons affects only the display, never the sum credited. Without a from object no icons fly, but
// the text can still appear.
void payReward(const Reward& reward, int icons, GameObject* from) {
    if (reward.amount.sign() < 0) {
        logf("reward: {} {} is below 0; nothing paid", reward.amount.toString(), currencyName(reward.currency));
        return;
    }
    if (reward.amount.isZero()) return;
    credit(reward);
    if (CoinsManager* coins = CoinsManager::instance.get()) coins->MissionCoinList_call(reward, icons, from);
}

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
    if (cointarget) CointargetPosition = cointarget->worldPosition();
    PrepareCoins();
}

// Makes maxCoins icons for each currency. It adds to the queues without emptying them, so a second
// call would enlarge the pools.
void CoinsManager::PrepareCoins() {
    for (int i = 0; i < maxCoins; ++i) {
        fill(coinTemplate, CoinRoot, coinsQueue, coinIcons_);
        fill(diaTemplate, DiaRoot, diasQueue, diaIcons_);
        fill(pearlTemplate, PearlRoot, pearlsQueue, pearlIcons_);
    }
}

void CoinsManager::fill(const Ref<GameObject>& iconTemplate, const Ref<GameObject>& root,
                        std::deque<Ref<GameObject>>& queue, std::vector<Ref<GameObject>>& made) {
    if (!iconTemplate || !root) return;
    GameObject* icon = gameObject().scene().copy(iconTemplate.get(), root.get(), false);
    icon->setActive(false);
    // The same icon goes into both lists: the queue holds it only while idle, the other list for
    // good.
    queue.emplace_back(icon);
    made.emplace_back(icon);
}

void CoinsManager::MissionCoinList_call(const Reward& reward, int count, GameObject* pos) {
    GameObject* textObject = coinValueList ? coinValueList->GetPoolObj_A() : nullptr;
    CoinValue* valueText = textObject ? textObject->getComponent<CoinValue>() : nullptr;
    // Activation has to come before showReward, because CoinValue resets its value to "0" when it
    // is activated. With every text in use valueText is null and only the icons are shown.
    if (valueText) textObject->setActive(true);
    // Replaces whatever spread the scene set, so these icons start within 1 unit of the source on
    // each axis.
    spread = 1;
    CoinListGet_All(reward, count, pos, valueText);
}

void CoinsManager::CoinListGet_All(const Reward& reward, int count, GameObject* pos, CoinValue* valueText) {
    // Icons start at the source object, whereas the text is placed at the counter of the reward's
    // currency.
    if (pos) AddCoins(reward.currency, pos->worldPosition(), count);
    if (!valueText) return;
    if (const Ref<GameObject>& at = textPos(reward.currency))
        valueText->gameObject().setWorldPosition(at->worldPosition());
    valueText->showReward(reward);
}

const Ref<GameObject>& CoinsManager::textPos(Currency currency) const {
    switch (currency) {
    case Currency::Gold: return goldTextPos;
    case Currency::Dia: return diaTextPos;
    case Currency::Pearl: break;
    }
    // Pearl leaves the switch to return here, so the function has a result on every path.
    return pearlTextPos;
}

void CoinsManager::AddCoins(Currency currency, Vec3 startPosition, int amount) {
    switch (currency) {
    case Currency::Gold: CoinAnimate(startPosition, amount); break;
    case Currency::Dia: DiaAnimate(startPosition, amount); break;
    case Currency::Pearl: PearlAnimate(startPosition, amount); break;
    }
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
        // A request larger than the idle supply just shows fewer icons: asking for 10 with 6 in
        // the queue sends 6.
        if (flight.queue.empty()) continue;
        Ref<GameObject> icon = flight.queue.front();
        flight.queue.pop_front();
        GameObject* o = icon.get();
        // An icon whose object no longer exists is dropped from the queue for good and uses up one
        // turn of the loop.
        if (!o) continue;
        o->setActive(true);
        float rx = scatter_.range(-spread, spread);
        float ry = scatter_.range(-spread, spread);
        o->setWorldPosition({start.x + rx, start.y + ry, start.z});
        // Each icon draws its own duration, so icons of one reward arrive spread over time rather
        // than together.
        float seconds = scatter_.range(minAnimDuration, maxAnimDuration);
        std::deque<Ref<GameObject>>* queue = &flight.queue;
        // The landing runs after this call has returned, so it carries the icon and the queue it
        // must go back to.
        moveTo(*this, *o, flight.destination, seconds, easeType, [this, icon, queue] { land(icon, *queue); });
    }
}

// Runs once for each finished flight, so the coin sound plays per icon, for all three currencies.
void CoinsManager::land(const Ref<GameObject>& icon, std::deque<Ref<GameObject>>& queue) {
    if (GameObject* o = icon.get()) {
        o->setActive(false);
        queue.push_back(icon);
    }
    if (BGSoundCtrl* sound = BGSoundCtrl::instance.get()) sound->CoinSound_On();
}

// Hidden, the manager's flights stop where they are: their icons go home silently.
void CoinsManager::onDeactivate() {
    auto home = [](std::vector<Ref<GameObject>>& made, std::deque<Ref<GameObject>>& queue) {
        for (const Ref<GameObject>& icon : made) {
            GameObject* o = icon.get();
            // An icon that is switched off is already in its queue, and pushing it again would let
            // two flights share it. activeSelf is used because an icon in flight under a hidden
            // parent would look idle to activeInHierarchy.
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
