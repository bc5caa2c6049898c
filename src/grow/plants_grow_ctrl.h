#pragma once
// The pot: taps, growth steps, rain drops, the bounce, the seed animation and the
// new-plant popup. Its state is the two stored integers GrowCurrent and GrowMax.
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/task.h"
#include "platform/ui.h"

namespace fh {

class PlantsGrowSlider;
class SeedSpeedTimer;

class PlantsGrowCtrl : public Component {
public:
    static inline Ref<PlantsGrowCtrl> instance;

    static constexpr int kRainPoolSize = 30;

    Ref<GameObject> MainPot;
    Ref<Image> SproutImage;
    std::vector<Sprite> SproutImageList;
    Ref<GameObject> StartSeed;
    Ref<GameObject> RainRoot;
    Ref<GameObject> RainPref;
    std::vector<Ref<GameObject>> objectList;
    Ref<GameObject> PopupPlantsPanel;
    Ref<Image> PlantsImage;
    Ref<Button> OkButton;
    Ref<Animator> PopupPlantsAni;
    Ref<GameObject> PearlPos;
    Ref<GameObject> PearlObjFX;
    Ref<PlantsGrowSlider> plantsGrowSlider;
    Ref<SeedSpeedTimer> seedSpeedTimer;  // the speed boost: only its canSlider is read

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

    // Stored growth count and target of the plant in the pot.
    int GrowCurrent() const;
    void setGrowCurrent(int value);
    int GrowMax() const;
    void setGrowMax(int value);

    void OnClickBtn_Tap(int type);
    void KeyCheckGrowTap(int type);
    void GrowInitialize();
    void OnClickCreateRain();
    GameObject* GetPoolObj_A();
    // The new-plant popup shows once no press came for kPopupQuietSeconds and no panel
    // stands in front of it; until then it waits, only the newest plant's.
    static constexpr double kPopupQuietSeconds = 0.3;
    void PopupPlantsPanel_Open();
    void PopupPlantsPanel_Close();
    void ResultPearlGet();
    void StartSeedAni_On();
    void ReviewTotalCheck(int kind);

    void showSproutStage(int stage);

private:
    bool boostRunning() const;
    Task MainPotScale();
    Task CreateRainDelay();
    Task OkButton_True();
    Task PopupWhenClear();
    void showPopup();
    bool panelInFrontOfPopup() const;
    TaskHandle popupWait_;
    void buildRainPool();
    static void restart(GameObject* effect);

    std::string key = "Fernhollow";
};

}  // namespace fh
