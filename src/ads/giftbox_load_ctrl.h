#pragma once
// The gift box: turns up some 30-60 seconds into a run; its popup takes an ad step and
// then pays the diamonds of this run's reward.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class GiftboxLoad_Ctrl : public Component {
public:
    static constexpr float kEarliest = 30, kLatest = 60;
    static constexpr int kRewardCount = 5;
    // The diamonds of a gift whose ad has paid, until its collect button gives them:
    // a game ended in between finds the gift open at the next start.
    static constexpr const char* kPrizeKey = "GiftboxPrize_Quillnook";

    float giftTimer = 0;
    bool giftbool = true;
    Ref<GameObject> GiftPopupPanel;
    std::vector<Ref<GameObject>> giftbar;
    int rewardNum = 0;
    std::vector<int> dia;
    Ref<Button> BackBtn;
    Ref<GameObject> AdsBtn, RewardBtn;
    // The popup's words, in the run's language.
    Ref<Text> TitleText, InfoText, AdsBtnText, RewardBtnText;
    std::vector<Ref<Text>> diaText;  // the amount of each reward display

    static inline Ref<GiftboxLoad_Ctrl> instance;

    void giftbox_Btn();
    void giftbox_Close();
    void giftbox_AdsComplete();
    void giftbox_RewardBtn();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onFrame() override;

    // The stored diamonds of an open gift not yet collected (0: none).
    static int storedPrize();

private:
    void showInfo();
    void showOpen();
    void restoreOpenGift();
};

}  // namespace fh
