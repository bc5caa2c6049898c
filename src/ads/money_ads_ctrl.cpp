/*
 * Offers gold for watching an ad, on a panel with an asking page and a ready page. Yes sends the
 * player to the ad front, whose reward comes back through MoneyAdsPanel_complete. That stores the
 * gold under kPrizeKey, where it stays until OK credits it, even across runs. No and OK both end
 * in rest, which hides the offer until onFrame has counted maxtime down.
 */
#include "ads/money_ads_ctrl.h"

#include "ads/ad_mob_manager.h"
#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "ads/labels.h"
#include "platform/ui_show.h"
#include "shell/coins_manager.h"
#include "shell/language_ctrl.h"

namespace fh {

void MoneyAdsCtrl::fields(Fields& f) {
    f.required("MoneyAdsPanel", MoneyAdsPanel);
    f.required("MoneyAdsBtn", MoneyAdsBtn);
    f.field("MoneyAdsBtn_ok", MoneyAdsBtn_ok);
    f.required("moneyAdsBig", moneyAdsText_);
    f.field("maxtime", maxtime);
    f.field("MoneyAdsText_0", MoneyAdsText_0);
    f.field("MoneyAdsText_1", MoneyAdsText_1);
    f.field("YesText", YesText);
    f.field("NoText", NoText);
    f.field("OkText", OkText);
    f.operation("OnClickButton_On", this, &MoneyAdsCtrl::OnClickButton_On);
    f.operation("OnClickButton_yes", this, &MoneyAdsCtrl::OnClickButton_yes);
    f.operation("OnClickButton_no", this, &MoneyAdsCtrl::OnClickButton_no);
    f.operation("MoneyAdsPanel_complete", this, &MoneyAdsCtrl::MoneyAdsPanel_complete);
    f.operation("OnClickButton_ok", this, &MoneyAdsCtrl::OnClickButton_ok);
}

// The amount arrives as text through fields and is parsed here, before onFirstActive puts it in
// the captions.
void MoneyAdsCtrl::onCreate() {
    instance = Ref<MoneyAdsCtrl>(this);
    if (auto amount = BigNumber::parse(moneyAdsText_))
        moneyAdsBig = *amount;
    else
        logf("MoneyAdsCtrl: moneyAdsBig '{}' is not a whole number; the offer pays 0", moneyAdsText_);
}

BigNumber MoneyAdsCtrl::storedPrize() { return getBigNumber(kPrizeKey, BigNumber(0)); }

void MoneyAdsCtrl::onFirstActive() {
    updateTime = maxtime;
    // With an offer of 800 and 500 held from an earlier run, the question names 800 and the ready
    // page 500, which is what OK will pay.
    const BigNumber held = storedPrize();
    const std::string gold = moneyAdsBig.toString();  // digits only: unit letters read as English
    // a watched ad's gold from an earlier run is the one the ready page shows
    showAmounts(gold, held > BigNumber(0) ? held.toString() : gold);
    if (held > BigNumber(0)) {
        setShown(MoneyAdsBtn, true);
        logf("gold offer: {} gold of an earlier run's ad waits behind the offer button", held.toString());
    }
    bool korean = koreanLanguage();
    setLabel(YesText, korean ? "보기" : "Yes");
    setLabel(NoText, korean ? "아니요" : "No");
    setLabel(OkText, korean ? "받기" : "OK");
}

void MoneyAdsCtrl::showAmounts(const std::string& offered, const std::string& ready) {
    const bool korean = koreanLanguage();
    setLabel(MoneyAdsText_0,
             korean ? "광고를 보고 골드 " + offered + "을 받을까요?" : "Watch an ad for " + offered + " gold?");
    setLabel(MoneyAdsText_1, korean ? "골드 " + ready + "을 받았습니다!" : "You got " + ready + " gold!");
}

void MoneyAdsCtrl::onFrame() {
    if (!canSlider) return;
    updateTime -= float(deltaTime());
    // The test is strict: with maxtime 60 and frames of half a second, frame 120 reaches 0 and
    // frame 121 brings the button back.
    if (updateTime < 0) {
        canSlider = false;
        updateTime = maxtime;
        setShown(MoneyAdsBtn, true);  // the offer comes back after its rest
    }
}

void MoneyAdsCtrl::showPage(int page) {
    setShown(MoneyAdsPanel, true);
    if (!MoneyAdsPanel) return;
    // The panel's first two children are the pages, 0 asking and 1 ready; further children are
    // left as they are.
    for (int i = 0; i < MoneyAdsPanel->childCount() && i < 2; ++i) MoneyAdsPanel->child(i)->setActive(i == page);
}

// With a watched ad's gold waiting, the offer opens on its ready page.
void MoneyAdsCtrl::OnClickButton_On() { showPage(storedPrize() > BigNumber(0) ? 1 : 0); }

void MoneyAdsCtrl::OnClickButton_yes() {
    if (auto* front = AdMobManager::front()) front->VideoPlay_B();
}

// Starts the countdown in onFrame. Stored gold is not touched, so closing the ready page with No
// keeps it for the next opening.
void MoneyAdsCtrl::rest() {
    canSlider = true;
    updateTime = maxtime;
    setShown(MoneyAdsPanel, false);
    setShown(MoneyAdsBtn, false);
}

void MoneyAdsCtrl::OnClickButton_no() { rest(); }

// Gold already held keeps its amount and caption; a further ad does not add to it.
void MoneyAdsCtrl::MoneyAdsPanel_complete() {
    // the watched ad's gold is kept until collected (joins the ad's own batch)
    if (storedPrize() <= BigNumber(0)) {
        setBigNumber(kPrizeKey, moneyAdsBig);
        // The ready caption may still name an earlier run's amount, so it is rewritten with the
        // new one.
        showAmounts(moneyAdsBig.toString(), moneyAdsBig.toString());
    }
    showPage(1);
}

void MoneyAdsCtrl::OnClickButton_ok() {
    if (!isShown(MoneyAdsPanel)) return;  // collected once per ad
    const BigNumber held = storedPrize();
    // Held gold goes before the present offer: 500 stored pays 500 even if the scene now offers
    // 800.
    const BigNumber gold = held > BigNumber(0) ? held : moneyAdsBig;
    // the credit and the cleared gold go in together: paid once, whatever ends the game
    prefs().batch([&] {
        payReward(Reward::gold(gold), kRewardIcons, MoneyAdsBtn_ok.get());
        setBigNumber(kPrizeKey, BigNumber(0));
    });
    // Hiding the panel is what makes a second press of OK return at the check above.
    rest();
}

FH_COMPONENT(MoneyAdsCtrl)

}  // namespace fh
