/*
 * Runs a paid draw from button press to result popup. Both prices follow one path: the price and
 * the book are checked, then a single store batch holds the payment, the roll between the basic
 * and the rare list, and the outcome. A plant the player lacks becomes owned and goes into the
 * garden, while an owned one raises the duplicate counter, which is itself the second currency.
 * Result labels and the return of the buttons come later, on timers.
 */
#include "collection/draw_collection_ctrl.h"

#include "collection/box_percent_manager.h"
#include "collection/plants_collection_ctrl.h"
#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "garden/drag_and_drop.h"
#include "garden/tile_save_position.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "shell/language_ctrl.h"
#include "shell/sound_ctrl.h"
#include "platform/ui_show.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

FH_COMPONENT(DrawCollectionCtrl)

namespace {

void showPicture(const Ref<Image>& image, const CollectInfo& entry) {
    if (image && entry.image) image->sprite = entry.image->sprite;
}

void plant(int number, const std::string& letter) {
    if (PlantsCollectionCtrl* book = PlantsCollectionCtrl::instance.get()) book->plantInGarden(number, letter);
}

// The book with something to draw; a scene without one has nothing to sell.
PlantsCollectionCtrl* drawableBook() {
    // The basic list decides, because a rare result also falls back on it when the rare list is
    // empty.
    PlantsCollectionCtrl* book = PlantsCollectionCtrl::instance.get();
    return book && !book->collectBasicList.empty() ? book : nullptr;
}

}  // namespace

void DrawCollectionCtrl::fields(Fields& f) {
    f.required("DrawPlantsPanel", DrawPlantsPanel);
    f.required("PopupPlantsAni", PopupPlantsAni);
    f.required("PlantsImage", PlantsImage);
    f.required("PopupRareAni", PopupRareAni);
    f.required("RareImage", RareImage);
    f.required("BtnList", BtnList);
    f.required("ResultbarList", ResultbarList);
    f.required("RanPotIcon", RanPotIcon);
    f.required("DupText", DupText);
    f.operation("OnClickRareResult_Draw", this, &DrawCollectionCtrl::OnClickRareResult_Draw);
    f.operation("OnClickRareResult_Dup", this, &DrawCollectionCtrl::OnClickRareResult_Dup);
    f.operation("DrawPlantsPanel_on", this, &DrawCollectionCtrl::DrawPlantsPanel_on);
    f.operation("DrawPlantsPanel_off", this, &DrawCollectionCtrl::DrawPlantsPanel_off);
    f.operation("BtnList_on", this, &DrawCollectionCtrl::BtnList_on);
}

void DrawCollectionCtrl::onCreate() {
    instance = Ref<DrawCollectionCtrl>(this);
    // the draw pot rests until the first draw
    if (RanPotIcon) RanPotIcon->setEnabled(false);
}

int DrawCollectionCtrl::DupCurrent() const { return getStoredInt("DupCurrent_" + key, 0); }
void DrawCollectionCtrl::setDupCurrent(int value) { prefs().setInt("DupCurrent_" + key, value); }

// ---- the two draws ------------------------------------------------------------------

void DrawCollectionCtrl::OnClickRareResult_Draw() {
    DataController& data = DataController::Instance();
    if (data.Pearl() < kPearlPrice) {
        showWarning(kPearlWarning);
        return;
    }
    // Checked before the batch, so a scene with nothing to draw takes no pearls.
    if (!drawableBook()) return;
    // the price and what it bought go in together
    prefs().batch([&] {
        data.setPearl(data.Pearl() - kPearlPrice);
        startDraw();
        drawResult();
    });
}

void DrawCollectionCtrl::OnClickRareResult_Dup() {
    if (DupCurrent() < kDupPrice) {
        showWarning(kDupWarning);
        return;
    }
    if (!drawableBook()) return;
    prefs().batch([&] {
        startDraw();
        // Spent before the result is known, because a duplicate adds one back: from 12 the count
        // goes to 2, then to 3 if the plant is already owned.
        setDupCurrent(DupCurrent() - kDupPrice);
        InputDupText_Sync();
        drawResult();
    });
}

void DrawCollectionCtrl::startDraw() {
    hideLabels();
    if (RanPotIcon) RanPotIcon->setEnabled(true);
    for (auto& button : BtnList)
        if (button) button->interactable = false;
    // The name matches the operation registered in fields. The 1.5 seconds outlast the one second
    // showLabel waits, so a result's label is up before the next draw can start and hide it.
    invoke("BtnList_on", 1.5f);
    setShown(PopupPlantsAni, false);
    setShown(PopupRareAni, false);
}

void DrawCollectionCtrl::drawResult() {
    // Counted before the roll, so a draw that ends in a duplicate advances the quest as well.
    countQuestAction(QuestAction::Draw);
    const float percent = DataController::Instance().RarePercent();
    BoxPercentManager* chance = BoxPercentManager::instance.get();
    if (chance ? chance->GetThisChanceResult_Percentage(percent) : BoxPercentManager::roll(percent)) {
        logf("RareResult!");
        RareCollectResult();
    } else {
        GrowCollectResult();
    }
    if (BGSoundCtrl* sound = BGSoundCtrl::instance.get()) sound->RandomResultSound_On();
}

void DrawCollectionCtrl::BtnList_on() {
    for (auto& button : BtnList)
        if (button) button->interactable = true;
}

// ---- results ------------------------------------------------------------------------

void DrawCollectionCtrl::GrowCollectResult() {
    PlantsCollectionCtrl* book = drawableBook();
    if (!book) return;
    CollectInfo* entry = pickShown(book->collectBasicList);
    if (!entry) return;
    if (entry->isPurchased) {
        showDuplicate();
        return;
    }
    takeNew(*entry, true);
    setShown(PopupPlantsAni, true);
    setShown(PopupRareAni, false);
    plant(entry->Number, PlantsCollectionCtrl::plantLetter(entry->collectType));
    startTask(showLabel(kNewLabel));
}

void DrawCollectionCtrl::RareCollectResult() {
    PlantsCollectionCtrl* book = drawableBook();
    if (!book) return;
    // a book without rare entries gives a basic plant for the draw it was paid
    if (book->collectRareList.empty()) {
        GrowCollectResult();
        return;
    }
    CollectInfo* entry = pickRare(book->collectRareList);
    if (!entry) return;
    if (entry->isPurchased) {
        showDuplicate();
        return;
    }
    // An entry of another kind in the rare list becomes owned without raising its kind's counter.
    takeNew(*entry, entry->collectType == CollectType::Rare);
    // pickShown has filled only PlantsImage; the rare popup has its own image.
    showPicture(RareImage, *entry);
    setShown(PopupPlantsAni, false);
    setShown(PopupRareAni, true);
    plant(entry->Number, "R");
    startTask(showLabel(kRareLabel));
}

// Owned entries stay in the draw, each with the same chance.
CollectInfo* DrawCollectionCtrl::pickShown(const std::vector<Ref<CollectInfo>>& list) {
    // The list must not be empty, since the element is read with no size check; the callers test
    // that first. The picture is set even for an owned plant, because the duplicate popup shows
    // it.
    int index = random().range(0, int(list.size()));
    CollectInfo* entry = list[std::size_t(index)].get();
    if (entry) showPicture(PlantsImage, *entry);
    return entry;
}

// A rare result is a rare the player lacks while one is left; with all owned, any.
CollectInfo* DrawCollectionCtrl::pickRare(const std::vector<Ref<CollectInfo>>& list) {
    // With 20 rares of which 18 are owned, the roll is between the remaining 2.
    std::vector<Ref<CollectInfo>> missing;
    for (const auto& entry : list)
        if (entry && !entry->isPurchased) missing.push_back(entry);
    return pickShown(missing.empty() ? list : missing);
}

// Serves owned rares too: pickShown has already put their picture in the plain popup.
void DrawCollectionCtrl::showDuplicate() {
    countDuplicate();
    setShown(PopupPlantsAni, true);
    startTask(showLabel(kDupLabel));
}

void DrawCollectionCtrl::countDuplicate() {
    setDupCurrent(saturatingAdd(DupCurrent(), 1));
    InputDupText_Sync();
}

// The caller must have found the book and seen that the entry is not owned yet; neither is tested
// here, and a second call would raise the kind counter again.
void DrawCollectionCtrl::takeNew(CollectInfo& entry, bool countKind) {
    PlantsCollectionCtrl* book = PlantsCollectionCtrl::instance.get();
    entry.isPurchased = true;
    if (countKind) book->setCurrentOf(entry.collectType, saturatingAdd(book->currentOf(entry.collectType), 1));
    // Has to come before LoadAndTint, which reads the owned flag back from the store and would
    // otherwise tint the plant as not owned.
    book->SaveCollectButton(entry);
    entry.LoadAndTint();
    book->CollectSlider_sync();
}

// ---- labels, counter and window -----------------------------------------------------

void DrawCollectionCtrl::hideLabels() {
    for (auto& label : ResultbarList) setShown(label, false);
}

Task DrawCollectionCtrl::showLabel(int label) {
    co_await waitSeconds(1);
    // A scene with fewer labels than the result asks for shows none.
    if (label >= 0 && label < int(ResultbarList.size())) setShown(ResultbarList[std::size_t(label)], true);
}

void DrawCollectionCtrl::InputDupText_Sync() {
    Language_Ctrl* texts = Language_Ctrl::instance.get();
    std::string word = texts ? texts->DrawDupStr_1 : "Dup";
    // Gives "Dup" with "3/10" below it when no language component exists; unspent duplicates can
    // exceed the price, as in "12/10".
    setText(DupText, word + "\n" + std::to_string(DupCurrent()) + "/" + std::to_string(kDupPrice));
}

void DrawCollectionCtrl::DrawPlantsPanel_on() {
    setShown(DrawPlantsPanel, true);
    hideLabels();
    InputDupText_Sync();
}

void DrawCollectionCtrl::DrawPlantsPanel_off() {
    setShown(DrawPlantsPanel, false);
    setShown(PopupPlantsAni, false);
    setShown(PopupRareAni, false);
    if (!RanPotIcon) return;
    RanPotIcon->setEnabled(false);
    // Reset after the animator is off, so closing in mid-animation does not leave the pot at an
    // in-between size.
    RanPotIcon->gameObject().transform.localScale = {1, 1, 1};
}

}  // namespace fh
