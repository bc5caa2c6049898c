/*
 * Builds the scene text for the quest tests and the fixture that plays it. questSceneJson() takes
 * the energy scene and splices in the quest and guide controllers, their bars and three item
 * buttons; QuestScene::start() loads the result and gets the buttons ready. The fixture's helpers
 * reach objects by the same /Canvas paths the text lays down, so a name changed in one must change
 * in the other. finishTutorial() has to come before start() for the quest bar to show.
 */
#pragma once
// The quest bar with its sixteen steps, the three guide bars and three item buttons,
// beside the pot, auto-grow and energy of the grow scene.
#include <string>

#include "grow/energy_scene.h"
#include "grow/upgrade_scene.h"
#include "quests/guide_quest_ctrl.h"
#include "quests/guide_quest_slider.h"
#include "quests/main_quest_ctrl.h"
#include "quests/main_quest_slider.h"

namespace fh::testing {

// The maximum of each main quest step, as the scene gives them.
inline constexpr int kQuestMax[kMainQuestCount] = {30, 3, 1, 1, 3, 1, 1, 5, 1, 1, 5, 3, 1, 1, 10, 3};

inline std::string questSceneJson() {
    std::string bars;
    for (int level = 0; level < kMainQuestCount; ++level) {
        const std::string n = std::to_string(level);
        // The comma goes in front of bars 1 to 15, as JSON allows none after the last. The bars
        // start inactive, and the controller turns on the current one.
        bars += std::string(level ? ",\n" : "") + R"({"name": "Bar)" + n + R"(", "active": false, "components": [
          {"type": "MainQuestSlider", "MQenum": )" + n + R"(, "max": )" + std::to_string(kQuestMax[level]) + R"(,
           "TitleText": "./Title", "slider": "./Progress", "sliderText": "./Count"}], "children": [
          {"name": "Title", "components": [{"type": "Text"}]}, {"name": "Progress", "components": [{"type": "Slider"}]},
          {"name": "Count", "components": [{"type": "Text"}]}]})";
    }
    // The paths are in level order, so a bar's index in MQbarList equals its MQenum.
    std::string list;
    for (int level = 0; level < kMainQuestCount; ++level)
        list += std::string(level ? ", " : "") + "\"/Canvas/Quest/Root/Bar" + std::to_string(level) + "\"";
    // Guide0 is made without a slider or children, since no taps are counted on it.
    auto guideBar = [](int step, bool counting) {
        const std::string n = std::to_string(step);
        std::string bar = R"({"name": "Guide)" + n + R"(", "active": false)";
        if (counting)
            bar += R"(, "components": [{"type": "GuideQuestSlider", "Guidenum": )" + n +
                   R"(, "slider": "./Progress", "sliderText": "./Count"}], "children": [
              {"name": "Progress", "components": [{"type": "Slider"}]}, {"name": "Count", "components": [{"type": "Text"}]}])";
        return bar + "}";
    };
    std::string scene = energySceneJson();
    // Ends with the opening of the "Auto" object, the very text it replaces below, so the rest of
    // that object still follows; canvas does the same with ShopPanel.
    const std::string managers = R"({"name": "Quests", "components": [{"type": "MainQuest_Ctrl",
         "startPos": "/Canvas/Quest/Rest", "endPos": "/Canvas/Quest/Out", "rewardPos": "/Canvas/Quest/Root",
         "MainRoot": "/Canvas/Quest/Root", "MQbarList": [)" + list + R"(]}]},
    {"name": "Guide", "components": [{"type": "GuideQuest_Ctrl",
         "Guidbar": ["/Canvas/Guide/Guide0", "/Canvas/Guide/Guide1", "/Canvas/Guide/Guide2"]}]},
    {"name": "Auto",)";
    const std::string canvas = R"({"name": "Quest", "children": [
      {"name": "Rest", "pos": [0, 600]}, {"name": "Out", "pos": [-1200, 600]},
      {"name": "Root", "pos": [0, 600], "children": [)" + bars + R"(]}]},
    {"name": "Guide", "children": [)" + guideBar(0, false) + "," + guideBar(1, true) + "," + guideBar(2, true) + R"(]},
    {"name": "Items", "children": [)" + itemButtonJson(1) + "," + itemButtonJson(2) + "," + itemButtonJson(3) + R"(]},
    {"name": "ShopPanel", "active": false},)";
    // 16 and 39 are the lengths of the two searched texts and must change with them. If the
    // spelling or spacing in the energy scene differs, find() gives npos and replace() throws
    // std::out_of_range.
    scene.replace(scene.find(R"({"name": "Auto",)"), 16, managers);
    scene.replace(scene.find(R"({"name": "ShopPanel", "active": false},)"), 39, canvas);
    return scene;
}

class QuestScene : public EnergyScene {
protected:
    void start(int languageCode = 200) {
        load(questSceneJson(), [this, languageCode] {
            addGrowManagers(languageCode);
            for (int i = 1; i <= 3; ++i) component<ItemButton>("/Canvas/Items/Item" + std::to_string(i)).CSV_Start();
        });
    }
    void finishTutorial() { store->setInt("TutoCheck_Fernhollow", 1); }
    int level() { return store->getInt("MainQuestLevel_Fernhollow"); }
    std::string bar(int level) { return "/Canvas/Quest/Root/Bar" + std::to_string(level); }
    // The quest bars shown now, by level.
    std::string shownBars() {
        // The spaces tell bar 12, "12", from bars 1 and 2, "1 2".
        std::string up;
        for (int i = 0; i < kMainQuestCount; ++i)
            if (shown(bar(i))) up += (up.empty() ? "" : " ") + std::to_string(i);
        return up;
    }
    MainQuest_Ctrl& quests() { return *MainQuest_Ctrl::instance.get(); }
    ItemButton& item(int number) { return component<ItemButton>("/Canvas/Items/Item" + std::to_string(number)); }
    void buy(int number) {
        // Gold is topped up before each purchase so that the price does not decide whether the
        // action counts.
        store->setString("GoldFernhollow", "1000000000");
        item(number).PurchaseItem();
    }
};

}  // namespace fh::testing
