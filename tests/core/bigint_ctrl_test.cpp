/*
 * Drives the money converters and money benches through a real engine: a test loads a small JSON
 * scene, runs frames or calls an operation, then reads the component, its label and the stored
 * SAVE_GET_MONEY text. The converter test follows the shared reference across two converters, a
 * reload and an unload. The bench tests check that the amount, the label and the store agree after
 * a change, and that showing an amount does not save it.
 */
#include "core/bigint_ctrl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/prefs_sqlite.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

class BigIntCtrlTest : public ::testing::Test {
protected:
    // The engine gets raw pointers to the store, audio, random source and clock, so the fixture
    // keeps ownership and must outlive it.
    void SetUp() override {
        store = std::make_unique<SqlitePrefs>(folder.file("prefs.sqlite"));
        EngineServices s;
        s.prefs = store.get();
        s.audio = &audio;
        s.random = &rnd;
        s.wallClock = &clock;
        engine = std::make_unique<Engine>(std::move(s));
    }
    void TearDown() override {
        // The engine goes first because it still points at the store.
        engine.reset();
        store.reset();
    }
    void load(const std::string& json) { engine->loadSceneText("Test", json); }
    void frame() { engine->frame(1.0 / 60.0); }
    template <class T>
    T* component(const std::string& path) {
        // A missing object fails the test here but still returns null, since a fatal assertion
        // cannot be used in a function that returns a value. Callers check the pointer before
        // using it.
        GameObject* o = engine->scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<T>() : nullptr;
    }
    std::string text(const std::string& path) {
        auto* t = component<Text>(path);
        return t ? t->text : "<none>";
    }

    // Declared first and so destroyed last: the store's file lives inside this folder.
    testing::TempFolder folder;
    std::unique_ptr<SqlitePrefs> store;
    SilentAudio audio;
    Random rnd{1};
    ManualWallClock clock{1.0e9};
    std::unique_ptr<Engine> engine;
};

TEST_F(BigIntCtrlTest, TheFirstGlobalConverterIsSharedAndASecondStepsAside) {
    load(R"({"objects": [
        {"name": "First", "components": [{"type": "BigIntegerCtrl_global"}]},
        {"name": "Second", "components": [{"type": "BigIntegerCtrl_global"}, {"type": "Text", "text": "kept"}]}]})");
    auto* first = component<BigIntegerCtrl_global>("/First");
    auto* second = component<BigIntegerCtrl_global>("/Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(BigIntegerCtrl_global::bigInteger.get(), first);
    EXPECT_TRUE(first->enabled());
    // The later converter disables itself during the load, before any frame has run.
    EXPECT_FALSE(second->enabled());
    frame();
    // Only the converter steps aside; its object and other components stay.
    EXPECT_FALSE(engine->scene().find("/Second")->isDestroyed());
    EXPECT_EQ(text("/Second"), "kept");
    // 1500 is 1.5 thousands, and A marks thousands; the trailing zeros are dropped.
    EXPECT_EQ(BigIntegerCtrl_global::bigInteger->ChangeMoney("1500"), "1.5A");

    // A reloaded scene registers its own converter, never the discarded one.
    load(R"({"objects": [{"name": "Again", "components": [{"type": "BigIntegerCtrl_global"}]}]})");
    EXPECT_EQ(BigIntegerCtrl_global::bigInteger.get(), component<BigIntegerCtrl_global>("/Again"));
    engine->unloadScene();
    // After an unload the shared reference tests false, so callers can check it instead of holding
    // a dead object.
    EXPECT_FALSE(BigIntegerCtrl_global::bigInteger);
}

TEST_F(BigIntCtrlTest, KoreanBenchShowsAddsSubtractsAndStores) {
    load(R"({"objects": [
        {"name": "Bench", "components": [{"type": "BigIntegerCtrl_kr", "BigData": 12345, "MoneyText": "./Label"}],
         "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})");
    frame();
    // 12345 splits at ten thousand: 1만 and the remaining 2345.
    EXPECT_EQ(text("/Bench/Label"), "1만 2345원");
    auto* bench = component<BigIntegerCtrl_kr>("/Bench");
    ASSERT_NE(bench, nullptr);
    // Showing the amount must not create the key; the first button press does.
    EXPECT_FALSE(store->hasKey("SAVE_GET_MONEY"));

    ASSERT_TRUE(bench->callOperation("PlusBtn"));
    EXPECT_EQ(bench->BigData, 100012345);
    EXPECT_EQ(store->getString("SAVE_GET_MONEY"), "100012345");
    // 100012345 is one 억 (100000000), one 만 (10000) and 2345.
    EXPECT_EQ(text("/Bench/Label"), "1억 1만 2345원");

    bench->MinusBtn();
    bench->MinusBtn();
    // Two steps down from 100012345: minus 200000000 gives -99987655. Amounts may go below zero,
    // and the label then shows plain digits without unit marks.
    EXPECT_EQ(bench->BigData, -99987655);
    EXPECT_EQ(store->getString("SAVE_GET_MONEY"), "-99987655");
    EXPECT_EQ(text("/Bench/Label"), "-99987655원");
}

TEST_F(BigIntCtrlTest, HoldingSAddsAStepEveryFrame) {
    load(R"({"objects": [
        {"name": "Bench", "components": [{"type": "BigIntegerCtrl_kr", "MoneyText": "."}, {"type": "Text"}]}]})");
    auto* bench = component<BigIntegerCtrl_kr>("/Bench");
    ASSERT_NE(bench, nullptr);
    frame();
    engine->input().keyChange("s", true);
    frame();
    frame();
    frame();
    engine->input().keyChange("s", false);
    frame();
    // BigData starts at 0. The key is down for three frames, and the frames before the press and
    // after the release add nothing, so the total is 3 steps of 100000000.
    EXPECT_EQ(bench->BigData, 3 * BigIntegerCtrl_kr::kStep);
    EXPECT_EQ(store->getString("SAVE_GET_MONEY"), "300000000");
}

TEST_F(BigIntCtrlTest, KoreanBenchStaysWithinSixtyFourBits) {
    load(R"({"objects": [
        {"name": "Bench", "components": [{"type": "BigIntegerCtrl_kr", "MoneyText": "."}, {"type": "Text"}]}]})");
    auto* bench = component<BigIntegerCtrl_kr>("/Bench");
    ASSERT_NE(bench, nullptr);
    // Only 5 below the limit, so a whole step cannot fit. The press is refused outright: the
    // amount is not clamped to the maximum, and nothing is stored.
    bench->BigData = std::numeric_limits<std::int64_t>::max() - 5;
    bench->PlusBtn();
    EXPECT_EQ(bench->BigData, std::numeric_limits<std::int64_t>::max() - 5);
    EXPECT_FALSE(store->hasKey("SAVE_GET_MONEY"));
}

TEST_F(BigIntCtrlTest, LetterBenchShowsTheStoredAmountAndSavesItsOwn) {
    // Stored before the scene loads, so that the bench finds it when it starts.
    store->setString("SAVE_GET_MONEY", "1239999");
    load(R"({"objects": [
        {"name": "Bench", "components": [{"type": "TEST_01", "MoneyData": "1500", "MoneyText": "."}, {"type": "Text"}]}]})");
    frame();
    // 1239999 is 1.239999 millions, marked B. The decimals are cut after three places; rounding
    // would show 1.24.
    EXPECT_EQ(text("/Bench"), "1.239B");
    ASSERT_TRUE(component<TEST_01>("/Bench")->callOperation("SaveMoney"));
    // Saving writes the bench's own MoneyData, 1500, over the stored amount that the label was
    // showing.
    EXPECT_EQ(store->getString("SAVE_GET_MONEY"), "1500");
}

}  // namespace
}  // namespace fh
