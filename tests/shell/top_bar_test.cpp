// The top bar in the real scene: every count fits its chip by its own shrinking, in
// both languages and at both phone sizes, and each "+" opens where more comes from.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "fern_hollow.h"
#include "core/number_text.h"
#include "platform/render/text_cache.h"
#include "platform/ui.h"
#include "shell/shell_fixture.h"

namespace fh::testing {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool inside(const Rect& in, const Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

// The longest texts each counter can show: gold in every unit its letters give, beside
// the digits below a thousand and the scientific form; diamonds and pearls up to what a
// 32-bit count holds; seeds up to the larger stock.
std::vector<std::string> goldTexts() {
    std::vector<std::string> texts = {"999", "8.888e15", "8.888e1328"};
    for (int groups = 1; groups < kMoneyUnitCount; ++groups) texts.push_back("888.888" + moneyUnit(groups));
    return texts;
}
std::vector<std::string> countTexts() {
    return {"99999", counterText(99999), counterText(888888), counterText(888888888), counterText(2147483647)};
}

struct Counter {
    const char* chip;
    const char* text;
    std::vector<std::string> values;
    bool plus;
};

struct Size {
    int width, height;
};

class TopBar : public ShellScene, public ::testing::WithParamInterface<const char*> {
protected:
    Rect onScreen(const std::string& path) { return app->engine().ui().screenRect(*target(path)); }
};

TEST_P(TopBar, EveryCountFitsItsChipByShrinkingToNoLessThanSixtyPercent) {
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    render::TextCache texts(nullptr, fernHollow().fonts);
    const std::vector<Counter> counters = {
        {"GoldChip", "Count", goldTexts(), true},
        {"DiaChip", "Count", countTexts(), true},
        {"PearlChip", "Count", countTexts(), false},
        {"SeedChip", "KeyText", {"10/10", "0/10", "5/5"}, true},
    };
    for (Size size : {Size{1080, 1920}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        runner.reset();
        app.reset();
        options.width = size.width;
        options.height = size.height;
        options.sizeGiven = true;
        startHome(GetParam());
        std::vector<Rect> chips;
        for (const Counter& c : counters) {
            SCOPED_TRACE(c.chip);
            const std::string chip = std::string("/Canvas/TopBar/") + c.chip;
            const Rect area = onScreen(chip + "/" + c.text);
            const Rect chipRect = onScreen(chip);
            EXPECT_TRUE(inside(area, chipRect)) << "the count stays on its chip";
            EXPECT_FALSE(overlap(area, onScreen(chip + "/Icon"))) << "nor over its icon";
            GameObject* plus = scene().find(chip + "/Plus");
            EXPECT_EQ(plus != nullptr && plus->activeInHierarchy(), c.plus);
            if (c.plus) {
                EXPECT_FALSE(overlap(area, onScreen(chip + "/Plus/Badge"))) << "nor over its badge";
            }
            EXPECT_GE(chipRect.x, 0.f);
            EXPECT_LE(chipRect.x + chipRect.w, float(size.width));
            for (const Rect& other : chips) EXPECT_FALSE(overlap(chipRect, other)) << "the chips stand apart";
            chips.push_back(chipRect);

            const Text& text = *target(chip + "/" + c.text)->getComponent<Text>();
            ASSERT_FALSE(text.wrap);
            ASSERT_LE(text.minScale, 0.6f + 1e-6f);
            const float scale = area.h / float(target(chip + "/" + c.text)->transform.size.y);
            const int own = int(std::lround(float(text.fontSize) * scale));
            for (const std::string& value : c.values) {
                render::TextAsk ask{value, {}};
                ask.look.pixelSize = own;
                ask.look.bold = text.bold;
                const int px = texts.fittedPixelSize(ask, int(area.w), text.minScale);
                ask.look.pixelSize = px;
                EXPECT_LE(texts.width(ask), int(area.w)) << "\"" << value << "\" at " << px << " of " << own << " px";
                EXPECT_GE(float(px), float(own) * 0.6f - 1) << value;
            }
        }
    }
}

// The settings button, moved under the row of counters to give them room, stands clear
// of them and of the seeds' countdown, and opens its panel.
TEST_P(TopBar, TheSettingsButtonStandsClearOfTheChipsAndTheCountdown) {
    startHome(GetParam());
    Rect option = onScreen("/Canvas/TopBar/OptionButton");
    for (const char* other : {"/Canvas/TopBar/GoldChip", "/Canvas/TopBar/DiaChip", "/Canvas/TopBar/PearlChip",
                              "/Canvas/TopBar/SeedChip", "/Canvas/TopBar/SeedTimer/TimerRoot"})
        EXPECT_FALSE(overlap(option, onScreen(other))) << other;
    run("press /Canvas/TopBar/OptionButton");
    EXPECT_TRUE(target("/Canvas/OptionPanel")->activeInHierarchy());
}

// Each "+" opens the place its currency comes from: gold the gold offer, diamonds the
// shop, seeds the seed charge panel; pearls, which only duplicates give, have none.
TEST_P(TopBar, EachPlusOpensWhereMoreOfItsCurrencyComesFrom) {
    startHome(GetParam());
    struct Case {
        const char* plus;
        const char* opens;
        const char* close;
    };
    const Case cases[] = {
        {"/Canvas/TopBar/GoldChip/Plus", "/Canvas/MoneyAdsPanel", "/Canvas/MoneyAdsPanel/Offer/No"},
        {"/Canvas/TopBar/DiaChip/Plus", "/Canvas/ShopPanel", "/Canvas/ShopPanel/Card/Close"},
        {"/Canvas/TopBar/SeedChip/Plus", "/Canvas/SeedChargePanel", "/Canvas/SeedChargePanel/Offer/Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plus);
        ASSERT_FALSE(target(c.opens)->activeInHierarchy());
        run(std::string("press ") + c.plus);
        EXPECT_TRUE(target(c.opens)->activeInHierarchy());
        run(std::string("press ") + c.close);
        run("wait 0.5");
        EXPECT_FALSE(target(c.opens)->activeInHierarchy());
    }
    EXPECT_EQ(scene().find("/Canvas/TopBar/PearlChip/Plus"), nullptr);
}

// The gold offer rests after each answer; meanwhile its "+" waits hidden with it, and
// both come back together.
TEST_P(TopBar, TheGoldPlusRestsWithTheGoldOffer) {
    startHome(GetParam());
    run("press /Canvas/TopBar/GoldChip/Plus");
    run("press /Canvas/MoneyAdsPanel/Offer/No");
    run("frames 1");
    EXPECT_FALSE(target("/Canvas/MoneyAdsBtn")->activeSelf());
    EXPECT_FALSE(scene().find("/Canvas/TopBar/GoldChip/Plus")->activeInHierarchy());
    run("wait 91");
    EXPECT_TRUE(target("/Canvas/MoneyAdsBtn")->activeSelf());
    EXPECT_TRUE(target("/Canvas/TopBar/GoldChip/Plus")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Languages, TopBar, ::testing::Values("en", "ko"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace fh::testing
