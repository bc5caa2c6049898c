#pragma once
// Welcome back: after an absence of at least ten minutes, the first screen after the
// loading and daily panels sums up what the refill counters and energy credited while
// the player was away. It compares the stored counts as the scene found them with the
// same counts once every start step has credited the absence, so a line shows exactly
// what was credited. Gold is not earned while away: the refills are the offline
// progress.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/task.h"
#include "platform/ui.h"

namespace fh {

class PrefsStore;

// The stamp of the last moment the game was seen running, once a minute and when it
// goes to the background.
inline constexpr const char* kLastPlayedKey = "LastPlayed_Fernhollow";

// The stocks that come back while away, in the order the summary lists them.
enum class AwayStock { Seeds = 0, Energy, RouletteKeys, AdViews, GiftBox, ShopDiamonds };
inline constexpr int kAwayStockCount = 6;

// The stored key of each stock; "" where the scene has no such counter.
using AwayKeys = std::array<std::string, kAwayStockCount>;
using AwayCounts = std::array<std::optional<int>, kAwayStockCount>;

// The stored counts under `keys`: none for a key missing or unreadable.
AwayCounts readAwayCounts(PrefsStore& store, const AwayKeys& keys);
// What came back: after − before where both are known and it grew, else 0.
std::array<int, kAwayStockCount> awayGains(const AwayCounts& before, const AwayCounts& after);
// A line's words, "Seeds +3" / "씨앗 +3".
std::string awayLineText(AwayStock stock, int amount, bool korean);

class WelcomeBackCtrl : public Component {
public:
    static constexpr double kLeastAbsence = 600;   // seconds away before a summary
    static constexpr double kStampEvery = 60;      // seconds between stamps in play
    static constexpr float kLineStep = 120;        // reference units between lines
    static constexpr float kCardAroundLines = 560; // the card's height besides its lines

    Ref<GameObject> Panel;                     // the summary; a tap anywhere closes it
    Ref<GameObject> LoadingPanel, DailyPanel, DailyRewardPanel;  // shown first
    std::vector<Ref<GameObject>> Lines;        // one per stock, in AwayStock order
    std::vector<Ref<Text>> LineTexts;          // each line's words and amount
    // The card grows with its lines; the header, subtitle and hint keep to its edges.
    Ref<GameObject> Card, Header, Subtitle, Hint;

    // The amounts the summary shows (0: no line), as of the last start.
    const std::array<int, kAwayStockCount>& gains() const { return gains_; }
    double absence() const { return absence_; }

    void WelcomeBack_Close();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onFrame() override;
    void onBackground() override;

private:
    AwayKeys keysOfScene() const;
    void stamp();
    Task StampLoop();
    void show();

    AwayKeys keys_;
    AwayCounts before_;
    std::array<int, kAwayStockCount> gains_{};
    double absence_ = 0;
    bool counted_ = false;   // the credits of this start are compared
    bool pending_ = false;   // a summary waits for the panels before it
    bool dailySeen_ = false;
    double waited_ = 0;
};

}  // namespace fh
