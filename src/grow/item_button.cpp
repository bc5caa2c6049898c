/*
 * Sells an item for gold and keeps its texts and button colour current. CSV_Start reads the stored
 * level and prices through the DataController and sets loaded_, which UpdateUI and PurchaseItem
 * test before doing anything. A purchase changes gold, tap income, level and prices in one batch,
 * and a task repaints once a second because gold also changes outside this item. The slider keeps
 * a stored count of its own and changes nothing in the item but compartlevel.
 */
#include "grow/item_button.h"

#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "grow/upgrade_button.h"
#include "platform/registry.h"
#include "platform/engine.h"
#include "platform/ui_show.h"
#include "quests/main_quest_ctrl.h"
#include "shell/gm.h"
#include "shell/language_ctrl.h"

namespace fh {

FH_COMPONENT(ItemButton)
FH_COMPONENT(ItemBtnSlider)

void ItemButton::fields(Fields& f) {
    f.required("itemNum", itemNum);
    f.required("itemName", itemName);
    f.field("startCurrentCost", startCurrentCost);
    f.field("startTicketCost", startTicketCost);
    f.required("NameText", NameText);
    f.required("LevelText", LevelText);
    f.required("TCostTitleText", TCostTitleText);
    f.required("TCostText", TCostText);
    f.required("CostText", CostText);
    f.required("BuyText", BuyText);
    f.required("Btn", Btn);
    f.required("BtnColorList", BtnColorList);
    f.required("TrainClear", TrainClear);
    f.operation("CSV_Start", this, &ItemButton::CSV_Start);
    f.operation("PurchaseItem", this, &ItemButton::PurchaseItem);
}

void ItemButton::onFirstActive() {
    // The name shown is the item's number; itemName is the prefix of its stored keys.
    setText(NameText, std::to_string(itemNum));
    setText(LevelText, std::to_string(level));
    setText(TCostTitleText, koreanLanguage() ? "티켓 수익" : "Ticket price");
    refresh_ = startTask(RefreshLoop());
}

// The refresh stops while the panel is hidden and starts again with each opening.
void ItemButton::onActivate() {
    // Empty until onFirstActive has started the loop, so an earlier activation starts no second
    // one.
    if (!refresh_) return;
    stopTask(refresh_);
    refresh_ = startTask(RefreshLoop());
}

Task ItemButton::RefreshLoop() {
    for (;;) {
        co_await waitSeconds(1);
        UpdateUI();
    }
}

std::string tapGainText(const BigNumber& ticket, bool korean) {
    const std::string amount = moneyText(ticket);
    return korean ? "탭당 골드 +" + amount : "+" + amount + " gold per tap";
}

void ItemButton::CSV_Start() {
    DataController& data = DataController::Instance();
    // from here on every key of the item exists
    data.LoadItemButton(*this);
    data.SaveItemButton(*this);
    data.LoadItemButton(*this);
    data.SettleItemTickets(*this);
    loaded_ = true;
    setText(LevelText, std::to_string(level));
    UpdateUI();
    if (isPurchased) setShown(TrainClear, true);
}

void ItemButton::UpdateUI() {
    // an item not yet set up shows and sells nothing
    if (!loaded_) return;
    setText(CostText, moneyText(currentCost));
    setText(TCostText, tapGainText(TicketCost, koreanLanguage()));
    const bool affordable = affords(DataController::Instance().gold(), currentCost);
    if (Btn) paintBuyButton(&Btn->gameObject(), BtnColorList, affordable);
    // Item 1 reads "Upgrade" from level 1, the others read "Buy" until level 2.
    const bool upgradeWord = level >= 2 || itemNum == 1;
    const bool korean = koreanLanguage();
    setText(BuyText, upgradeWord ? (korean ? "업그레이드" : "Upgrade") : (korean ? "구매" : "Buy"));
}

void ItemButton::PurchaseItem() {
    if (!loaded_ || level >= kLastLevel) return;
    DataController& data = DataController::Instance();
    if (!affords(data.gold(), currentCost)) {
        showWarning(kGoldWarning);
        return;
    }
    // the gold, the level, what a tap earns and the next prices go in together
    prefs().batch([&] {
        // Price and ticket are used before UpdateItem doubles them: with both at 1, gold falls by
        // 1, a tap gains 1, and the next level then costs 2 and adds 2.
        data.setGold(data.gold() - currentCost);
        // the level bought pays its ticket on every tap from now on
        data.setGoldPerClick(data.goldPerClick() + TicketCost);
        level += 1;
        setText(LevelText, std::to_string(level));
        UpdateItem();
        UpdateUI();
        if (MainQuest_Ctrl* quests = MainQuest_Ctrl::instance.get()) quests->ItemPurchased(itemNum);
        if (level >= kLastLevel) {
            isPurchased = true;
            setShown(TrainClear, true);
        }
        // Saved last, so the stored isPurchased already includes a purchase that reached level
        // 151.
        data.SaveItemButton(*this);
    });
}

void ItemButton::UpdateItem() {
    currentCost *= costPow;
    TicketCost *= costPow;
}

// ---- the progress slider ------------------------------------------------------------

void ItemBtnSlider::fields(Fields& f) {
    f.required("slider", slider);
    f.required("itemButton", itemButton);
    f.field("max", max);
    f.operation("ItemSliderButton", this, &ItemBtnSlider::ItemSliderButton);
}

// The object's name is part of the key: a renamed slider starts again at 1.
int ItemBtnSlider::current() const { return getStoredInt("slidercurrent_" + key + gameObject().name, 1); }
void ItemBtnSlider::setCurrent(int value) { prefs().setInt("slidercurrent_" + key + gameObject().name, value); }

void ItemBtnSlider::onFirstActive() { show(); }

void ItemBtnSlider::ItemSliderButton() {
    // With max 25, 24 presses take the count from 1 to 25, and the next one raises compartlevel
    // and returns the count to 1. At compartlevel 7 the bar stays full.
    if (current() < max) {
        setCurrent(current() + 1);
    } else if (itemButton && itemButton->compartlevel < kLastCompartLevel) {
        itemButton->compartlevel += 1;
        DataController::Instance().SaveItemButton(*itemButton);
        setCurrent(1);
    }
    show();
}

void ItemBtnSlider::show() {
    // A max of 0 would divide by zero; the casts keep the fraction, 5 of 25 giving 0.2.
    if (slider && max > 0) slider->setValue(float(current()) / float(max));
}

}  // namespace fh
