#pragma once
// The view switcher: home or garden, which camera is the main one, the home buttons.
#include <vector>

#include "garden/screen_type.h"
#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fh {

class BottomBGbar;

class GardenCamCtrl : public Component {
public:
    static inline Ref<GardenCamCtrl> instance;

    ScreenType screenType = ScreenType::Home;
    Ref<Camera> MainCam;
    Ref<Camera> Cam_garden;
    Ref<Canvas> Canvas_9000;
    std::vector<Ref<Button>> HomeBtnList;
    Ref<BottomBGbar> bottomBGbar;
    // The home screen's own content, which shares the canvas with the bars and panels
    // and is hidden while the garden is shown (nothing in it may run a long task).
    std::vector<Ref<GameObject>> homeView;
    // The garden's own controls, shown only while the garden is.
    std::vector<Ref<GameObject>> gardenView;

    void fields(Fields& f) override;
    void onCreate() override;

    void OnClickBtn_Home();
    void OnClickBtn_Garden();
    void BottomCloseBtnCheck();

    // The current view; Home when there is no switcher in the scene.
    static ScreenType currentView();

private:
    void setHomeButtons(bool on);
    void showHomeView(bool on);  // and the garden's controls the other way round
    void selectBottomTab(int tab);
};

}  // namespace fh
