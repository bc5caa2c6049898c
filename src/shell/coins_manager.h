#pragma once
// Rewards: payReward credits every reward of gold, diamonds or pearls at once; the
// reward flights then show it as a burst of currency icons flying to their counter,
// with a "+amount" text there.
#include <deque>
#include <string>
#include <vector>

#include "core/reward.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/tween.h"
#include "shell/coin_value.h"

namespace fh {

class CoinsManager : public Component {
public:
    Ref<CoinValueList> coinValueList;
    Ref<GameObject> goldTextPos, diaTextPos, pearlTextPos;
    Ref<GameObject> CoinRoot, DiaRoot, PearlRoot;
    Ref<GameObject> coinTemplate, diaTemplate, pearlTemplate;
    Ref<GameObject> cointarget, diatarget, pearltarget;
    int maxCoins = 10;  // icons per currency, made once
    std::deque<Ref<GameObject>> coinsQueue, diasQueue, pearlsQueue;  // idle icons
    float minAnimDuration = 0.5f, maxAnimDuration = 1;
    Ease easeType = Ease::InBack;
    float spread = 1;  // half-width of the icons' scatter around the start, world units
    Vec3 CointargetPosition, DiatargetPosition, PearltargetPosition;

    static inline Ref<CoinsManager> instance;

    // Shows a reward that payReward has credited: up to `count` icons fly from `pos` to
    // the counter of its currency and "+amount" shows beside it for a second. It credits
    // nothing. With every value text showing, only the text is left out.
    void MissionCoinList_call(const Reward& reward, int count, GameObject* pos);

    void CoinListGet_All(const Reward& reward, int count, GameObject* pos, CoinValue* valueText);
    void AddCoins(Currency currency, Vec3 startPosition, int amount);
    void CoinAnimate(Vec3 startPosition, int amount);
    void DiaAnimate(Vec3 startPosition, int amount);
    void PearlAnimate(Vec3 startPosition, int amount);
    void PrepareCoins();

    void fields(Fields& f) override;
    void onCreate() override;
    void onDeactivate() override;

private:
    struct Flight {
        Ref<GameObject>& target;
        Vec3& destination;
        std::deque<Ref<GameObject>>& queue;
    };
    void fly(Flight flight, Vec3 start, int amount);
    void fill(const Ref<GameObject>& iconTemplate, const Ref<GameObject>& root, std::deque<Ref<GameObject>>& queue,
              std::vector<Ref<GameObject>>& made);
    const Ref<GameObject>& textPos(Currency currency) const;
    void land(const Ref<GameObject>& icon, std::deque<Ref<GameObject>>& queue);

    std::vector<Ref<GameObject>> coinIcons_, diaIcons_, pearlIcons_;  // every icon made
    // The icons' scatter and flight times: draws of their own, so that showing a reward
    // never moves the game's draws (which plant the pot picks next).
    Random scatter_{0x5eed};
};

// Pays a reward: the one way every reward reaches the balances. It is credited at once,
// in one store batch (joining the caller's, so a claim and its claimed mark go in
// together), and then shown by the scene's reward flights, when it has them: up to
// `icons` icons fly from `from`. The credit never waits on a flight, a free value text
// or the manager, so a full pool, a hidden or missing manager, a scene reloaded or the
// game killed mid-flight leave it credited exactly once. An amount of 0 pays and shows
// nothing; one below 0 is refused, and said so in the log.
void payReward(const Reward& reward, int icons, GameObject* from);

}  // namespace fh
