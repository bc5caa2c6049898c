#include "ads/giftbox_load_ctrl.h"

#include <string>

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "ads/labels.h"
#include "platform/ui_show.h"
#include "shell/coins_manager.h"
#include "shell/language_ctrl.h"
#include "timers/giftbox_timer_ctrl.h"

namespace fh {

void GiftboxLoad_Ctrl::fields(Fields& f) {
    f.field("giftbool", giftbool);
    f.required("GiftPopupPanel", GiftPopupPanel);
    f.required("giftbar", giftbar);
    f.required("dia", dia);
    f.required("BackBtn", BackBtn);
    f.required("AdsBtn", AdsBtn);
    f.required("RewardBtn", RewardBtn);
    f.field("TitleText", TitleText);
    f.field("InfoText", InfoText);
    f.field("AdsBtnText", AdsBtnText);
    f.field("RewardBtnText", RewardBtnText);
    f.field("diaText", diaText);
    f.operation("giftbox_Btn", this, &GiftboxLoad_Ctrl::giftbox_Btn);
    f.operation("giftbox_Close", this, &GiftboxLoad_Ctrl::giftbox_Close);
    f.operation("giftbox_AdsComplete", this, &GiftboxLoad_Ctrl::giftbox_AdsComplete);
    f.operation("giftbox_RewardBtn", this, &GiftboxLoad_Ctrl::giftbox_RewardBtn);
}

void GiftboxLoad_Ctrl::onCreate() { instance = Ref<GiftboxLoad_Ctrl>(this); }

void GiftboxLoad_Ctrl::onFirstActive() {
    giftTimer = random().range(kEarliest, kLatest);
    rewardNum = random().between(0, kRewardCount - 1);
    for (std::size_t i = 0; i < giftbar.size(); ++i) setShown(giftbar[i], int(i) == rewardNum);
    for (std::size_t i = 0; i < diaText.size() && i < dia.size(); ++i) setLabel(diaText[i], "x" + std::to_string(dia[i]));
    bool korean = koreanLanguage();
    setLabel(TitleText, korean ? "선물 상자" : "Gift box");
    showInfo();
    setLabel(AdsBtnText, korean ? "광고" : "Ads");
    setLabel(RewardBtnText, korean ? "받기" : "Get");
    restoreOpenGift();
}

int GiftboxLoad_Ctrl::storedPrize() { return getStoredInt(kPrizeKey, 0); }

// A gift opened by an earlier run's ad and not collected is this run's gift: the box
// stands in its place, open, and no other turns up.
void GiftboxLoad_Ctrl::restoreOpenGift() {
    const int prize = storedPrize();
    if (prize <= 0) return;
    giftbool = false;
    for (std::size_t i = 0; i < dia.size(); ++i)
        if (dia[i] == prize) rewardNum = int(i);
    for (std::size_t i = 0; i < giftbar.size(); ++i) setShown(giftbar[i], int(i) == rewardNum);
    // the amount the ad paid for, whatever the displays say now
    if (rewardNum >= 0 && std::size_t(rewardNum) < diaText.size())
        setLabel(diaText[std::size_t(rewardNum)], "x" + std::to_string(prize));
    if (auto* counter = gameObject().getComponent<GiftboxTimer_Ctrl>()) setShown(counter->giftbox, true);
    showOpen();
    logf("gift box: {} diamonds of an earlier run's ad wait to be collected", prize);
}

void GiftboxLoad_Ctrl::onFrame() {
    if (!giftbool) return;
    if (giftTimer > 0) {
        // The frame that ends the wait only counts: with 0.01 left and a frame of 0.016 the timer
        // drops to -0.006, and the box is asked for on the next frame.
        giftTimer -= float(deltaTime());
        return;
    }
    // at most one box a run: the counter shows it when it has one left
    if (auto* counter = gameObject().getComponent<GiftboxTimer_Ctrl>()) counter->KeyUse();
    giftbool = false;
}

// Before the ad the line asks for it; once the ad has paid, it says the gift is open.
void GiftboxLoad_Ctrl::showInfo() {
    const bool open = RewardBtn && isShown(RewardBtn);
    const bool korean = koreanLanguage();
    if (open)
        setLabel(InfoText, korean ? "선물이 열렸어요! 받으세요" : "The gift is open: take it!");
    else
        setLabel(InfoText, korean ? "광고를 보고 선물을 받으세요" : "Watch an ad to open the gift");
}

void GiftboxLoad_Ctrl::giftbox_Btn() {
    setShown(GiftPopupPanel, true);
    showInfo();
}

// Closing also takes the box away and clears giftbool, so it ends the offer for this run even
// without a payout.
void GiftboxLoad_Ctrl::giftbox_Close() {
    setShown(GiftPopupPanel, false);
    if (auto* counter = gameObject().getComponent<GiftboxTimer_Ctrl>()) setShown(counter->giftbox, false);
    giftbool = false;
}

void GiftboxLoad_Ctrl::showOpen() {
    if (BackBtn) BackBtn->interactable = false;
    setShown(AdsBtn, false);
    setShown(RewardBtn, true);
    showInfo();
}

void GiftboxLoad_Ctrl::giftbox_AdsComplete() {
    // the watched ad's gift is kept until collected (joins the ad's own batch)
    if (storedPrize() <= 0 && rewardNum >= 0 && rewardNum < int(dia.size()))
        prefs().setInt(kPrizeKey, dia[std::size_t(rewardNum)]);
    showOpen();
}

void GiftboxLoad_Ctrl::giftbox_RewardBtn() {
    if (!isShown(RewardBtn)) return;  // only after the ad step, and once
    int amount = storedPrize();
    if (amount <= 0 && rewardNum >= 0 && rewardNum < int(dia.size())) amount = dia[std::size_t(rewardNum)];
    // the credit and the cleared gift go in together: paid once, whatever ends the game
    prefs().batch([&] {
        if (amount > 0) payReward(Reward::dia(amount), amount, RewardBtn.get());
        prefs().setInt(kPrizeKey, 0);
    });
    if (BackBtn) BackBtn->interactable = true;
    setShown(AdsBtn, true);
    setShown(RewardBtn, false);
    giftbox_Close();
}

FH_COMPONENT(GiftboxLoad_Ctrl)

}  // namespace fh
