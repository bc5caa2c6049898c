// The tutorial: tap the pot, tap with auto-grow on, then the flag and the main quests.
#include <gtest/gtest.h>

#include "quests/quest_scene.h"

namespace fh::testing {
namespace {

class GuideQuests : public QuestScene {
protected:
    // Joins the numbers of the bars that are up, so an empty string means none, and two bars up at
    // once would give something like "01" and fail a comparison with one digit.
    std::string shownGuides() {
        std::string up;
        for (int i = 0; i < 3; ++i)
            if (shown("/Canvas/Guide/Guide" + std::to_string(i))) up += std::to_string(i);
        return up;
    }
    int grown() { return store->getInt("GrowCurrent_Fernhollow"); }
};

TEST_F(GuideQuests, AFreshInstallRunsThroughToTheFlagAndTheFirstQuest) {
    start();
    EXPECT_EQ(shownGuides(), "0");
    EXPECT_FALSE(shown("/Canvas/Quest/Root"));

    GuideQuest_Ctrl::instance->GQcurrentPlus(1);
    frame();
    EXPECT_EQ(shownGuides(), "1");
    auto& taps = component<GuideQuestSlider>("/Canvas/Guide/Guide1");
    EXPECT_EQ(text("/Canvas/Guide/Guide1/Count"), "0/10");
    // Nine of ten taps must leave the step as it is; the tenth hides Guide1, shows Guide2 and
    // turns auto-grow on within the call, with no frame between.
    for (int i = 0; i < 9; ++i) taps.SliderButton();
    EXPECT_EQ(text("/Canvas/Guide/Guide1/Count"), "9/10");
    EXPECT_FALSE(autoGrow().Autobool);
    taps.SliderButton();
    EXPECT_EQ(shownGuides(), "2");
    EXPECT_TRUE(autoGrow().Autobool) << "step 2 switches auto-grow on";

    auto& autoTaps = component<GuideQuestSlider>("/Canvas/Guide/Guide2");
    for (int i = 0; i < 10; ++i) autoTaps.SliderButton();
    EXPECT_EQ(shownGuides(), "");
    EXPECT_EQ(store->getInt("TutoCheck_Fernhollow"), 1);
    EXPECT_FALSE(shown("/Canvas/Quest/Root")) << "the quests show from the next start";

    restart();
    EXPECT_EQ(shownGuides(), "");
    EXPECT_TRUE(shown("/Canvas/Quest/Root"));
    EXPECT_EQ(shownBars(), "0");
    EXPECT_EQ(text(bar(0) + "/Title"), "Tap the flowerpot");
    EXPECT_EQ(text(bar(0) + "/Count"), "0/30");
}

TEST_F(GuideQuests, TheStepToOneTapsThePotOnce) {
    start();
    // A maximum of 100 leaves room above 5, so the single tap made by the step shows as plain
    // growth to 6.
    store->setInt("GrowMax_Fernhollow", 100);
    store->setInt("GrowCurrent_Fernhollow", 5);
    GuideQuest_Ctrl::instance->GQcurrentPlus(1);
    EXPECT_EQ(grown(), 6);
}

TEST_F(GuideQuests, AnUnknownStepChangesNothingAndARestartBeginsAgain) {
    start();
    GuideQuest_Ctrl::instance->GQcurrentPlus(1);
    // The bars are 0 to 2, so 4 names no step. The step reached does not outlive a restart either:
    // with TutoCheck still 0, the tutorial goes back to Guide0.
    GuideQuest_Ctrl::instance->GQcurrentPlus(4);
    EXPECT_EQ(shownGuides(), "1");
    restart();
    EXPECT_EQ(shownGuides(), "0");
    EXPECT_EQ(store->getInt("TutoCheck_Fernhollow"), 0);
}

}  // namespace
}  // namespace fh::testing
