#pragma once
// Reward flights: every reward of gold, diamonds or pearls is credited at once and shown
// as a burst of currency icons flying to their counter, with a "+amount" text there.
#include <deque>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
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

    // Credits `value` of the currency that `type` names ("coin", "dia" or "pearl") at
    // once, flies up to `count` icons from `pos` to its counter and shows "+value" there.
    // The credit never depends on the icons or on a free value text.
    void MissionCoinList_call(const std::string& type, int count, const std::string& value, GameObject* pos);

    void CoinListGet_All(const std::string& type, int count, GameObject* pos, CoinValue* valueText,
                         const std::string& value);
    void AddCoins(const std::string& type, Vec3 startPosition, int amount);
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
    void show(CoinValue* valueText, const Ref<GameObject>& at, RewardCurrency currency, const std::string& value);
    void land(const Ref<GameObject>& icon, std::deque<Ref<GameObject>>& queue);

    std::vector<Ref<GameObject>> coinIcons_, diaIcons_, pearlIcons_;  // every icon made
};

// A reward from `from`: through the scene's reward flights, or, in a scene that has
// none, credited all the same.
void grantReward(const std::string& type, int count, const std::string& value, GameObject* from);

}  // namespace fh
