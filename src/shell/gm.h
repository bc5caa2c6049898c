#pragma once
// The game manager: the loading panel, the option, shop, review and exit panels, the
// back key, the store links, the tutorial flag, and pause and resume.
#include <string>
#include <vector>

#include "collection/collect_info.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "timers/go_home_timer_ctrl.h"

namespace fh {

// The deployment settings the shell reads: resources/settings.json.
struct StoreLinks {
    std::string thisGame;   // this game's store page
    std::string otherGame;  // the store page of the maker's other game
};
StoreLinks storeLinksFrom(const std::string& settingsJson);

class GM : public Component {
public:
    static constexpr const char* kMadeObjectName = "GM";

    Ref<GameObject> LoadingPanel;
    Ref<Image> LoadingImage;
    Ref<GameObject> OptionPanel, ShopPanel, ExitPanel;
    Ref<GameObject> ReviewPanel, Reviewbar_0, Reviewbar_1;
    std::vector<Ref<Image>> ReviewIconList;
    std::vector<Ref<CollectInfo>> ReviewImageList;
    Ref<GameObject> adMobManager;
    Ref<GoHomeTimerCtrl> goHomeTimerCtrl;
    bool isPaused = false;

    static inline Ref<GM> instance;
    // The stored instance, else the scene's first, else one made on a new object "GM".
    static GM& Instance();

    int TutoCheck() const;
    void setTutoCheck(int value);

    void OptionWindow_Open();
    void OptionWindow_Close();
    void ShopPanel_Open();
    void ShopPanel_Close();
    void ExitPanel_Yes();
    void ExitPanel_No();
    void ReviewIconList_Find();
    void ReviewWindow_Open();
    void ReviewWindow_Yes();
    void ReviewWindow_Close();
    void ReviewLinkurl();
    void BrindleportUrl();

    // The resource path of a plant picture: "Flower/flower_" + index and so on.
    static std::string plantPicturePath(int kind, int index);

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onFrame() override;
    void onBackground() override;
    void onForeground() override;

private:
    void showLoadingPicture();
    const StoreLinks& links();
    std::string key = "Fernhollow";
    StoreLinks links_;
    bool linksRead_ = false;
};

}  // namespace fh
