/*
 * Sums up what an absence brought by comparing two readings of the same stored counts. Creation
 * takes the keys, the counts and the length of the absence; the first frame step reads the counts
 * again, keeps the growth and decides whether a summary is due. Later frames hold it back until
 * the loading and daily panels are out of the way, then lay out the card once. Starting, the stamp
 * loop and going to the background all renew the last-played time, so creation has to read it
 * before the first stamp.
 */
#include "shell/welcome_back_ctrl.h"

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui_show.h"
#include "shell/language_ctrl.h"
#include "timers/ads_limit_timer.h"
#include "timers/giftbox_timer_ctrl.h"
#include "timers/roule_timer_ctrl.h"
#include "timers/seed_count_ctrl.h"
#include "timers/shop_dia_ads_timer_ctrl.h"

namespace fh {

namespace {
// Energy keeps its own key; the counters their "KEY_COUNT" + suffix.
constexpr const char* kEnergyKey = "currentenergyFernhollow";
// A start with no daily panel in sight goes on after this many seconds.
constexpr double kLongestDailyWait = 4;

// The two ad lines count views: seed ads left, and the shop's ads that pay gems.
struct LineWords {
    const char* en;
    const char* ko;
};
// In AwayStock order, because awayLineText uses the stock's value as the index.
constexpr LineWords kLineWords[kAwayStockCount] = {
    {"Seeds", "씨앗"},
    {"Energy", "에너지"},
    {"Roulette keys", "룰렛 열쇠"},
    {"Seed ads", "씨앗 광고"},
    {"Gift boxes", "선물 상자"},
    {"Free gem ads", "무료 보석 광고"},
};
}  // namespace

AwayCounts readAwayCounts(PrefsStore& store, const AwayKeys& keys) {
    AwayCounts counts;
    for (int i = 0; i < kAwayStockCount; ++i)
        if (!keys[std::size_t(i)].empty()) counts[std::size_t(i)] = storedInt(store, keys[std::size_t(i)]);
    return counts;
}

std::array<int, kAwayStockCount> awayGains(const AwayCounts& before, const AwayCounts& after) {
    std::array<int, kAwayStockCount> gains{};
    // From 3 to 5 gives 2; from 5 to 3 gives 0. A count with no earlier reading gives 0 too, so a
    // first start does not present its opening stock as a gain.
    for (std::size_t i = 0; i < gains.size(); ++i)
        if (before[i] && after[i] && *after[i] > *before[i]) gains[i] = *after[i] - *before[i];
    return gains;
}

std::string awayLineText(AwayStock stock, int amount, bool korean) {
    const LineWords& w = kLineWords[int(stock)];
    return std::string(korean ? w.ko : w.en) + " +" + std::to_string(amount);
}

FH_COMPONENT(WelcomeBackCtrl)

void WelcomeBackCtrl::fields(Fields& f) {
    f.required("Panel", Panel);
    f.required("LoadingPanel", LoadingPanel);
    f.field("DailyPanel", DailyPanel);
    f.field("DailyRewardPanel", DailyRewardPanel);
    f.required("Lines", Lines);
    f.required("LineTexts", LineTexts);
    f.required("Card", Card);
    f.required("Header", Header);
    f.required("Subtitle", Subtitle);
    f.required("Hint", Hint);
    f.operation("WelcomeBack_Close", this, &WelcomeBackCtrl::WelcomeBack_Close);
}

// Runs at creation, and the keys are kept, so both readings look at the same entries.
AwayKeys WelcomeBackCtrl::keysOfScene() const {
    AwayKeys keys;
    Scene& scene = engine().scene();
    if (auto* c = scene.findComponent<SeedCountCtrl>()) keys[int(AwayStock::Seeds)] = c->keys().count;
    keys[int(AwayStock::Energy)] = kEnergyKey;
    if (auto* c = scene.findComponent<RouleTimer_Ctrl>()) keys[int(AwayStock::RouletteKeys)] = c->keys().count;
    if (auto* c = scene.findComponent<AdsLimitTimer>()) keys[int(AwayStock::AdViews)] = c->keys().count;
    if (auto* c = scene.findComponent<GiftboxTimer_Ctrl>()) keys[int(AwayStock::GiftBox)] = c->keys().count;
    // the shop counter's keys follow its configured name, which it takes at creation
    if (auto* c = scene.findComponent<ShopDiaAdsTimer_Ctrl>())
        keys[int(AwayStock::ShopDiamonds)] = RefillKeys::forSuffix(c->KeyName).count;
    return keys;
}

// Creation hooks all run before any start step, so the counts read here are those the
// absence has not yet been credited to.
void WelcomeBackCtrl::onCreate() {
    keys_ = keysOfScene();
    before_ = readAwayCounts(prefs(), keys_);
    const auto since = secondsSince(prefs(), kLastPlayedKey, wallClock().now());
    // With no earlier stamp the absence is 0, which is below kLeastAbsence, so no summary follows.
    absence_ = since ? *since : 0;
}

void WelcomeBackCtrl::onFirstActive() {
    // Overwrites the stamp that onCreate has already measured the absence from.
    stamp();
    startTask(StampLoop());
}

// Per-frame hooks run after the first frame's start steps: the credits are in.
void WelcomeBackCtrl::onFrame() {
    // Done once per start: a later comparison would also count what is gained in play.
    if (!counted_) {
        counted_ = true;
        gains_ = awayGains(before_, readAwayCounts(prefs(), keys_));
        bool any = false;
        for (int g : gains_) any = any || g > 0;
        // Exactly 600 seconds is enough, but a long absence that brought nothing shows no card.
        pending_ = absence_ >= kLeastAbsence && any;
        if (absence_ >= kLeastAbsence)
            logf("welcome back after {:.0f} s: seeds +{}, energy +{}, keys +{}, ad views +{}, gift +{}, shop gems +{}",
                 absence_, gains_[0], gains_[1], gains_[2], gains_[3], gains_[4], gains_[5]);
    }
    if (!pending_) return;
    // Counts only while a summary is pending, the time behind the loading panel included.
    waited_ += engine().deltaTime();
    const bool daily = (DailyPanel && DailyPanel->activeInHierarchy()) ||
                       (DailyRewardPanel && DailyRewardPanel->activeInHierarchy());
    dailySeen_ = dailySeen_ || daily;
    // An open panel holds the summary back without a time limit.
    if (LoadingPanel->activeInHierarchy() || daily) return;
    // A daily panel that has not appeared yet gets until kLongestDailyWait to do so. Once one has
    // been seen and closed, or if the scene has neither, there is no further wait.
    if (!dailySeen_ && waited_ < kLongestDailyWait && (DailyPanel || DailyRewardPanel)) return;
    pending_ = false;
    show();
}

void WelcomeBackCtrl::show() {
    const bool korean = koreanLanguage();
    int count = 0;
    for (int g : gains_) count += g > 0 ? 1 : 0;
    // With two gains the height is 560 + 2 × 120 = 800 and the top is 400. The header then sits at
    // 310, the subtitle at 170, the hint at -280, and the lines at 50 and -70.
    const float height = kCardAroundLines + kLineStep * float(count);
    const float top = height / 2;
    Card->transform.size.y = height;
    Header->transform.localPosition.y = top - 90;
    Subtitle->transform.localPosition.y = top - 230;
    Hint->transform.localPosition.y = 120 - top;
    float y = top - 350;
    // Stops at the shorter of the two lists, so a scene with fewer lines than stocks is not read
    // past its end.
    for (std::size_t i = 0; i < Lines.size() && i < gains_.size(); ++i) {
        const bool shown = gains_[i] > 0;
        setShown(Lines[i], shown);
        // A hidden line takes no step down, so the shown ones close up without gaps.
        if (!shown) continue;
        if (i < LineTexts.size()) setText(LineTexts[i], awayLineText(AwayStock(i), gains_[i], korean));
        Lines[i]->transform.localPosition.y = y;
        y -= kLineStep;
    }
    setShown(Panel, true);
}

void WelcomeBackCtrl::WelcomeBack_Close() { setShown(Panel, false); }

void WelcomeBackCtrl::stamp() { setTimestamp(prefs(), kLastPlayedKey, wallClock().now()); }

Task WelcomeBackCtrl::StampLoop() {
    for (;;) {
        // Waits first, because onFirstActive has just stamped.
        co_await waitSeconds(kStampEvery);
        stamp();
    }
}

// Without this stamp, the time since the loop's last one, up to a minute, would count as absence.
void WelcomeBackCtrl::onBackground() { stamp(); }

}  // namespace fh
