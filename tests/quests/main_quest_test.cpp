// Main quests: sixteen steps, each counting its own action, paying diamonds and
// sliding the bar out and back; only the current step counts.
#include <gtest/gtest.h>

#include "quests/quest_scene.h"
#include "support/watched_prefs.h"

namespace fh::testing {
namespace {

class MainQuests : public QuestScene {
protected:
    // One action of the kind `level` asks for, as the player would make it.
    void act(int level) {
        // Purchases go through the item buttons and ads through AdWatched(), so those steps also
        // test that the game reports the action itself; the other kinds are reported directly with
        // countQuestAction().
        switch (mainQuestStep(level).action) {
        case QuestAction::BuyItem1: buy(1); break;
        case QuestAction::BuyItem2: buy(2); break;
        case QuestAction::BuyItem3: buy(3); break;
        case QuestAction::WatchAd: quests().AdWatched(); break;
        default: countQuestAction(mainQuestStep(level).action);
        }
    }
};

TEST_F(MainQuests, BeforeTheTutorialEndsThereIsNoQuestBar) {
    start();
    EXPECT_FALSE(shown("/Canvas/Quest/Root"));
    // Both ways of counting are tried, the reported action and the bar's own button, and neither
    // may move bar 0 while TutoCheck is unset.
    countQuestAction(QuestAction::TapPot);
    component<MainQuestSlider>(bar(0)).SliderButton();
    EXPECT_EQ(component<MainQuestSlider>(bar(0)).current, 0);
}

TEST_F(MainQuests, EveryStepClearsWithItsRewardAndTheNextTakesItsPlace) {
    // Five steps at 3, six at 5, four at 7 and one at 10 make 15 + 30 + 28 + 10 = 83, the sum
    // checked at the end.
    const int rewards[kMainQuestCount] = {3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 7, 7, 7, 7, 10};
    finishTutorial();
    start();
    ASSERT_TRUE(shown("/Canvas/Quest/Root"));
    int paid = 0;
    for (int step = 0; step < kMainQuestCount; ++step) {
        SCOPED_TRACE(step);
        frame();  // a bar shown for the first time draws its count in its first frame
        ASSERT_EQ(shownBars(), std::to_string(step));
        EXPECT_EQ(text(bar(step) + "/Title"), mainQuestStep(step).english);
        EXPECT_EQ(text(bar(step) + "/Count"), "0/" + std::to_string(kQuestMax[step]));
        const int before = dia();
        // Starts at 1 to stop one action short: step 0 makes 29 of its 30, and a step with a
        // maximum of 1 makes none here.
        for (int i = 1; i < kQuestMax[step]; ++i) act(step);
        EXPECT_EQ(dia(), before) << "not yet full";
        if (kQuestMax[step] > 1) {
            EXPECT_EQ(text(bar(step) + "/Count"), std::to_string(kQuestMax[step] - 1) + "/" + std::to_string(kQuestMax[step]));
        }
        // The filling action pays at once and sets the count back to 0. The loop goes on after one
        // frame, without waiting for the slide, so the next bar has to be up and counting by then.
        act(step);
        EXPECT_EQ(dia(), before + rewards[step]);
        EXPECT_EQ(text(bar(step) + "/Count"), "0/" + std::to_string(kQuestMax[step]));
        paid += rewards[step];
        // Clearing step 15 has no next level to check; it is recorded by MainQuestClear, and the
        // bar stays hidden after a restart.
        if (step < kMainQuestCount - 1) {
            EXPECT_EQ(level(), step + 1);
        }
    }
    EXPECT_EQ(paid, 83);
    EXPECT_EQ(store->getInt("MainQuestClear_Fernhollow"), 1);
    EXPECT_FALSE(shown("/Canvas/Quest/Root"));
    EXPECT_EQ(shownBars(), "");
    restart();
    EXPECT_FALSE(shown("/Canvas/Quest/Root"));
}

// A step's diamonds and the next step reach the store as one commit, and so do the last
// step's diamonds and the cleared mark: a quest is paid exactly once.
TEST_F(MainQuests, AClaimAndItsMarkAreOneCommit) {
    finishTutorial();
    WatchedPrefs watched(*store);
    // Put in place before start(), so the writes of the loaded scene pass through the watcher,
    // which hands them on to the store.
    engine->services().prefs = &watched;
    start();
    for (int step = 0; step < kMainQuestCount; ++step) {
        frame();
        for (int i = 0; i < kQuestMax[step]; ++i) act(step);
        const char* mark = step < kMainQuestCount - 1 ? "MainQuestLevel_Fernhollow" : "MainQuestClear_Fernhollow";
        EXPECT_TRUE(watched.wroteTogether({"DiaCount_Fernhollow", mark})) << step;
        wait(3);  // the bar slides back
    }
    EXPECT_EQ(store->getInt("MainQuestClear_Fernhollow"), 1);
}

TEST_F(MainQuests, AClearSlidesTheBarOutAndBack) {
    finishTutorial();
    store->setInt("MainQuestLevel_Fernhollow", 2);
    start();
    wait(0.2);
    auto& root = find("/Canvas/Quest/Root")->transform.localPosition;
    // Step 2 has a maximum of 1, so this one action clears it and starts the slide from Rest at x
    // 0 towards Out at x -1200.
    act(2);
    float furthest = 0;
    for (int i = 0; i < 80; ++i) {
        frame();
        furthest = std::min(furthest, root.x);
    }
    EXPECT_FLOAT_EQ(furthest, -1200.f);
    EXPECT_FLOAT_EQ(root.x, 0.f);
    EXPECT_FLOAT_EQ(root.y, 600.f);
    EXPECT_FALSE(quests().movebool);
}

TEST_F(MainQuests, ARestartMidStepShowsTheSameStepCountedFromZero) {
    finishTutorial();
    store->setInt("MainQuestLevel_Fernhollow", 1);
    start(kKoreanLanguageCode);
    // Two of the three actions of step 1: the level outlives the restart and the count does not,
    // so the same step comes back at 0/3.
    act(1);
    act(1);
    EXPECT_EQ(text(bar(1) + "/Count"), "2/3");
    restart();
    EXPECT_EQ(shownBars(), "1");
    EXPECT_EQ(text(bar(1) + "/Count"), "0/3");
    EXPECT_EQ(text(bar(1) + "/Title"), "식물을 수집하세요");
    EXPECT_EQ(level(), 1);
}

TEST_F(MainQuests, ItemStepsCountOnlyTheirOwnItem) {
    struct Case {
        int level, counts, other;
    };
    // Step 3 needs one purchase and clears; steps 10, 11 and 15 need 5, 3 and 3, so they stay open
    // with a count of 1.
    for (const Case c : {Case{3, 1, 2}, Case{10, 1, 3}, Case{11, 2, 1}, Case{15, 3, 1}}) {
        SCOPED_TRACE(c.level);
        // The last check expects item level 2 after one purchase, so no case may inherit the
        // purchases of the one before.
        fresh();
        finishTutorial();
        store->setInt("MainQuestLevel_Fernhollow", c.level);
        start();
        auto& step = component<MainQuestSlider>(bar(c.level));
        buy(c.other);
        EXPECT_EQ(step.current, 0);
        buy(c.counts);
        if (kQuestMax[c.level] == 1) {
            EXPECT_EQ(level(), c.level + 1) << "a one-purchase step clears";
        } else {
            EXPECT_EQ(step.current, 1);
        }
        EXPECT_EQ(item(c.counts).level, 2);
    }
}

TEST_F(MainQuests, ABarThatIsNotCurrentChangesNothing) {
    finishTutorial();
    start();
    // Bar 5 has a maximum of 1, so a tap that counted would clear it at once and show in the level
    // and in the diamonds, which start at 5.
    auto& later = component<MainQuestSlider>(bar(5));
    later.SliderButton();
    EXPECT_EQ(later.current, 0);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(dia(), 5);
    // and an action the current step does not ask for
    countQuestAction(QuestAction::Collect);
    EXPECT_EQ(component<MainQuestSlider>(bar(0)).current, 0);
    // the current bar's own binding counts
    component<MainQuestSlider>(bar(0)).SliderButton();
    EXPECT_EQ(text(bar(0) + "/Count"), "1/30");
}

TEST_F(MainQuests, HandTapsOnThePotCountAutomaticOnesDoNot) {
    finishTutorial();
    start();
    PlantsGrowCtrl::instance->OnClickBtn_Tap(0);
    // Two calls but one count: the argument tells a hand tap from an automatic one.
    PlantsGrowCtrl::instance->OnClickBtn_Tap(1);
    EXPECT_EQ(text(bar(0) + "/Count"), "1/30");
    // switching auto-grow on counts at step 6, not now
    store->setInt("MainQuestLevel_Fernhollow", 6);
    // The level was written straight into the store, so the scene has to start again to take it
    // up; step 6 then clears with one click.
    restart();
    click("/Canvas/Home/Band/AutoStart");
    EXPECT_EQ(level(), 7);
}

TEST(MainQuestTable, TitlesAndActionsOfEveryStep) {
    for (int level = 0; level < kMainQuestCount; ++level) {
        SCOPED_TRACE(level);
        EXPECT_NE(std::string(mainQuestStep(level).english), "");
        EXPECT_NE(std::string(mainQuestStep(level).korean), "");
    }
    EXPECT_EQ(mainQuestStep(13).action, QuestAction::WatchAd);
    EXPECT_EQ(mainQuestStep(3).action, QuestAction::BuyItem1);
}

}  // namespace
}  // namespace fh::testing
