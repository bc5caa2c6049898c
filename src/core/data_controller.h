#pragma once
// The currencies and two global tuning values, each a property over the store; the
// diamond and pearl counters on screen; the button that adds gold.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bignumber.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class PrefsStore;
class UpgradeButton;
class ItemButton;

class DataController : public Component {
public:
    static constexpr const char* kMainScene = "MainScene_01";
    static constexpr const char* kMadeObjectName = "DataCountroller";
    // The rare chance of a draw, in percent: about one rare in 33 draws.
    static constexpr float kDefaultRarePercent = 3.f;

    std::vector<Ref<GameObject>> upgradeButtons;

    static inline Ref<DataController> instance;
    // The cached controller, else the scene's, else one made on a new object.
    static DataController& Instance();

    BigNumber gold() const;
    void setGold(const BigNumber& value);
    // How many times gold was set through this controller: the gold counter redraws only
    // when it moves, rather than reading a long number every frame.
    std::uint64_t goldChanges() const { return goldChanges_; }
    BigNumber goldPerClick() const;
    void setGoldPerClick(const BigNumber& value);
    int Dia() const;
    void setDia(int value);
    int Pearl() const;
    void setPearl(int value);
    float AutoSpeed() const;
    void setAutoSpeed(float value);
    float RarePercent() const;
    void setRarePercent(float value);

    void ResetScene();

    // The upgrade and item buttons' stored state and the upgrade effects, kept with the
    // growing loop they tune.
    void LoadUpgradeButton(UpgradeButton& button);
    void SaveUpgradeButton(const UpgradeButton& button);
    void LoadItemButton(ItemButton& item);
    void SaveItemButton(const ItemButton& item);
    // Once per item: a save from before items paid gets the tickets of the levels it
    // had bought added to the gold of a tap (a stored flag marks it done).
    void SettleItemTickets(const ItemButton& item);
    void UpgradCtrl(int number);
    // What an upgrade button shows: its quantity now and after one more purchase.
    void ShowUpgradeValues(UpgradeButton& button) const;

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    PrefsStore& store() const;
    std::string key = "Fernhollow";
    // read every frame by the counters on screen: built once, not per read
    std::string goldKey = "Gold" + key;
    std::string diaKey = "DiaCount_" + key;
    std::string pearlKey = "PearlCount_" + key;
    std::uint64_t goldChanges_ = 0;
};

class UIManager : public Component {
public:
    Ref<Text> DiaDisplayer;
    Ref<Text> PearlDisplayer;
    void fields(Fields& f) override;
    void onFrame() override;
};

class ClickButton : public Component {
public:
    void OnClick();
    void fields(Fields& f) override;
};

}  // namespace fh
