#include "economy.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <map>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "ads/giftbox_load_ctrl.h"
#include "collection/draw_collection_ctrl.h"
#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "fern_hollow.h"
#include "grow/energybar_ctrl.h"
#include "grow/item_button.h"
#include "grow/plants_auto_ctrl.h"
#include "grow/plants_grow_ctrl.h"
#include "grow/upgrade_button.h"
#include "platform/app.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "timers/ads_limit_timer.h"
#include "timers/roule_timer_ctrl.h"
#include "timers/seed_count_ctrl.h"
#include "timers/shop_dia_ads_timer_ctrl.h"

namespace fh::economy {

namespace {

constexpr double kStep = App::kHeadlessStep;
constexpr int kBasicPlants = 50;  // 20 flowers, 20 leaves, 10 cacti

// The daily reward's time server, answering the run's own wall clock: the game's days
// pass as the run's clock says, not as the machine's.
class ClockServer {
public:
    ClockServer() {
        server_.Get("/Load_Time.php", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(formatTimestamp(now_.load()), "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no loopback port for the daily reward's time server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ClockServer() {
        server_.stop();
        thread_.join();
    }
    void set(double localSeconds) { now_.store(localSeconds); }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<double> now_{0};
    int port_ = 0;
};

int readInt(PrefsStore& store, const std::string& key) { return store.getInt(key, 0); }

class Player {
public:
    Player(const Plan& plan, Figures& figures) : plan_(plan), figures_(figures) {
        AppOptions o;
        o.headless = true;
        o.dataDir = plan.dataDir;
        o.seed = plan.seed;
        o.ads = plan.ads;
        o.program = plan.program;
        o.timeServer = clock_.address();
        o.language = "en";
        app_ = std::make_unique<App>(fernHollow(), o);
        // A fixed Monday morning, so a seeded run replays the same week.
        start_ = *parseTimestamp("2026-03-02 00:00:00");
        app_->manualClock()->set(start_ + plan.firstSessionHour * 3600);
        clock_.set(app_->manualClock()->now());
        app_->start();
    }

    void week(std::ostream& log) {
        for (int day = 1; day <= plan_.days; ++day) {
            DayFigures figures;
            figures.day = day_ = day;
            const int boughtBefore = bought_;
            for (int s = 0; s < plan_.sessionsPerDay; ++s) {
                // A minute later every day, so each day's first session finds the last
                // claim a full day old.
                const double at = start_ + (day - 1) * 86400.0 + (day - 1) * 60.0 +
                                  (plan_.firstSessionHour + s * plan_.sessionGapHours) * 3600;
                const double away = at - app_->manualClock()->now();
                if (day > 1 || s > 0) {
                    app_->restart(std::max(0.0, away));
                    clock_.set(app_->manualClock()->now());
                }
                session(log, day, s, figures);
            }
            DataController& data = DataController::Instance();
            figures.diamonds = data.Dia();
            figures.gold = data.gold().toString();
            figures.pearls = data.Pearl();
            figures.seeds = seeds();
            figures.plants = plants();
            figures.purchases = bought_ - boughtBefore;
            figures.levels = levels();
            if (!figures.stuck && deadEnd()) {
                figures.stuck = true;
                figures.stuckWhy = "the day ends with no seed, no refill coming and nothing affordable";
            }
            figures_.days.push_back(figures);
        }
    }

private:
    // The levels bought so far, from the store: "AutoSpeed 3, Recovery 2, ..., Item1 5".
    std::string levels() {
        std::string out;
        auto add = [&](const std::string& name) {
            out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, app_->store().getInt(name + "_level", 1));
        };
        for (auto* u : scene().findComponents<UpgradeButton>()) add(u->upgradeName);
        for (auto* item : scene().findComponents<ItemButton>()) add(item->itemName);
        return out;
    }

    // ---- the game's clocks ------------------------------------------------------------

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->step();
            clock_.set(app_->manualClock()->now());
            played_ += kStep;
        }
        figures_.playedSeconds = played_;
    }
    void wait(double seconds) { frames(int(std::lround(seconds / kStep))); }
    // Frames until `done` or the time is up; true when done.
    template <class F>
    bool waitFor(F done, double seconds) {
        for (int i = 0; i * kStep < seconds; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // ---- finding and pressing controls -------------------------------------------------

    Scene& scene() { return app_->engine().scene(); }

    struct Binding {
        Ref<GameObject> button, target;
    };
    // Every button of the scene by what it calls, made again after each load.
    void index() {
        bindings_.clear();
        scene().forEachObject([&](GameObject& o) {
            auto* b = o.getComponent<Button>();
            if (!b) return;
            for (auto& call : b->onClick)
                bindings_[call.component + "." + call.operation].push_back({Ref<GameObject>(&o), call.target});
        });
        indexedPot_ = Ref<GameObject>(pot());
    }
    void reindexIfLoaded() {
        if (!indexedPot_ || indexedPot_.get() != pot()) index();
    }
    static bool within(GameObject* o, GameObject* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    }
    GameObject* hitAt(GameObject& o) {
        Engine& eng = app_->engine();
        return eng.ui().hit(eng.ui().screenRect(o).center());
    }
    // Shown, enabled and not covered: a press on its centre reaches it.
    bool usable(GameObject* o) {
        if (!o || !o->activeInHierarchy()) return false;
        auto* b = o->getComponent<Button>();
        if (b && !b->interactable) return false;
        return within(hitAt(*o), o);
    }
    // Whatever covers the pot gets closed as a player would: its own close, no or back
    // button. Returns what covered it, or "" when nothing did.
    // What a finger on the pot reaches: the pot, or the tutorial's catcher over it that
    // passes the tap on.
    GameObject* potTarget() {
        GameObject* p = pot();
        if (!p || !p->activeInHierarchy()) return nullptr;
        if (usable(p)) return p;
        for (GameObject* o = hitAt(*p); o; o = o->parent())
            if (auto* b = o->getComponent<Button>()) {
                for (auto& call : b->onClick)
                    if (call.target.get() == p || call.component == "GuideQuest_Ctrl") return usable(o) ? o : nullptr;
                return nullptr;
            }
        return nullptr;
    }
    std::string uncover() {
        GameObject* p = pot();
        if (!p || potTarget()) return "";
        GameObject* cover = hitAt(*p);
        GameObject* root = cover;
        while (root && root->parent() && root->parent()->parent()) root = root->parent();
        if (!root) return "";
        for (auto& [call, list] : bindings_) {
            const auto dot = call.find('.');
            std::string op = call.substr(dot + 1);
            std::transform(op.begin(), op.end(), op.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            const bool closes = op.find("close") != std::string::npos || op.find("off") != std::string::npos ||
                                op.find("_no") != std::string::npos || op.find("back") != std::string::npos;
            if (!closes) continue;
            for (auto& b : list)
                if (within(b.button.get(), root) && press(b.button.get())) {
                    wait(0.3);
                    return root->path();
                }
        }
        return "";
    }
    // The first shown, usable control calling `call`, on `target` when one is given.
    GameObject* control(const std::string& call, GameObject* target = nullptr) {
        reindexIfLoaded();
        auto it = bindings_.find(call);
        if (it == bindings_.end()) return nullptr;
        for (auto& b : it->second)
            if (usable(b.button.get()) && (!target || b.target.get() == target)) return b.button.get();
        return nullptr;
    }
    // A press as a finger makes it: down at the control's centre, a frame, up, a frame.
    bool press(GameObject* o) {
        if (!usable(o)) return false;
        Engine& eng = app_->engine();
        Vec2 c = eng.ui().screenRect(*o).center();
        eng.input().pointerPress(c);
        frames(1);
        eng.input().pointerRelease(c);
        frames(1);
        return true;
    }
    bool pressCall(const std::string& call) { return press(control(call)); }
    bool shown(GameObject* o) { return o && o->activeInHierarchy(); }
    bool adRunning() { return scene().find("/SimulatedAdVideo") != nullptr; }
    // A rewarded video plays to its end and closes itself (`--ads earn`).
    bool watchAd(GameObject* button, const char* what) {
        if (!press(button)) return false;
        if (waitFor([&] { return adRunning(); }, 1.0)) {
            ++figures_.adsWatched;
            ++ads_[what];
            ++done_;
        }
        waitFor([&] { return !adRunning(); }, 15.0);
        frames(2);
        return true;
    }

    // ---- what the player sees ----------------------------------------------------------

    GameObject* pot() {
        auto* grow = PlantsGrowCtrl::instance.get();
        return grow ? grow->MainPot.get() : nullptr;
    }
    int seeds() { return SeedCountCtrl::instance ? SeedCountCtrl::instance->Keycount : 0; }
    int plants() {
        PrefsStore& s = app_->store();
        return readInt(s, "FlowerCurrent_Fernhollow") + readInt(s, "LeafCurrent_Fernhollow") +
               readInt(s, "CactusCurrent_Fernhollow") + readInt(s, "RareCurrent_Fernhollow");
    }
    int basicPlants() { return plants() - readInt(app_->store(), "RareCurrent_Fernhollow"); }
    int growCurrent() { return app_->store().getInt("GrowCurrent_Fernhollow", 0); }
    int energy() { return EnergybarCtrl::instance ? EnergybarCtrl::instance->currentenergy() : 0; }
    bool potEmpty() { return growCurrent() == 0; }

    void milestones() {
        auto mark = [&](std::optional<double>& at, bool reached) {
            if (!at && reached) at = played_;
        };
        const int total = plants();
        mark(figures_.tenthPlant, total >= 10);
        mark(figures_.fullBasicBook, basicPlants() >= kBasicPlants);
        mark(figures_.firstRare, readInt(app_->store(), "RareCurrent_Fernhollow") >= 1);
    }

    // ---- one session -------------------------------------------------------------------

    void session(std::ostream& log, int day, int s, DayFigures& dayFigures) {
        const double begin = played_;
        const int plantsBefore = plants(), boughtBefore = bought_;
        index();
        opening();
        growSteps_ = 0;
        const int doneBefore = done_;
        const int tick = std::max(2, int(std::lround(1.0 / plan_.tapsPerSecond / kStep)));
        double lastShopping = -1e9;
        while (played_ - begin < plan_.sessionSeconds) {
            chores();
            if (played_ - lastShopping >= 5) {
                lastShopping = played_;
                shopping();
                offers();
            }
            const int before = growCurrent(), plantsNow = plants();
            // With no seed for an empty pot a tap opens the seed charge, worth it only
            // while it has a free charge or an ad to give; else the player waits.
            const bool canGrow = seeds() > 0 || !potEmpty() || seedRefillOffered();
            if (!canGrow || !press(potTarget())) frames(2);
            if (growCurrent() != before || plants() != plantsNow) ++growSteps_;
            frames(tick - 2);
            milestones();
        }
        // A session in which nothing grew and the player found nothing to buy, watch or
        // take: a pot that could not move. (The daily claim of its opening does not
        // count, nor the gold of taps on an empty pot.)
        const bool idle = growSteps_ == 0 && done_ == doneBefore && plants() == plantsBefore;
        if (idle && !dayFigures.stuck) {
            dayFigures.stuck = true;
            dayFigures.stuckWhy = fmt::format("session {} of the day: nothing grew, nothing to buy, nothing to claim", s + 1);
        }
        if (const char* shots = std::getenv("FH_ECONOMY_SHOTS"); shots && *shots)
            app_->saveScreenshot(fmt::format("{}/day{}-session{}.png", shots, day, s + 1));
        for (auto& [what, n] : covers_) log << fmt::format("  closed {} x{}\n", what, n);
        covers_.clear();
        for (auto& [what, n] : ads_) log << fmt::format("  ads for {} x{}\n", what, n);
        ads_.clear();
        log << fmt::format("day {} session {}: grew {} times, plants {} (+{}), seeds {}, energy {}, gold {}, diamonds {}, pearls {}, bought {}{}\n",
                           day, s + 1, growSteps_, plants(), plants() - plantsBefore, seeds(), energy(),
                           DataController::Instance().gold().toString(), DataController::Instance().Dia(),
                           DataController::Instance().Pearl(), bought_ - boughtBefore, idle ? "  STUCK" : "");
    }

    // The loading panel, then the daily panel: the day's claim when one is offered.
    void opening() {
        // The time server answers in real time: give it a moment while the loading
        // panel is up, so the day is counted before the panel opens.
        for (int i = 0; i < 130; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        GameObject* loading = scene().find("/Canvas/LoadingPanel");
        waitFor([&] { return !shown(loading); }, 5.0);
        waitFor([&] { return control("DailyRewardCtrl.RewardBtn_On") || control("DailyRewardCtrl.CloseBtn_Close"); }, 3.0);
        if (pressCall("DailyRewardCtrl.RewardBtn_On")) {
            waitFor([&] { return control("DailyRewardCtrl.RewardPanelBtn_OK") != nullptr; }, 2.0);
            if (pressCall("DailyRewardCtrl.RewardPanelBtn_OK")) {
                ++figures_.dailyClaims;
                ++done_;
            }
            wait(1);
        }
        pressCall("DailyRewardCtrl.CloseBtn_Close");
        wait(0.5);
        // after a long absence, the summary of what came back: one tap closes it
        if (pressCall("WelcomeBackCtrl.WelcomeBack_Close")) wait(0.3);
    }

    // What a player answers at once: popups, empty stocks, auto-grow.
    void chores() {
        if (adRunning()) waitFor([&] { return !adRunning(); }, 15.0);
        if (pressCall("PlantsGrowCtrl.PopupPlantsPanel_Close")) ++done_;
        if (pressCall("GM.ReviewWindow_Close")) wait(0.3);
        seedCharge();
        energyRefill();
        if (std::string covered = uncover(); !covered.empty()) ++covers_[covered];
        // Auto-grow whenever energy allows and the pot can grow.
        if (energy() >= PlantsAutoCtrl::kEnergyPerTap && (seeds() > 0 || !potEmpty()))
            pressCall("PlantsAutoCtrl.OnClickBtn_AutoStop");
    }

    bool seedRefillOffered() {
        auto* stock = SeedCountCtrl::instance.get();
        return stock && (stock->FreeDiaCheck() == 0 || (AdsLimitTimer::instance && AdsLimitTimer::instance->hasView()));
    }

    void seedCharge() {
        auto* stock = SeedCountCtrl::instance.get();
        if (!stock || !shown(stock->SeedChargePanel.get())) return;
        if (pressCall("SeedCountCtrl.OnClickBtn_FreeDia")) ++figures_.freeRefills;
        else if (AdsLimitTimer::instance && AdsLimitTimer::instance->hasView())
            watchAd(control("AdMobManager.VideoPlay_A"), "seeds");
        if (pressCall("SeedCountCtrl.OnClickBtn_SeedChargeComplete")) {
            ++done_;
            wait(0.3);
            return;
        }
        pressCall("SeedCountCtrl.SeedChargePanel_Close");
    }

    void energyRefill() {
        auto* bar = EnergybarCtrl::instance.get();
        if (!bar) return;
        if (!shown(bar->EnergyFastPanel.get())) {
            if (bar->FreeDiaCheck() != 0 || energy() > 0) return;
            if (!press(control("EnergybarCtrl.EnergyFastPanel_Open"))) return;
        }
        if (pressCall("EnergybarCtrl.OnClickBtn_FreeDia")) ++figures_.freeRefills;
        if (pressCall("EnergybarCtrl.OnClickBtn_EnergyFastComplete")) {
            ++done_;
            return;
        }
        pressCall("EnergybarCtrl.EnergyFastPanel_Close");
    }

    // ---- buying ------------------------------------------------------------------------

    struct Offer {
        GameObject* button = nullptr;
        BigNumber price;
        bool upgrade = false;
    };
    // Every upgrade and item the scene offers that the gold pays now.
    std::vector<Offer> affordable() {
        const BigNumber gold = DataController::Instance().gold();
        std::vector<Offer> out;
        int upgrades = 0, items = 0;
        for (auto* u : scene().findComponents<UpgradeButton>()) {
            ++upgrades;
            if (u->level < u->maxlevel && gold >= u->currentCost)
                out.push_back({u->upgradeBtn ? u->upgradeBtn->owner() : control("UpgradeButton.PurchaseUpgrade", u->owner()),
                               u->currentCost, true});
        }
        for (auto* item : scene().findComponents<ItemButton>()) {
            ++items;
            if (item->level < ItemButton::kLastLevel && gold >= item->currentCost)
                out.push_back({itemBuyButton(*item), item->currentCost, false});
        }
        figures_.upgradeButtons = upgrades;
        figures_.itemButtons = items;
        return out;
    }
    // The button bound to the item's purchase, wherever the scene puts it.
    GameObject* itemBuyButton(ItemButton& item) {
        reindexIfLoaded();
        auto it = bindings_.find("ItemButton.PurchaseItem");
        if (it != bindings_.end())
            for (auto& b : it->second)
                if (b.target.get() == item.owner()) return b.button.get();
        return item.Btn ? item.Btn->owner() : nullptr;
    }
    // The cheapest thing the gold pays, again and again, with the panel open.
    void shopping() {
        if (affordable().empty()) return;
        bool opened = openPanelOf();
        for (int i = 0; i < 200; ++i) {
            auto offers = affordable();
            auto it = std::min_element(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
            if (it == offers.end() || !usable(it->button)) break;
            const BigNumber goldBefore = DataController::Instance().gold();
            const bool upgrade = it->upgrade;
            press(it->button);
            if (DataController::Instance().gold() >= goldBefore) break;  // the press bought nothing
            ++bought_;
            ++done_;
            if (lastPurchase_ >= 0 && played_ - lastPurchase_ > figures_.longestWithoutPurchase) {
                figures_.longestWithoutPurchase = played_ - lastPurchase_;
                figures_.longestWithoutPurchaseDay = day_;
            }
            lastPurchase_ = played_;
            auto& first = upgrade ? figures_.firstUpgrade : figures_.firstItem;
            if (!first) first = played_;
        }
        if (opened) closePanels();
    }
    // Opens the panel that holds the upgrades, through a shown button that opens it.
    bool openPanelOf() {
        auto offers = affordable();
        if (offers.empty() || usable(offers.front().button)) return false;
        reindexIfLoaded();
        for (auto& [call, list] : bindings_) {
            std::string lower = call;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (lower.find("upgrade") == std::string::npos || lower.find("close") != std::string::npos ||
                lower.find("off") != std::string::npos || lower.find("purchase") != std::string::npos)
                continue;
            for (auto& b : list)
                if (press(b.button.get())) {
                    wait(0.5);
                    return true;
                }
        }
        return false;
    }
    void closePanels() {
        reindexIfLoaded();
        for (auto& [call, list] : bindings_) {
            std::string lower = call;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (lower.find("upgrade") != std::string::npos && lower.find("close") != std::string::npos)
                for (auto& b : list) press(b.button.get());
        }
        wait(0.3);
    }

    // ---- the free offers ---------------------------------------------------------------

    void offers() {
        moneyAd();
        giftBox();
        roulette();
        shopDiamonds();
        draw();
    }

    // An offer an ad pays for: open it, watch the video, take the reward, close it.
    void adOffer(const char* open, const char* ad, const char* what, const char* reward, const char* close) {
        if (!pressCall(open)) return;
        wait(0.5);
        watchAd(control(ad), what);
        waitFor([&] { return control(reward) != nullptr; }, 2.0);
        pressCall(reward);
        wait(1.5);  // the reward flies in
        pressCall(close);
        wait(0.3);
    }
    void moneyAd() {
        adOffer("MoneyAdsCtrl.OnClickButton_On", "MoneyAdsCtrl.OnClickButton_yes", "gold", "MoneyAdsCtrl.OnClickButton_ok",
                "MoneyAdsCtrl.OnClickButton_no");
    }
    void giftBox() {
        adOffer("GiftboxLoad_Ctrl.giftbox_Btn", "AdMobManager.VideoPlay_Gift", "gift", "GiftboxLoad_Ctrl.giftbox_RewardBtn",
                "GiftboxLoad_Ctrl.giftbox_Close");
    }

    void roulette() {
        auto* keys = scene().findComponent<RouleTimer_Ctrl>();
        if (!keys || keys->Keycount < 1 || keys->Adscount() >= keys->AdsMaxcount) return;
        if (!pressCall("RouleTimer_Ctrl.RouleWindowOn")) return;
        wait(0.5);
        if (pressCall("RouleTimer_Ctrl.KeyUse")) {
            if (waitFor([&] { return control("DailyBonusController.RouletteReward_Ok") != nullptr; }, 20.0)) {
                pressCall("DailyBonusController.RouletteReward_Ok");
                ++figures_.spins;
                ++done_;
                wait(1.5);
            }
        }
        pressCall("RouleTimer_Ctrl.AdsRoulePanel_Off");
        pressCall("RouleTimer_Ctrl.RouleWindowOff");
        wait(0.3);
    }

    void shopDiamonds() {
        auto* shop = ShopDiaAdsTimer_Ctrl::instance.get();
        if (!shop || shop->Keycount < 1 || shop->Adscount() >= shop->AdsMaxcount) return;
        adOffer("GM.ShopPanel_Open", "ShopDiaRewardCtrl.AdsLoadBtn", "diamonds", "ShopDiaRewardCtrl.RewardOkBtn", "GM.ShopPanel_Close");
    }

    // Pearls and duplicates buy draws, which can give rare plants.
    void draw() {
        auto* draws = DrawCollectionCtrl::instance.get();
        if (!draws) return;
        const bool pearls = DataController::Instance().Pearl() >= DrawCollectionCtrl::kPearlPrice;
        const bool dups = draws->DupCurrent() >= DrawCollectionCtrl::kDupPrice;
        if (!pearls && !dups) return;
        if (!shown(draws->DrawPlantsPanel.get()) && !pressCall("DrawCollectionCtrl.DrawPlantsPanel_on")) return;
        wait(0.5);
        for (int i = 0; i < 20; ++i) {
            const bool byPearl = DataController::Instance().Pearl() >= DrawCollectionCtrl::kPearlPrice;
            const bool byDup = draws->DupCurrent() >= DrawCollectionCtrl::kDupPrice;
            if (!(byPearl ? pressCall("DrawCollectionCtrl.OnClickRareResult_Draw")
                          : byDup && pressCall("DrawCollectionCtrl.OnClickRareResult_Dup")))
                break;
            ++figures_.draws;
            ++done_;
            waitFor([&] { return control(byPearl ? "DrawCollectionCtrl.OnClickRareResult_Draw" : "DrawCollectionCtrl.OnClickRareResult_Dup") != nullptr; }, 5.0);
            milestones();
        }
        pressCall("DrawCollectionCtrl.DrawPlantsPanel_off");
        pressCall("GardenCamCtrl.OnClickBtn_Home");
        wait(0.5);
    }

    // Nothing to do and nothing coming: no seed and none refilling, no refill to take,
    // and the gold, pearls and duplicates pay for nothing.
    bool deadEnd() {
        auto* stock = SeedCountCtrl::instance.get();
        const bool seedComing = stock && (stock->Keycount > 0 || stock->KeyTimer_Play || stock->FreeDiaCheck() == 0 ||
                                          (AdsLimitTimer::instance && AdsLimitTimer::instance->hasView()));
        return !seedComing && potEmpty() && affordable().empty() &&
               DataController::Instance().Pearl() < DrawCollectionCtrl::kPearlPrice;
    }

    const Plan& plan_;
    Figures& figures_;
    ClockServer clock_;
    std::unique_ptr<App> app_;
    double start_ = 0;
    double played_ = 0;
    double lastPurchase_ = -1;
    int day_ = 0;
    int bought_ = 0, done_ = 0, growSteps_ = 0;
    std::map<std::string, std::vector<Binding>> bindings_;
    Ref<GameObject> indexedPot_;
    std::map<std::string, int> covers_, ads_;  // what covered the pot, and how often, this session
};

std::string milestone(const std::optional<double>& at) { return at ? playTime(*at) : "not reached"; }

}  // namespace

bool Figures::anyStuck() const {
    return std::any_of(days.begin(), days.end(), [](const DayFigures& d) { return d.stuck; });
}

std::string playTime(double seconds) {
    const auto s = static_cast<long long>(std::llround(seconds));
    if (s >= 3600) return fmt::format("{}h {:02}m {:02}s", s / 3600, s / 60 % 60, s % 60);
    if (s >= 60) return fmt::format("{}m {:02}s", s / 60, s % 60);
    return fmt::format("{}s", s);
}

Figures play(const Plan& plan, std::ostream& log) {
    Figures figures;
    Player player(plan, figures);
    player.week(log);
    return figures;
}

void report(const Figures& f, std::ostream& out) {
    out << fmt::format("Play time (sessions only) to:\n");
    out << fmt::format("  first upgrade     {}\n", milestone(f.firstUpgrade));
    out << fmt::format("  first item        {}\n", milestone(f.firstItem));
    out << fmt::format("  tenth plant       {}\n", milestone(f.tenthPlant));
    out << fmt::format("  full basic book   {}\n", milestone(f.fullBasicBook));
    out << fmt::format("  first rare plant  {}\n", milestone(f.firstRare));
    out << fmt::format("Played {} in all; {} ads, {} daily claims, {} free refills, {} draws, {} roulette spins; "
                       "the scene offers {} upgrades and {} items\n",
                       playTime(f.playedSeconds), f.adsWatched, f.dailyClaims, f.freeRefills, f.draws, f.spins,
                       f.upgradeButtons, f.itemButtons);
    if (f.longestWithoutPurchaseDay > 0)
        out << fmt::format("Longest play between two purchases: {} (ending on day {})\n", playTime(f.longestWithoutPurchase),
                           f.longestWithoutPurchaseDay);
    out << fmt::format("{:>4} {:>9} {:>14} {:>6} {:>7} {:>7} {:>7}\n", "day", "diamonds", "gold", "seeds", "pearls", "plants", "bought");
    for (const auto& d : f.days) {
        out << fmt::format("{:>4} {:>9} {:>14} {:>6} {:>7} {:>7} {:>7}", d.day, d.diamonds, d.gold, d.seeds, d.pearls, d.plants, d.purchases);
        if (d.stuck) out << "  STUCK: " << d.stuckWhy;
        out << "\n";
        if (!d.levels.empty()) out << "       levels: " << d.levels << "\n";
    }
    out << (f.anyStuck() ? "A day ended stuck.\n" : "No day ended stuck.\n");
}

}  // namespace fh::economy
