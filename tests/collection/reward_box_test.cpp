// Reward boxes: the weighted card draw, the box front and the pool of 30 boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "collection/box_bullet_ctrl.h"
#include "collection/box_list_ctrl.h"
#include "collection/random_select.h"
#include "collection/reward_box_ctrl.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/bare_scene.h"
#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

// Checks the card draw first through its two plain functions, then through boxes in a scene.
// drawPoint turns a unit value into a point from 0 to the deck's total weight, and cardAt finds
// the card for that point. In the scene the pool shows its first hidden box, pressing the box
// starts a draw, and the drawn card's name decides whether the box is hidden and so free for use
// again. The last test repeats this path in the game's own scene.
TEST(CardDraw, DrawPointRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float unit;
        int total;
        int point;
    };
    // The products that end in a half show the rule: 0.125 x 4 = 0.5 gives 0, 1.5 gives 2, 2.5
    // gives 2 and 3.5 gives 4. Both ends can be reached, so a total of 4 has five points, and an
    // empty deck's total of 0 gives point 0.
    const Case cases[] = {
        {0.f, 4, 0}, {0.125f, 4, 0}, {0.25f, 4, 1}, {0.375f, 4, 2}, {0.625f, 4, 2},
        {0.875f, 4, 4}, {1.f, 4, 4}, {0.3f, 10, 3}, {0.5f, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(drawPoint(c.unit, c.total), c.point) << c.unit << " of " << c.total;
}

TEST(CardDraw, ThePointPicksTheFirstCardWhoseRunningSumReachesIt) {
    // The running sums are 1, 2 and 4. Points 0 and 1 fall to fish, 2 to rock, 3 and 4 to gold,
    // while 5 lies beyond the last sum and finds no card.
    const std::vector<Card> deck{{"fish", 1}, {"rock", 1}, {"gold", 2}};
    const char* picked[] = {"fish", "fish", "rock", "gold", "gold"};
    for (int point = 0; point <= 4; ++point) {
        auto card = cardAt(deck, point);
        ASSERT_TRUE(card) << point;
        EXPECT_EQ(card->name, picked[point]) << point;
    }
    EXPECT_EQ(cardAt(deck, 3)->weight, 2) << "the drawn card is a full copy";
    EXPECT_FALSE(cardAt(deck, 5));
    EXPECT_FALSE(cardAt({}, 0));
}

// The template is deliberately scaled to 2 and turned by 30, so the tests can tell that copies get
// scale 1 and a launched box rotation 0. Without gravity, the launch force alone accounts for a
// box's speed.
constexpr const char* kBoxScene = R"({"objects": [
  {"name": "Front", "components": [{"type": "RewardBoxCtrl", "boxListCtrl": "/Boxes"},
                                   {"type": "RandomSelect", "deck": [{"name": "fish", "weight": 1},
                                     {"name": "rock", "weight": 1}, {"name": "gold", "weight": 2}]}]},
  {"name": "Start", "pos": [2, 1, 0]},
  {"name": "BoxTemplate", "template": true, "scale": [2, 2, 1], "rot": 30, "components": [
     {"type": "BoxCollider2D", "boxSize": [1, 1]},
     {"type": "Rigidbody2D", "gravityScale": 0},
     {"type": "BoxBulletCtrl", "startPos": "/Start"},
     {"type": "Button", "onClick": [{"call": "BoxBulletCtrl.OpenBox"}]}]},
  {"name": "Boxes", "components": [{"type": "BoxListCtrl", "root": "/Boxes/Root", "boxTemplate": "/BoxTemplate"}],
   "children": [{"name": "Root"}]}
]})";

class RewardBoxes : public BareScene {
protected:
    void SetUp() override {
        start(kBoxScene);
        frames(1);
    }
    RandomSelect& draw() { return component<RandomSelect>("/Front"); }
    BoxListCtrl& pool() { return component<BoxListCtrl>("/Boxes"); }
    // Returns box 0, which is the one just shown only if it was hidden before. A test that calls
    // this repeatedly has to hide the box again in between.
    GameObject& shownBox() {
        pool().OnClickCreateBox();
        GameObject* box = pool().objectList.at(0).get();
        EXPECT_TRUE(box->activeSelf());
        return *box;
    }
};

TEST_F(RewardBoxes, DrawsFollowTheRoundedPointNotThePlainWeightShares) {
    // With weights 1, 1, 2 the rounded point 0..4 gives chances 3/8, 2/8, 3/8; plain
    // shares would be 2/8, 2/8, 4/8.
    const int draws = 40000;
    std::map<std::string, int> seen;
    for (int i = 0; i < draws; ++i) {
        // A draw without a box still fills result, so the shares can be counted without using up
        // the pool.
        draw().StartRandomCall(nullptr, 1);
        ASSERT_EQ(draw().result.size(), 1u) << "each draw holds exactly its one new card";
        ++seen[draw().result[0].name];
    }
    EXPECT_EQ(draw().total, 4);
    EXPECT_FALSE(draw().Runbool);
    // Point 0 takes the unit values up to 0.125 and point 4 those from 0.875, half the width of
    // the inner points. Fish, with points 0 and 1, gets 1/8 + 2/8, and gold, with 3 and 4, gets
    // the same.
    const std::map<std::string, double> chance{{"fish", 3 / 8.0}, {"rock", 2 / 8.0}, {"gold", 3 / 8.0}};
    for (const auto& [name, p] : chance) {
        double expected = draws * p;
        // For fish this is the square root of 40000 x 3/8 x 5/8, about 97, so its count may lie
        // some 484 away from 15000.
        double sigma = std::sqrt(draws * p * (1 - p));
        EXPECT_NEAR(seen[name], expected, 5 * sigma) << name;
    }
}

TEST_F(RewardBoxes, APrizeWordInTheCardNameTakesTheOpenedBoxAway) {
    struct Case {
        const char* name;
        bool hidden;
    };
    // The words gold, fish, trash and pearl count anywhere in the name, but only in lower case:
    // "bag_of_gold_3" hides the box and "Gold" does not.
    const Case cases[] = {
        {"gold", true},      {"bag_of_gold_3", true}, {"fish", true},  {"trash", true},
        {"pearl", true},     {"goldfish", true},      {"rock", false}, {"Gold", false},
        {"PEARL", false},    {"", false},
    };
    for (const Case& c : cases) {
        // With a single card of weight 1 the point is 0 or 1, and both pick that card, so the draw
        // is certain.
        draw().deck = {{c.name, 1}};
        GameObject& box = shownBox();
        box.getComponent<Button>()->click();
        EXPECT_EQ(!box.activeSelf(), c.hidden) << c.name;
        EXPECT_EQ(draw().result.size(), 1u);
        // Needed after cards such as "rock" that leave the box up, because the next shownBox()
        // would otherwise show box 1 and return box 0.
        box.setActive(false);
    }
}

TEST_F(RewardBoxes, ABoxOpenedWithAnotherOpenNumberStaysWhateverTheCard) {
    draw().deck = {{"gold", 1}};
    GameObject& box = shownBox();
    // Gold would hide the box if its button were pressed, so it is the number passed here that
    // keeps it up. The draw itself still takes place.
    draw().StartRandomCall(&box, 1);
    EXPECT_TRUE(box.activeSelf());
    ASSERT_EQ(draw().result.size(), 1u);
    EXPECT_EQ(draw().result[0].name, "gold");
}

TEST_F(RewardBoxes, AnEmptyDeckLeavesTheBoxShownAndTheNextDrawStillRuns) {
    draw().deck.clear();
    GameObject& box = shownBox();
    box.getComponent<Button>()->click();
    EXPECT_TRUE(box.activeSelf());
    EXPECT_TRUE(draw().result.empty());
    // A flag left set here could hold up the next draw, which the second press below then tries on
    // the same, still visible box.
    EXPECT_FALSE(draw().Runbool);
    draw().deck = {{"gold", 1}};
    box.getComponent<Button>()->click();
    EXPECT_FALSE(box.activeSelf());
}

TEST_F(RewardBoxes, ThePoolHoldsThirtyHiddenBoxesAndShowsTheFirstHiddenOne) {
    GameObject* root = find("/Boxes/Root");
    ASSERT_EQ(pool().objectList.size(), 30u);
    ASSERT_EQ(root->childCount(), 30);
    for (int i = 0; i < 30; ++i) {
        GameObject* box = pool().objectList[std::size_t(i)].get();
        EXPECT_EQ(box, root->child(i)) << "kept in creation order";
        EXPECT_FALSE(box->activeSelf());
        EXPECT_FLOAT_EQ(box->transform.localScale.x, 1);
        EXPECT_FLOAT_EQ(box->transform.localScale.y, 1);
    }
    // Each call shows one more box, so thirty calls use up the pool and the search for a hidden
    // one then gives null.
    for (int i = 0; i < 30; ++i) pool().OnClickCreateBox();
    for (const auto& box : pool().objectList) EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(pool().GetPoolObj_A(), nullptr);
    pool().OnClickCreateBox();  // all shown: nothing happens
    EXPECT_EQ(root->childCount(), 30);

    // With two boxes free, the one with the lower index must be chosen, whichever was hidden
    // first.
    pool().objectList[4]->setActive(false);
    pool().objectList[9]->setActive(false);
    EXPECT_EQ(pool().GetPoolObj_A(), pool().objectList[4].get());
    pool().OnClickCreateBox();
    EXPECT_TRUE(pool().objectList[4]->activeSelf());
    EXPECT_FALSE(pool().objectList[9]->activeSelf());
}

TEST_F(RewardBoxes, AShownBoxStartsNearItsLaunchPointAndIsPushedUpForOneStep) {
    std::set<float> starts;
    for (int i = 0; i < 30; ++i) {
        GameObject* box = pool().objectList[std::size_t(i)].get();
        // Puts the box in a wrong place and at a wrong angle first, so the checks below pass only
        // if the launch sets both anew.
        box->transform.localPosition = {-7, -7, 0};
        box->transform.localRotation = 45;
        pool().OnClickCreateBox();
        Vec3 at = box->worldPosition();
        // The start point is at x = 2 and the offset is at most 0.5 to either side. The height of
        // 1 gets no offset.
        EXPECT_GE(at.x, 1.5f);
        EXPECT_LE(at.x, 2.5f);
        EXPECT_FLOAT_EQ(at.y, 1);
        EXPECT_FLOAT_EQ(box->worldRotation(), 0);
        starts.insert(at.x);
    }
    EXPECT_GT(starts.size(), 20u) << "each launch draws its own offset";

    // One physics step of the force (0.3 x 430, 430) on a body of mass 1: a push of
    // 0.02 s worth, where an impulse would have given 430 units a second.
    engine->frame(Engine::kPhysicsStep);
    // With a step of 0.02 seconds the expected speeds are 430 x 0.02 = 8.6 upwards and 0.3 x 430 x
    // 0.02 = 2.58 sideways. A second push would double the 8.6 to 17.2.
    Vec2 v = pool().objectList[0]->getComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.y, 430 * Engine::kPhysicsStep, 0.05);
    EXPECT_NEAR(v.x, 0.3 * 430 * Engine::kPhysicsStep, 0.05);
    engine->frame(Engine::kPhysicsStep);
    EXPECT_NEAR(pool().objectList[0]->getComponent<Rigidbody2D>()->velocity().y, 430 * Engine::kPhysicsStep, 0.05)
        << "the force is not applied again";
}

// The game's own scene: the pool's 30 copies wait hidden; a shown one flies from the
// start point and goes away when pressed, whatever card its draw gives.
class GameRewardBoxes : public SceneFixture {};

TEST_F(GameRewardBoxes, ThirtyHiddenBoxesFlyFromTheStartAndGoWhenOpened) {
    startGame();
    run("wait 2.1");
    auto* pool = target("/Canvas/RewardBoxes/Pool")->getComponent<BoxListCtrl>();
    GameObject* boxes = target("/Canvas/RewardBoxes/Pool/Boxes");
    ASSERT_EQ(pool->objectList.size(), 30u);
    ASSERT_EQ(boxes->childCount(), 30);
    for (const auto& box : pool->objectList) {
        EXPECT_FALSE(box->activeSelf());
        EXPECT_EQ(box->parent(), boxes);
    }
    ASSERT_FALSE(RandomSelect::instance->deck.empty());
    // Each card in the game's deck has to be one that hides the box. Only then can the check after
    // the press expect a hidden box without knowing which card was drawn.
    for (const Card& card : RandomSelect::instance->deck) EXPECT_TRUE(opensBox(card.name)) << card.name;

    pool->OnClickCreateBox();
    GameObject* box = pool->objectList[0].get();
    ASSERT_TRUE(box->activeInHierarchy());
    Vec3 start = target("/Canvas/RewardBoxes/Start")->worldPosition();
    EXPECT_NEAR(box->worldPosition().x, start.x, 0.5f);
    EXPECT_FLOAT_EQ(box->worldPosition().y, start.y);
    // A single frame is enough for the push to lift the box above the start height, which it had
    // exactly until then.
    run("frames 1");
    EXPECT_GT(box->worldPosition().y, start.y) << "it flies up";
    // its button called directly: a pointer would have to follow the flight
    box->getComponent<Button>()->click();
    EXPECT_FALSE(box->activeSelf());
    ASSERT_EQ(RandomSelect::instance->result.size(), 1u);
}

}  // namespace
}  // namespace fh::testing
