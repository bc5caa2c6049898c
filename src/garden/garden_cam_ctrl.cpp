/*
 * Switches between the Home and Garden views and keeps the current one in screenType, which other
 * code reads through currentView. A switch changes the garden camera, the canvas camera, the
 * "MainCamera" tag, the Home buttons and the view parts together, so that tag sits on one of the
 * two cameras at a time. The references must be wired before onCreate, because it already performs
 * a switch and the handlers use them unchecked.
 */
#include "garden/garden_cam_ctrl.h"

#include "platform/registry.h"
#include "shell/bottom_bg_bar.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

FH_COMPONENT(GardenCamCtrl)

void GardenCamCtrl::fields(Fields& f) {
    f.field("screenType", screenType);
    f.required("MainCam", MainCam);
    f.required("Cam_garden", Cam_garden);
    f.required("Canvas_9000", Canvas_9000);
    f.required("HomeBtnList", HomeBtnList);
    f.required("bottomBGbar", bottomBGbar);
    f.required("homeView", homeView);
    f.field("gardenView", gardenView);
    f.operation("OnClickBtn_Home", this, &GardenCamCtrl::OnClickBtn_Home);
    f.operation("OnClickBtn_Garden", this, &GardenCamCtrl::OnClickBtn_Garden);
    f.operation("BottomCloseBtnCheck", this, &GardenCamCtrl::BottomCloseBtnCheck);
}

void GardenCamCtrl::onCreate() {
    instance = Ref<GardenCamCtrl>(this);
    // the cameras start in the view the scene sets
    if (screenType == ScreenType::Garden)
        OnClickBtn_Garden();
    else
        OnClickBtn_Home();
}

ScreenType GardenCamCtrl::currentView() {
    GardenCamCtrl* ctrl = instance.get();
    // With no controller the view counts as Home.
    return ctrl ? ctrl->screenType : ScreenType::Home;
}

void GardenCamCtrl::OnClickBtn_Home() {
    screenType = ScreenType::Home;
    Cam_garden->setEnabled(false);
    Canvas_9000->camera = MainCam;
    MainCam->gameObject().tag = "MainCamera";
    Cam_garden->gameObject().tag = "Untagged";
    setHomeButtons(true);
    showHomeView(true);
}

void GardenCamCtrl::OnClickBtn_Garden() {
    screenType = ScreenType::Garden;
    Cam_garden->setEnabled(true);
    Canvas_9000->camera = Cam_garden;
    MainCam->gameObject().tag = "Untagged";
    Cam_garden->gameObject().tag = "MainCamera";
    setHomeButtons(false);
    showHomeView(false);
    // Also counted when onCreate starts the scene in the Garden view.
    countQuestAction(QuestAction::OpenGarden);
}

void GardenCamCtrl::showHomeView(bool on) {
    for (auto& part : homeView) part->setActive(on);
    for (auto& part : gardenView) part->setActive(!on);
}

void GardenCamCtrl::setHomeButtons(bool on) {
    for (auto& button : HomeBtnList) {
        button->interactable = on;
        // Switching off interactable alone is not enough: an image that stays a raycast target
        // would still catch the pointer.
        if (auto* image = button->gameObject().getComponent<Image>()) image->raycastTarget = on;
    }
}

// Tab 0 goes with the Home view and tab 1 with the Garden view, so the bar matches screenType
// again.
void GardenCamCtrl::BottomCloseBtnCheck() { selectBottomTab(screenType == ScreenType::Home ? 0 : 1); }

void GardenCamCtrl::selectBottomTab(int tab) { bottomBGbar->BottomButtonIcon(tab); }

}  // namespace fh
