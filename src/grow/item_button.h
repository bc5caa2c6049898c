#pragma once
// An item bought with gold, level 1 to 151, whose price and ticket price double with
// every level; each level bought adds its ticket price to the gold of a tap. Beside it
// a progress slider that raises the item's second level.
#include <string>
#include <vector>

#include "core/bignumber.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/task.h"
#include "platform/ui.h"

namespace fh {

// What the next level adds to a tap: "+5 gold per tap", "탭당 골드 +5".
std::string tapGainText(const BigNumber& ticket, bool korean);

class ItemButton : public Component {
public:
    static constexpr int kLastLevel = 151;

    int itemNum = 0;
    std::string itemName;
    int level = 1;
    int compartlevel = 1;
    bool isPurchased = false;
    BigNumber currentCost{1}, TicketCost{1};
    std::string startCurrentCost = "1", startTicketCost = "1";
    BigNumber costPow{2};
    Ref<Text> NameText, LevelText, TCostTitleText, TCostText, CostText, BuyText;
    Ref<Image> Btn;
    std::vector<Color> BtnColorList;  // 0: cannot afford, 1: can afford
    Ref<GameObject> TrainClear;

    // Loads and shows the item; runs when the item list is set up, before any refresh.
    void CSV_Start();
    void PurchaseItem();
    void UpdateItem();
    void UpdateUI();

    void fields(Fields& f) override;
    void onFirstActive() override;
    void onActivate() override;

private:
    Task RefreshLoop();
    TaskHandle refresh_;
    bool loaded_ = false;
};

class ItemBtnSlider : public Component {
public:
    static constexpr int kLastCompartLevel = 7;

    Ref<Slider> slider;
    Ref<ItemButton> itemButton;
    int max = 25;

    int current() const;
    void setCurrent(int value);

    void ItemSliderButton();

    void fields(Fields& f) override;
    void onFirstActive() override;

private:
    void show();
    std::string key = "Marbleton";
};

}  // namespace fh
