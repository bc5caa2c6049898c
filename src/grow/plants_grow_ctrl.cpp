/*
 * Turns taps on the pot into stored growth and shows what goes with it: rain, the bounce, pearls
 * and the new-plant popup. OnClickBtn_Tap filters a tap and hands it to the slider, while
 * KeyCheckGrowTap does the counting and, at the last step, has the plant recorded and the pot
 * emptied. Rain drops come from a fixed pool, and the popup waits in a task of its own until
 * nothing is pressed or in front of it. A running speed boost doubles the growth of a tap and
 * speeds up the popup.
 */
#include "grow/plants_grow_ctrl.h"

#include "collection/plants_collection_ctrl.h"
#include "core/prefs_values.h"
#include "garden/drag_and_drop.h"
#include "grow/balance_controller.h"
#include "grow/plants_grow_slider.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/registry.h"
#include "shell/coins_manager.h"
#include "shell/gm.h"
#include "timers/seed_speed_timer.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

FH_COMPONENT(PlantsGrowCtrl)

void PlantsGrowCtrl::fields(Fields& f) {
    f.required("MainPot", MainPot);
    f.required("SproutImage", SproutImage);
    f.required("SproutImageList", SproutImageList);
    f.required("StartSeed", StartSeed);
    f.required("RainRoot", RainRoot);
    f.required("RainPref", RainPref);
    f.field("objectList", objectList);
    f.required("PopupPlantsPanel", PopupPlantsPanel);
    f.required("PlantsImage", PlantsImage);
    f.required("OkButton", OkButton);
    f.required("PopupPlantsAni", PopupPlantsAni);
    f.required("PearlPos", PearlPos);
    f.required("PearlObjFX", PearlObjFX);
    f.required("plantsGrowSlider", plantsGrowSlider);
    f.required("seedSpeedTimer", seedSpeedTimer);
    f.operation("OnClickBtn_Tap", this, &PlantsGrowCtrl::OnClickBtn_Tap);
    f.operation("GrowInitialize", this, &PlantsGrowCtrl::GrowInitialize);
    f.operation("OnClickCreateRain", this, &PlantsGrowCtrl::OnClickCreateRain);
    f.operation("PopupPlantsPanel_Open", this, &PlantsGrowCtrl::PopupPlantsPanel_Open);
    f.operation("PopupPlantsPanel_Close", this, &PlantsGrowCtrl::PopupPlantsPanel_Close);
    f.operation("ResultPearlGet", this, &PlantsGrowCtrl::ResultPearlGet);
    f.operation("StartSeedAni_On", this, &PlantsGrowCtrl::StartSeedAni_On);
}

void PlantsGrowCtrl::onCreate() { instance = Ref<PlantsGrowCtrl>(this); }

void PlantsGrowCtrl::onFirstActive() {
    plantsGrowSlider->SliderStart();
    buildRainPool();
}

int PlantsGrowCtrl::GrowCurrent() const { return getStoredInt("GrowCurrent_" + key, 0); }
void PlantsGrowCtrl::setGrowCurrent(int value) { prefs().setInt("GrowCurrent_" + key, value); }
int PlantsGrowCtrl::GrowMax() const { return getStoredInt("GrowMax_" + key, 50); }
void PlantsGrowCtrl::setGrowMax(int value) { prefs().setInt("GrowMax_" + key, value); }

// Auto-grow passes type 1. Only type 0 counts for the tap quest here and makes the pot bounce in
// KeyCheckGrowTap; a drag in progress drops both kinds.
void PlantsGrowCtrl::OnClickBtn_Tap(int type) {
    DragAndDrop* drag = DragAndDrop::Instance();
    if (drag && drag->target) return;
    if (type == 0) countQuestAction(QuestAction::TapPot);
    plantsGrowSlider->PerZeroCheck(type);
}

void PlantsGrowCtrl::KeyCheckGrowTap(int type) {
    // From 0 with a target of 50, 49 taps raise the count to 49 and the fiftieth completes the
    // plant. Under the boost 48 becomes 50, past the limit of 49, and the next tap still completes
    // it.
    if (GrowCurrent() < GrowMax() - 1) {
        setGrowCurrent(GrowCurrent() + 1);
        if (boostRunning()) {
            setGrowCurrent(GrowCurrent() + 1);
            startTask(CreateRainDelay());
        }
        // The slider holds a copy of count and target taken in this call, so it has to follow both
        // steps of a boosted tap.
        plantsGrowSlider->SliderStart();
        OnClickCreateRain();
    } else {
        // The plant is complete: the book records it before the next target is drawn,
        // and both go in together, so a kill never leaves a full pot with the plant
        // already in the book.
        prefs().batch([&] {
            if (auto* book = PlantsCollectionCtrl::instance.get()) book->GrowCollectResult();
            countQuestAction(QuestAction::Collect);
            GrowInitialize();
        });
    }
    if (type == 0) startTask(MainPotScale());
}

bool PlantsGrowCtrl::boostRunning() const { return seedSpeedTimer->canSlider; }

void PlantsGrowCtrl::GrowInitialize() {
    setGrowCurrent(0);
    // Comes before SliderStart because the target may change here; without a balance controller
    // the old target stays.
    if (auto* balance = BalanceController::instance.get()) balance->BalanceLevelDesign();
    plantsGrowSlider->SliderStart();
}

void PlantsGrowCtrl::showSproutStage(int stage) {
    // Tested before the cast, which would turn -1 into a huge index; a stage without a picture
    // keeps the current one.
    if (stage < 0 || stage >= int(SproutImageList.size())) return;
    SproutImage->sprite = SproutImageList[std::size_t(stage)];
}

// ---- rain ---------------------------------------------------------------------------

void PlantsGrowCtrl::buildRainPool() {
    objectList.clear();
    for (int i = 0; i < kRainPoolSize; ++i) {
        GameObject* drop = gameObject().scene().copy(RainPref.get(), RainRoot.get(), false);
        drop->transform.localScale = {1, 1, 1};
        drop->setActive(false);
        objectList.emplace_back(drop);
    }
}

GameObject* PlantsGrowCtrl::GetPoolObj_A() {
    for (auto& drop : objectList)
        if (!drop->activeSelf()) return drop.get();
    return nullptr;
}

void PlantsGrowCtrl::OnClickCreateRain() {
    GameObject* drop = GetPoolObj_A();
    // With all 30 drops in use this one is left out; the growth step does not wait for it.
    if (!drop) return;
    drop->setActive(true);
    float x = random().range(-125.f, 125.f);
    float y = random().range(-70.f, -30.f);
    // A reused drop still stands where its last fall ended, so each use gives it a new place
    // relative to its parent.
    drop->transform.localPosition = {x, y, 0};
}

Task PlantsGrowCtrl::CreateRainDelay() {
    co_await waitSeconds(0.25);
    OnClickCreateRain();
}

// ---- the pot's little shows ---------------------------------------------------------

Task PlantsGrowCtrl::MainPotScale() {
    // Fixed scales rather than factors: bounces in quick succession do not add up, and the pot
    // ends at 1.
    MainPot->transform.localScale = {1.1f, 1.1f, 1.1f};
    co_await waitSeconds(0.1);
    MainPot->transform.localScale = {1, 1, 1};
}

void PlantsGrowCtrl::restart(GameObject* effect) {
    effect->setActive(false);
    effect->setActive(true);
}

void PlantsGrowCtrl::StartSeedAni_On() { restart(StartSeed.get()); }

// ---- the new-plant popup -------------------------------------------------------------

void PlantsGrowCtrl::PopupPlantsPanel_Open() {
    // the picture is already the newest plant's, so one waiting popup is enough
    if (!popupWait_) popupWait_ = startTask(PopupWhenClear());
}

Task PlantsGrowCtrl::PopupWhenClear() {
    // a tap meant for a control as the plant arrives must reach it, not the popup's dim layer
    double quiet = 0;
    // The panel test runs only once the quiet time is reached. A press after 0.2 seconds sets
    // quiet back to 0 and a full 0.3 must pass again; a panel in front holds the popup back
    // without resetting the time.
    while (quiet < kPopupQuietSeconds || panelInFrontOfPopup()) {
        co_await nextFrame();
        const Input& in = input();
        quiet = in.pointerHeld() || in.pointerDown() || in.touchCount() > 0 ? 0 : quiet + deltaTime();
    }
    // Emptied so that the next PopupPlantsPanel_Open starts a new wait.
    popupWait_ = {};
    showPopup();
}

// A panel in front of the popup: a later one of its siblings, or of their direct
// children, whose picture takes presses over the whole popup (a panel's dim layer), or a
// canvas drawn over the scene's own (the ad video, the saved game's fault).
bool PlantsGrowCtrl::panelInFrontOfPopup() const {
    GameObject* popup = PopupPlantsPanel.get();
    if (!popup || !popup->parent()) return false;
    const Vec2 size = popup->transform.size;
    auto covers = [&](const GameObject& o) {
        const Image* image = o.getEnabledComponent<Image>();
        return o.activeInHierarchy() && image && image->raycastTarget && image->color.a > 0 &&
               o.transform.size.x >= size.x && o.transform.size.y >= size.y;
    };
    bool later = false;
    for (const auto& sibling : popup->parent()->children()) {
        // Children later in the list are drawn in front, so siblings before the popup are passed
        // over.
        if (sibling.get() == popup) {
            later = true;
            continue;
        }
        if (!later || !sibling->activeInHierarchy()) continue;
        if (covers(*sibling)) return true;
        for (const auto& child : sibling->children())
            if (covers(*child)) return true;
    }
    const GameObject* root = popup;
    while (root->parent()) root = root->parent();
    const Canvas* own = root->getComponent<Canvas>();
    for (const auto& other : engine().scene().roots()) {
        const Canvas* canvas = other->getEnabledComponent<Canvas>();
        // With the popup's own canvas at order 0, another at 0 is skipped and one at 1 is
        // examined. If the popup's root has no canvas, every other active one is examined.
        if (other.get() == root || !canvas || !other->activeInHierarchy() || (own && canvas->sortingOrder <= own->sortingOrder))
            continue;
        if (covers(*other)) return true;
        for (const auto& child : other->children())
            if (covers(*child)) return true;
    }
    return false;
}

void PlantsGrowCtrl::showPopup() {
    if (PopupPlantsPanel->activeSelf()) PopupPlantsPanel->setActive(false);
    PopupPlantsPanel->setActive(true);
    if (boostRunning()) {
        OkButton->interactable = true;
        PopupPlantsAni->speed = 10;
        return;
    }
    OkButton->interactable = false;
    PopupPlantsAni->speed = 1;
    startTask(OkButton_True());
    ReviewTotalCheck(0);
}

void PlantsGrowCtrl::PopupPlantsPanel_Close() {
    // A popup still waiting would otherwise open after this close.
    stopTask(popupWait_);
    popupWait_ = {};
    PopupPlantsPanel->setActive(false);
    ReviewTotalCheck(1);
}

Task PlantsGrowCtrl::OkButton_True() {
    co_await waitSeconds(1.6);
    OkButton->interactable = true;
}

void PlantsGrowCtrl::ReviewTotalCheck(int kind) {
    auto* book = PlantsCollectionCtrl::instance.get();
    // Acts at a total of exactly 8: opening the popup passes kind 0, closing it kind 1. Under the
    // boost showPopup returns before making this call.
    if (!book || book->totalCollected() != 8) return;
    if (kind == 1)
        GM::Instance().ReviewWindow_Open();
    else if (kind == 0)
        GM::Instance().ReviewIconList_Find();
}

void PlantsGrowCtrl::ResultPearlGet() {
    // Drawn once, so the reward and the amount passed beside it agree.
    int amount = random().between(5, 9);
    payReward(Reward::pearl(amount), amount, PearlPos.get());
    restart(PearlObjFX.get());
}

}  // namespace fh
