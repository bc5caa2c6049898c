/*
 * Plays the real game headless as a simulated player over several days and measures how its
 * economy behaves. `play` runs one seed through a Player, which schedules sessions on a manual
 * clock, finds buttons by the call they are bound to and presses them through the input system.
 * Every frame of a session goes through `frames`, which also moves the time server's clock and
 * books currency changes into the day's ledger. The resulting Figures travel as text through
 * `serialise` and `deserialise`, and `judge` and the two reports work from Figures alone, so they
 * need no running game.
 */
#include "economy.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "ads/giftbox_load_ctrl.h"
#include "collection/draw_collection_ctrl.h"
#include "collection/plants_collection_ctrl.h"
#include "core/data_controller.h"
#include "core/bignumber.h"
#include "core/prefs_values.h"
#include "fern_hollow.h"
#include "garden/garden_info.h"
#include "grow/energybar_ctrl.h"
#include "grow/item_button.h"
#include "grow/plants_auto_ctrl.h"
#include "grow/plants_grow_ctrl.h"
#include "grow/upgrade_button.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "timers/ads_limit_timer.h"
#include "timers/roule_timer_ctrl.h"
#include "timers/seed_count_ctrl.h"
#include "timers/shop_dia_ads_timer_ctrl.h"
#include "timers/seed_speed_timer.h"
#include "timers/timer_dia_ctrl.h"
#include "quests/main_quest_ctrl.h"

namespace fh::economy {

namespace {

// All played time is counted in this step. Durations given in seconds are turned into whole frames
// of it.
constexpr double kStep = App::kHeadlessStep;
constexpr int kBasicPlants = 50;  // 20 flowers, 20 leaves, 10 cacti

// The daily reward's time server, answering the run's own wall clock: the game's days
// pass as the run's clock says, not as the machine's.
class ClockServer {
public:
    // The port is bound before the thread starts, so `address()` is valid as soon as the
    // constructor returns. The loop below then holds the caller until the server listens, so the
    // game's first request finds it up.
    ClockServer() {
        // Runs on the server's thread while the game thread calls `set`, which is why `now_` is
        // atomic.
        server_.Get("/Load_Time.php", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(formatTimestamp(now_.load()), "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Throwing here is still simple to unwind, because the thread has not been started yet.
        if (port_ <= 0) throw std::runtime_error("no loopback port for the daily reward's time server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ClockServer() {
        // Stopping makes `listen_after_bind` return, and only then can the join finish. Without
        // the join the std::thread would be destroyed while joinable, which ends the process.
        server_.stop();
        thread_.join();
    }
    // Takes the manual clock's seconds. It has to be called after each move of that clock, or the
    // game and its time server disagree about the day.
    void set(double localSeconds) { now_.store(localSeconds); }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<double> now_{0};
    int port_ = 0;
};

int readInt(PrefsStore& store, const std::string& key) { return store.getInt(key, 0); }

// One seeded run from the first start to the last day. The running counters live here and not in
// the game, so they carry on across the restarts between sessions; a day's figures are the
// difference between two readings of them.
class Player {
public:
    // Keeps references to the plan and the figures, so both must outlive the player. The time
    // server is a member and already listening at this point, so its address can go into the
    // options.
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
        // The clock must be right before `start()`, since the game may ask for the date at once.
        // With a first session hour of 8 the run begins at 08:00:00.
        app_->manualClock()->set(start_ + plan.firstSessionHour * 3600);
        clock_.set(app_->manualClock()->now());
        app_->start();
    }

    // Plays the planned days one after another and adds one DayFigures per day. The sessions fill
    // the ledger and the counters, and the block after them turns these into the day's record and
    // clears the ledger.
    void week(std::ostream& log) {
        for (int day = 1; day <= plan_.days; ++day) {
            DayFigures figures;
            figures.day = day_ = day;
            day_figures_ = &figures;
            const int boughtBefore = bought_, drawsBefore = figures_.draws;
            const int basicBefore = basicPlants(), rareBefore = rarePlants();
            dayGap_ = 0;
            for (int s = 0; s < plan_.sessionsPerDay; ++s) {
                // A minute later every day, so each day's first session finds the last
                // claim a full day old.
                const double at = start_ + (day - 1) * 86400.0 + (day - 1) * 60.0 +
                                  (plan_.firstSessionHour + s * plan_.sessionGapHours) * 3600;
                // Counted from where the last session really ended. With a first hour of 8 and a
                // gap of 4, day 1 plays at 08:00 and 12:00 and day 2 begins at 08:01. The value is
                // negative when a session ran past the next one's start; the restart then takes
                // zero.
                const double away = at - app_->manualClock()->now();
                // The very first session needs no restart, because the constructor has just
                // started the game.
                if (day > 1 || s > 0) {
                    app_->restart(std::max(0.0, away));
                    clock_.set(app_->manualClock()->now());
                    // No Doing is active here, so gold earned while away is booked as "other".
                    account();  // what the start credited for the time away
                }
                session(log, day, s, figures);
            }
            // Fetched after the sessions, because a restart can bring a new controller.
            DataController& data = DataController::Instance();
            figures.diamonds = data.Dia();
            // Gold is kept as text, since it can outgrow the built-in number types.
            figures.gold = data.gold().toString();
            figures.perTap = data.goldPerClick().toString();
            figures.pearls = data.Pearl();
            figures.seeds = seeds();
            figures.seedMaximum = SeedCountCtrl::instance ? SeedCountCtrl::instance->Maxcount() : 0;
            figures.plants = plants();
            figures.purchases = bought_ - boughtBefore;
            figures.draws = figures_.draws - drawsBefore;
            figures.newBasic = basicPlants() - basicBefore;
            figures.newRare = rarePlants() - rareBefore;
            figures.rares = rarePlants();
            const int entries = bookEntries();
            // Rare plants count on both sides. With 30 owned of 60 entries this gives 50; without
            // a book controller there are no entries, and the check avoids a division by zero.
            figures.bookPercent = entries > 0 ? 100.0 * plants() / entries : 0;
            // a wait still open at the day's end counts as far as it got
            figures.longestGap = std::max(dayGap_, lastPurchase_ >= 0 ? played_ - lastPurchase_ : played_);
            // The running total since the start of the run, not this day's share.
            figures.playedSeconds = played_;
            for (auto& [source, amount] : dayGold_) figures.goldBySource[source] = amount.toString();
            figures.goldSpent = dayGoldSpent_.toString();
            figures.diamondsEarned = dayDiaEarned_;
            figures.diamondsSpent = 0;
            for (auto& [use, n] : dayDiaSpent_) {
                figures.diamondsSpentOn[use] = n;
                figures.diamondsSpent += n;
            }
            figures.pearlsEarned = dayPearlEarned_;
            figures.pearlsSpent = dayPearlSpent_;
            figures.levels = levels();
            // A reason given by one of the day's sessions stays; the dead end is looked for only
            // when none was stuck.
            if (!figures.stuck && deadEnd()) {
                figures.stuck = true;
                figures.stuckWhy = "the day ends with no seed, no refill coming and nothing affordable";
            }
            // Cleared only after the figures have copied it. The last seen balances stay, so the
            // next day's first change is measured from where this day stopped.
            dayGold_.clear();
            dayGoldSpent_ = BigNumber(0);
            dayDiaEarned_ = dayPearlEarned_ = dayPearlSpent_ = 0;
            dayDiaSpent_.clear();
            day_figures_ = nullptr;
            figures_.days.push_back(figures);
        }
    }

private:
    // The levels bought so far, from the store: "AutoSpeed 3, Recovery 2, ..., Item1 5".
    std::string levels() {
        std::string out;
        auto add = [&](const std::string& name) {
            // A name with no stored level counts as level 1, so an upgrade that was never bought
            // still appears in the list.
            out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, app_->store().getInt(name + "_level", 1));
        };
        for (auto* u : scene().findComponents<UpgradeButton>()) add(u->upgradeName);
        for (auto* item : scene().findComponents<ItemButton>()) add(item->itemName);
        return out;
    }

    // ---- the game's clocks ------------------------------------------------------------

    void frames(int n) {
        // The only place that steps the game. Each step is followed at once by the server's clock,
        // the play time and the ledger, so a change of currency is booked under the label active
        // in the very frame it happened. Zero or fewer frames do nothing.
        for (int i = 0; i < n; ++i) {
            app_->step();
            clock_.set(app_->manualClock()->now());
            played_ += kStep;
            account();
        }
        figures_.playedSeconds = played_;
    }

    // ---- the ledger: every change of a currency, by what the player was doing --------

    // Gold is read when its controller says it moved (a new controller after a load
    // reads once); diamonds and pearls are small and read every frame.
    void account() {
        DataController& data = DataController::Instance();
        // The address is compared as well as the count, because a new controller could happen to
        // stand at the same count as the old one.
        if (&data != ledgerOwner_ || data.goldChanges() != ledgerGoldChanges_) {
            ledgerOwner_ = &data;
            ledgerGoldChanges_ = data.goldChanges();
            const BigNumber gold = data.gold();
            // The first reading only sets the baseline, so the balance the game starts with is not
            // booked as income.
            if (ledgerReady_) {
                // What is booked is the net change between two readings: 5 gained and 3 spent in
                // the same frame show up as 2 earned.
                if (gold > lastGold_) dayGold_[goldSource_] += gold - lastGold_;
                else if (gold < lastGold_) dayGoldSpent_ += lastGold_ - gold;
            }
            lastGold_ = gold;
        }
        const int dia = data.Dia(), pearl = data.Pearl();
        if (ledgerReady_) {
            // Income in diamonds is one sum for the day, while spending is split by the current
            // `diaUse_`.
            if (dia > lastDia_) dayDiaEarned_ += dia - lastDia_;
            else if (dia < lastDia_) dayDiaSpent_[diaUse_] += lastDia_ - dia;
            if (pearl > lastPearl_) dayPearlEarned_ += pearl - lastPearl_;
            else if (pearl < lastPearl_) dayPearlSpent_ += lastPearl_ - pearl;
        }
        lastDia_ = dia;
        lastPearl_ = pearl;
        ledgerReady_ = true;
    }
    // What the gold and diamonds that move meanwhile are for.
    struct Doing {
        // Sets the label for as long as the object lives and puts the earlier one back on every
        // way out, early returns included. Only currency that moves during frames run inside that
        // scope gets the label, so the scope has to enclose the press and any wait for its effect.
        Doing(std::string& slot, const char* what) : slot_(slot), before_(slot) { slot_ = what; }
        ~Doing() { slot_ = before_; }
        std::string& slot_;
        std::string before_;
    };
    // Game seconds, rounded to the nearest whole frame; no real time is waited for.
    void wait(double seconds) { frames(int(std::lround(seconds / kStep))); }
    // Frames until `done` or the time is up; true when done.
    template <class F>
    bool waitFor(F done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs no play time.
        for (int i = 0; i * kStep < seconds; ++i) {
            if (done()) return true;
            frames(1);
        }
        // A last look, since the final frame may have brought it about.
        return done();
    }

    // ---- finding and pressing controls -------------------------------------------------

    Scene& scene() { return app_->engine().scene(); }

    // The button to press and the object its call goes to. The target tells apart buttons that
    // share a call, such as the purchase buttons of several items.
    struct Binding {
        Ref<GameObject> button, target;
    };
    // Every button of the scene by what it calls, made again after each load.
    void index() {
        // Keys are component and operation joined by a dot, such as "GM.ShopPanel_Open". A button
        // with two calls is listed under both, and one key can hold many buttons.
        bindings_.clear();
        scene().forEachObject([&](GameObject& o) {
            auto* b = o.getComponent<Button>();
            if (!b) return;
            for (auto& call : b->onClick)
                bindings_[call.component + "." + call.operation].push_back({Ref<GameObject>(&o), call.target});
        });
        // The pot stands for the scene this index was made from.
        indexedPot_ = Ref<GameObject>(pot());
    }
    // A different pot means that another scene has been loaded and the stored buttons are out of
    // date. While there is no pot, the index is made again on each call.
    void reindexIfLoaded() {
        if (!indexedPot_ || indexedPot_.get() != pot()) index();
    }
    // Walks up from `o`, which counts as within itself. Null is within nothing, so a hit test that
    // found no object gives false.
    static bool within(GameObject* o, GameObject* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    }
    // What the UI reports at the centre of `o`: it may be `o`, one of its children, or something
    // lying over it.
    GameObject* hitAt(GameObject& o) {
        Engine& eng = app_->engine();
        return eng.ui().hit(eng.ui().screenRect(o).center());
    }
    // Shown, enabled and not covered: a press on its centre reaches it.
    bool usable(GameObject* o) {
        if (!o || !o->activeInHierarchy()) return false;
        auto* b = o->getComponent<Button>();
        // An object without a Button passes this test, and only visibility and the hit test decide
        // for it.
        if (b && !b->interactable) return false;
        // The hit is often a child, such as a label on the button, and that still counts as
        // reaching it.
        return within(hitAt(*o), o);
    }
    // Whatever covers the pot gets closed as a player would: its own close, no or back
    // button. Returns what covered it, or "" when nothing did.
    // What a finger on the pot reaches: the pot, or the tutorial's catcher over it that
    // passes the tap on.
    GameObject* potTarget() {
        // Tries the pot itself first. Otherwise it climbs from whatever lies over the pot to the
        // nearest button, and accepts that one only if a call of it targets the pot or belongs to
        // the tutorial's component.
        GameObject* p = pot();
        if (!p || !p->activeInHierarchy()) return nullptr;
        if (usable(p)) return p;
        for (GameObject* o = hitAt(*p); o; o = o->parent())
            if (auto* b = o->getComponent<Button>()) {
                for (auto& call : b->onClick)
                    if (call.target.get() == p || call.component == "GuideQuest_Ctrl") return usable(o) ? o : nullptr;
                // The nearest button takes the press, so buttons further up are not considered and
                // the pot counts as covered.
                return nullptr;
            }
        return nullptr;
    }
    std::string uncover() {
        GameObject* p = pot();
        if (!p || potTarget()) return "";
        GameObject* cover = hitAt(*p);
        // Climbs to the object just below the top one: from /Canvas/Panel/Box the loop stops at
        // /Canvas/Panel. Close buttons are then accepted anywhere inside that whole panel.
        GameObject* root = cover;
        while (root && root->parent() && root->parent()->parent()) root = root->parent();
        if (!root) return "";
        // Goes through the calls in the map's alphabetical order and stops at the first closing
        // button that could be pressed. `press` runs frames but does not rebuild `bindings_`;
        // `control` may, and calling it in this loop could invalidate the iteration.
        for (auto& [call, list] : bindings_) {
            const auto dot = call.find('.');
            std::string op = call.substr(dot + 1);
            // Taken as unsigned char because `tolower` is undefined for negative values.
            std::transform(op.begin(), op.end(), op.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            // Judged by the operation's name alone: "ReviewWindow_Close" and "RouleWindowOff" both
            // match once in lower case.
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
        // Returns null when the call is unknown or its buttons are hidden, disabled or covered.
        // `press` turns null into false, so callers can simply try. The result is a raw pointer,
        // to be used before further frames can change the scene.
        reindexIfLoaded();
        auto it = bindings_.find(call);
        if (it == bindings_.end()) return nullptr;
        for (auto& b : it->second)
            if (usable(b.button.get()) && (!target || b.target.get() == target)) return b.button.get();
        return nullptr;
    }
    // A press as a finger makes it: down at the control's centre, a frame, up, a frame.
    bool press(GameObject* o) {
        // True means the press was delivered, not that the game did anything with it; callers
        // check the effect themselves. A press costs two frames, which the session's tap rhythm
        // counts on.
        if (!usable(o)) return false;
        Engine& eng = app_->engine();
        // The point is fixed before the button goes down, so the release lands on the same spot
        // even if the control moves meanwhile.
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
        // The result tells whether the button was pressed. The ad is counted only when its video
        // appears within a second.
        if (!press(button)) return false;
        if (waitFor([&] { return adRunning(); }, 1.0)) {
            ++figures_.adsWatched;
            ++ads_[what];
            ++done_;
        }
        // Ends at once when no video came up, and otherwise gives it up to 15 seconds of game
        // time.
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
        // The sum of the stored counters of the four kinds; a missing counter counts as none.
        PrefsStore& s = app_->store();
        return readInt(s, "FlowerCurrent_Fernhollow") + readInt(s, "LeafCurrent_Fernhollow") +
               readInt(s, "CactusCurrent_Fernhollow") + readInt(s, "RareCurrent_Fernhollow");
    }
    int rarePlants() { return readInt(app_->store(), "RareCurrent_Fernhollow"); }
    int basicPlants() { return plants() - rarePlants(); }
    int bookEntries() {
        auto* book = PlantsCollectionCtrl::instance.get();
        return book ? int(book->collectBasicList.size() + book->collectRareList.size()) : 0;
    }
    // Read from the store. Zero is what `potEmpty` takes as nothing growing.
    int growCurrent() { return app_->store().getInt("GrowCurrent_Fernhollow", 0); }
    int energy() { return EnergybarCtrl::instance ? EnergybarCtrl::instance->currentenergy() : 0; }
    bool potEmpty() { return growCurrent() == 0; }

    void milestones() {
        // Keeps the first time the mark was reached and ignores later calls. The time is play
        // time, so absences between sessions do not count.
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
        // Taken before the opening and the garden visit, so both use up part of the session's
        // time. The loop then alternates chores, shopping every few seconds and one tap, until the
        // time is spent.
        const double begin = played_;
        const int plantsBefore = plants(), boughtBefore = bought_;
        // The game has just been started or restarted, so the buttons are listed afresh.
        index();
        opening();
        if (s == 0) gardenVisit();
        growSteps_ = 0;
        // Read after `opening()` on purpose: read earlier, the daily claim would hide a session in
        // which nothing else happened.
        const int doneBefore = done_;
        // Frames from one tap to the next. At 4 taps a second and a step of 0.02 s, 0.25 / 0.02 =
        // 12.5 becomes 13. It is at least 2, because the press alone takes two.
        const int tick = std::max(2, int(std::lround(1.0 / plan_.tapsPerSecond / kStep)));
        // Far enough in the past that the first round of the loop goes shopping at once.
        double lastShopping = -1e9;
        while (played_ - begin < plan_.sessionSeconds) {
            chores();
            if (played_ - lastShopping >= 5) {
                lastShopping = played_;
                shopping();
                offers();
                if (questWantsGarden()) gardenVisit();
            }
            // Read before the tap, so the comparison after it shows whether the pot moved.
            const int before = growCurrent(), plantsNow = plants();
            // With no seed for an empty pot a tap opens the seed charge, worth it only
            // while it has a free charge or an ad to give; else the player waits.
            const bool canGrow = seeds() > 0 || !potEmpty() || seedRefillOffered();
            bool pressed = false;
            if (canGrow) {
                // The label holds only for the two frames of the press; gold that arrives in the
                // remaining frames of the beat is booked as "other".
                Doing tapping(goldSource_, "tap");
                pressed = press(potTarget());
            }
            // Stands in for the press that did not happen. Without it, a beat of two frames would
            // leave `frames(0)` below, time would stand still and the loop might not end.
            if (!pressed) frames(2);
            // A finished plant can reset the growth counter, so a change in the number of plants
            // counts as a step too.
            if (growCurrent() != before || plants() != plantsNow) ++growSteps_;
            frames(tick - 2);
            milestones();
        }
        // A session in which nothing grew and the player found nothing to buy, watch or
        // take: a pot that could not move. (The daily claim of its opening does not
        // count, nor the gold of taps on an empty pot.)
        const bool idle = growSteps_ == 0 && done_ == doneBefore && plants() == plantsBefore;
        // Only the first stuck session of a day sets the reason.
        if (idle && !dayFigures.stuck) {
            dayFigures.stuck = true;
            dayFigures.stuckWhy = fmt::format("session {} of the day: nothing grew, nothing to buy, nothing to claim", s + 1);
        }
        // With this variable set to a folder, each session leaves a picture of its last frame
        // there; unset or empty means none.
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
            // 130 frames with a pause of 200 microseconds each give the server thread at least 26
            // ms of real time. Headless frames alone could pass before the answer arrives.
            frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        GameObject* loading = scene().find("/Canvas/LoadingPanel");
        // A scene without this panel ends the wait at once, since `shown` is false for null.
        waitFor([&] { return !shown(loading); }, 5.0);
        waitFor([&] { return control("DailyRewardCtrl.RewardBtn_On") || control("DailyRewardCtrl.CloseBtn_Close"); }, 3.0);
        if (pressCall("DailyRewardCtrl.RewardBtn_On")) {
            waitFor([&] { return control("DailyRewardCtrl.RewardPanelBtn_OK") != nullptr; }, 2.0);
            // A claim counts only when the reward's own button was pressed too, not just the first
            // one.
            if (pressCall("DailyRewardCtrl.RewardPanelBtn_OK")) {
                ++figures_.dailyClaims;
                ++done_;
            }
            wait(1);
        }
        // Tried whether or not a reward was claimed; if the panel has already gone, the press
        // simply fails.
        pressCall("DailyRewardCtrl.CloseBtn_Close");
        wait(0.5);
        // after a long absence, the summary of what came back: one tap closes it
        if (pressCall("WelcomeBackCtrl.WelcomeBack_Close")) wait(0.3);
    }

    // What a player answers at once: popups, empty stocks, auto-grow.
    void chores() {
        // An ad still playing covers the controls, so it is waited out before anything else is
        // tried.
        if (adRunning()) waitFor([&] { return !adRunning(); }, 15.0);
        // Counts as something done, so a session that closes this popup is not idle.
        if (pressCall("PlantsGrowCtrl.PopupPlantsPanel_Close")) ++done_;
        if (pressCall("GM.ReviewWindow_Close")) wait(0.3);
        seedCharge();
        seedWait();
        boost();
        energyRefill();
        // Comes after the panels with their own handling, so that it closes only what those left
        // over the pot. Run earlier, it could shut the seed charge before a refill was taken.
        if (std::string covered = uncover(); !covered.empty()) ++covers_[covered];
        // Auto-grow whenever energy allows and the pot can grow.
        if (energy() >= PlantsAutoCtrl::kEnergyPerTap && (seeds() > 0 || !potEmpty()))
            pressCall("PlantsAutoCtrl.OnClickBtn_AutoStop");
    }

    // Diamonds above the reserve the player keeps back.
    int spare() { return DataController::Instance().Dia() - plan_.diamondReserve; }
    // Kept for the next step of the seed maximum while one is left: it pays every day.
    int saving() {
        // Zero once the maximum is fully raised, which frees these diamonds for boosts.
        auto* stock = SeedCountCtrl::instance.get();
        return stock && stock->Maxcount() < SeedCountCtrl::kUpgradedMaxcount ? stock->maxcountPrice() : 0;
    }
    bool canPayCharge() {
        // A charge is weighed against the seed maximum: with a maximum of 20 the player needs 20
        // diamonds above the reserve.
        auto* stock = SeedCountCtrl::instance.get();
        return stock && spare() >= stock->Maxcount();
    }

    bool seedRefillOffered() {
        // A `FreeDiaCheck` of zero is taken to mean that a free refill is there. `session` relies
        // on this answer to decide whether tapping an empty pot is worth it.
        auto* stock = SeedCountCtrl::instance.get();
        return stock && (stock->FreeDiaCheck() == 0 || (AdsLimitTimer::instance && AdsLimitTimer::instance->hasView()) ||
                         canPayCharge());
    }

    void seedCharge() {
        auto* stock = SeedCountCtrl::instance.get();
        // Acts only on a panel that is already open; the tap on an empty pot is what opens it.
        if (!stock || !shown(stock->SeedChargePanel.get())) return;
        // The cheapest source comes first: the free refill, then an ad, and diamonds only when
        // neither is to be had.
        if (pressCall("SeedCountCtrl.OnClickBtn_FreeDia")) ++figures_.freeRefills;
        else if (AdsLimitTimer::instance && AdsLimitTimer::instance->hasView())
            watchAd(control("AdMobManager.VideoPlay_A"), "seeds");
        else if (canPayCharge()) {
            Doing paying(diaUse_, "seeds");
            pressCall("SeedCountCtrl.OnClickBtn_SeedChargeDia");
        }
        // Whichever source was used, the refill counts once this button could be pressed.
        // Otherwise the panel is closed below, so that it does not stay over the pot.
        if (pressCall("SeedCountCtrl.OnClickBtn_SeedChargeComplete")) {
            ++done_;
            wait(0.3);
            return;
        }
        pressCall("SeedCountCtrl.SeedChargePanel_Close");
    }

    // The seed wait's panel, from the countdown: the seed maximum while diamonds allow,
    // and a seed now when the stock is out and the next one is near.
    void seedWait() {
        auto* stock = SeedCountCtrl::instance.get();
        if (!stock) return;
        // Both wishes are settled before the panel is opened, so it is not opened for nothing.
        const bool raise = stock->Maxcount() < SeedCountCtrl::kUpgradedMaxcount && spare() >= stock->maxcountPrice();
        // Skipping is for a real standstill only: no seeds, an empty pot and at most 60 seconds
        // left on a running countdown.
        const bool skip = seeds() == 0 && potEmpty() && stock->waiting() && stock->secondsToNextSeed() <= 60 &&
                          spare() >= skipPrice(stock->secondsToNextSeed());
        if (!raise && !skip) return;
        if (!pressCall("TimerDiaCtrl.OnClickFastdiaPanel_Open")) return;
        wait(0.3);
        if (raise) {
            Doing paying(diaUse_, "maximum");
            if (pressCall("TimerDiaCtrl.OnClickMaxcountUp")) ++done_;
            wait(0.3);
        }
        // Seeds are read again, because the raise and the waits ran frames in which one may have
        // come in.
        if (skip && seeds() == 0) {
            Doing paying(diaUse_, "skip");
            if (pressCall("TimerDiaCtrl.OnClickTimerDiaUse")) ++done_;
            wait(0.3);
        }
        // Closed whatever was bought, since an open panel would block the pot.
        pressCall("TimerDiaCtrl.OnClickFastdiaPanel_no");
        wait(0.2);
    }

    // Double speed for a few diamonds while the pot grows, from what is left over; the
    // quest that asks for a boost gets one from the savings too.
    void boost() {
        auto* speed = scene().findComponent<SeedSpeedTimer>();
        if (!speed || speed->canSlider || potEmpty()) return;
        // With a reserve of 10, a next maximum step of 40 and a boost price of 5, 60 diamonds
        // leave 50 - 40 = 10 and the boost is bought. With 50 diamonds nothing is left over,
        // unless the quest asks for a boost and the savings are released.
        const int kept = questAsks(QuestAction::SpeedBoost) ? 0 : saving();
        if (spare() - kept < speed->price) return;
        Doing paying(diaUse_, "boost");
        if (pressCall("SeedSpeedTimer.OnClickBtn")) ++done_;
    }

    // ---- the garden --------------------------------------------------------------------

    // The main quest's current step counts this action.
    bool questAsks(QuestAction action) {
        // False without a quest controller or when `MainQuestClear` is not zero. The level is
        // checked against the quest count before it is used to look up a step.
        auto* quests = MainQuest_Ctrl::instance.get();
        if (!quests || quests->MainQuestClear() != 0) return false;
        const int level = quests->MainQuestLevel();
        return level >= 0 && level < kMainQuestCount && mainQuestStep(level).action == action;
    }
    bool questWantsGarden() { return questAsks(QuestAction::OpenGarden) || questAsks(QuestAction::DragPlant); }
    // A look at the garden: a few plants lifted and put back where they stand.
    void gardenVisit() {
        // No button within reach means no visit, and none is counted.
        if (!pressCall("GardenCamCtrl.OnClickBtn_Garden")) return;
        wait(1.0);
        ++figures_.gardenVisits;
        int lifted = 0;
        for (GardenInfo* plant : scene().findComponents<GardenInfo>(false)) {
            Camera* cam = Camera::main();
            // At most three plants per visit. The camera is looked up for each plant, because its
            // view decides where the press lands.
            if (!cam || lifted >= 3) break;
            Vec3 at = plant->gameObject().worldPosition();
            at.y += 0.5f;  // a plant is gripped half a unit above its base
            const Vec2 point = cam->worldToScreen(at);
            Engine& eng = app_->engine();
            eng.input().pointerPress(point);
            frames(3);
            // Released at the very point of the press, so the plant is not dragged anywhere. The
            // frames after it let the drop finish before the next plant is gripped.
            eng.input().pointerRelease(point);
            frames(20);
            ++lifted;
        }
        pressCall("GardenCamCtrl.OnClickBtn_Home");
        wait(0.5);
    }

    void energyRefill() {
        auto* bar = EnergybarCtrl::instance.get();
        if (!bar) return;
        // A closed panel is opened only for a free refill and only at zero energy. One that is
        // already open is always dealt with, so that it gets closed again.
        if (!shown(bar->EnergyFastPanel.get())) {
            if (bar->FreeDiaCheck() != 0 || energy() > 0) return;
            if (!press(control("EnergybarCtrl.EnergyFastPanel_Open"))) return;
        }
        if (pressCall("EnergybarCtrl.OnClickBtn_FreeDia")) ++figures_.freeRefills;
        // As with seeds, the refill counts when it was completed; otherwise the panel is closed.
        if (pressCall("EnergybarCtrl.OnClickBtn_EnergyFastComplete")) {
            ++done_;
            return;
        }
        pressCall("EnergybarCtrl.EnergyFastPanel_Close");
    }

    // ---- buying ------------------------------------------------------------------------

    struct Offer {
        // Can be null when no button was found; `usable` rejects that, which ends the shopping.
        GameObject* button = nullptr;
        BigNumber price;
        bool upgrade = false;
    };
    // Every upgrade and item the scene offers that the gold pays now.
    std::vector<Offer> affordable() {
        // Read once, so that all offers are compared with the same sum.
        const BigNumber gold = DataController::Instance().gold();
        std::vector<Offer> out;
        int upgrades = 0, items = 0;
        for (auto* u : scene().findComponents<UpgradeButton>()) {
            ++upgrades;
            // An upgrade at its top level is left out whatever its price. The button comes from
            // the component when it has one, and otherwise from the index by call and target.
            if (u->level < u->maxlevel && gold >= u->currentCost)
                out.push_back({u->upgradeBtn ? u->upgradeBtn->owner() : control("UpgradeButton.PurchaseUpgrade", u->owner()),
                               u->currentCost, true});
        }
        for (auto* item : scene().findComponents<ItemButton>()) {
            ++items;
            if (item->level < ItemButton::kLastLevel && gold >= item->currentCost)
                out.push_back({itemBuyButton(*item), item->currentCost, false});
        }
        // All buttons found are counted, whether affordable or not, and each scan overwrites the
        // numbers of the last.
        figures_.upgradeButtons = upgrades;
        figures_.itemButtons = items;
        return out;
    }
    // The button bound to the item's purchase, wherever the scene puts it.
    GameObject* itemBuyButton(ItemButton& item) {
        // The binding decides first, matched by the item it would buy; the item's own `Btn` is
        // only the fallback.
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
        // Remembers whether the panel was opened here, so that one already open is left as it was.
        bool opened = openPanelOf();
        // A cap on purchases per visit, so that a long run of cheap offers cannot hold the session
        // here without end.
        for (int i = 0; i < 200; ++i) {
            // Scanned again each round, because every purchase changes both the gold and the
            // prices.
            auto offers = affordable();
            auto it = std::min_element(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
            if (it == offers.end() || !usable(it->button)) break;
            const BigNumber goldBefore = DataController::Instance().gold();
            const bool upgrade = it->upgrade;
            press(it->button);
            if (DataController::Instance().gold() >= goldBefore) break;  // the press bought nothing
            ++bought_;
            ++done_;
            // Measured in play time: a purchase at 500 s and the next at 1400 s make a gap of 900
            // s, or 15 minutes. Before the first purchase the gap runs from the start of the run,
            // and one begun the day before counts in full on the day it ends.
            dayGap_ = std::max(dayGap_, played_ - std::max(0.0, lastPurchase_));
            // The run's own record counts only between two purchases, so unlike the day's gap it
            // leaves out the time before the first.
            if (lastPurchase_ >= 0 && played_ - lastPurchase_ > figures_.longestWithoutPurchase) {
                figures_.longestWithoutPurchase = played_ - lastPurchase_;
                figures_.longestWithoutPurchaseDay = day_;
            }
            lastPurchase_ = played_;
            // Picks the milestone by kind, and only its first purchase sets it.
            auto& first = upgrade ? figures_.firstUpgrade : figures_.firstItem;
            if (!first) first = played_;
        }
        if (opened) closePanels();
    }
    // Opens the panel that holds the upgrades, through a shown button that opens it.
    bool openPanelOf() {
        auto offers = affordable();
        // False also means that the cheapest route is already open: an offer within reach needs no
        // panel, and then none has to be closed.
        if (offers.empty() || usable(offers.front().button)) return false;
        reindexIfLoaded();
        for (auto& [call, list] : bindings_) {
            std::string lower = call;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            // "UpgradeButton.PurchaseUpgrade" contains "upgrade" too and must be passed over, as
            // pressing it would buy instead of opening a panel.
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
            // Presses every matching button and does not stop at the first; hidden ones are
            // refused by `press`.
            if (lower.find("upgrade") != std::string::npos && lower.find("close") != std::string::npos)
                for (auto& b : list) press(b.button.get());
        }
        wait(0.3);
    }

    // ---- the free offers ---------------------------------------------------------------

    void offers() {
        // Each offer closes what it opened before the next begins, because a window left open
        // would cover the next one's button.
        moneyAd();
        giftBox();
        roulette();
        shopDiamonds();
        draw();
    }

    // An offer an ad pays for: open it, watch the video, take the reward, close it.
    void adOffer(const char* open, const char* ad, const char* what, const char* reward, const char* close) {
        // Each later step is simply tried. If the ad cannot be started, the reward is waited for
        // in vain for two seconds and the offer is still closed.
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
        // Covers the whole offer, including the time the reward takes to fly in, so that its gold
        // is booked as "ad". The other offers set no label, and gold from them goes to "other".
        Doing watching(goldSource_, "ad");
        adOffer("MoneyAdsCtrl.OnClickButton_On", "MoneyAdsCtrl.OnClickButton_yes", "gold", "MoneyAdsCtrl.OnClickButton_ok",
                "MoneyAdsCtrl.OnClickButton_no");
    }
    void giftBox() {
        adOffer("GiftboxLoad_Ctrl.giftbox_Btn", "AdMobManager.VideoPlay_Gift", "gift", "GiftboxLoad_Ctrl.giftbox_RewardBtn",
                "GiftboxLoad_Ctrl.giftbox_Close");
    }

    void roulette() {
        auto* keys = scene().findComponent<RouleTimer_Ctrl>();
        // Needs a key in hand and a count still below its limit; otherwise the window is not
        // opened.
        if (!keys || keys->Keycount < 1 || keys->Adscount() >= keys->AdsMaxcount) return;
        if (!pressCall("RouleTimer_Ctrl.RouleWindowOn")) return;
        wait(0.5);
        if (pressCall("RouleTimer_Ctrl.KeyUse")) {
            // The wheel has up to 20 seconds to stop. A spin counts only when its reward can be
            // taken.
            if (waitFor([&] { return control("DailyBonusController.RouletteReward_Ok") != nullptr; }, 20.0)) {
                pressCall("DailyBonusController.RouletteReward_Ok");
                ++figures_.spins;
                ++done_;
                wait(1.5);
            }
        }
        // Both closings are tried on every path, since a refused key can leave either window open.
        pressCall("RouleTimer_Ctrl.AdsRoulePanel_Off");
        pressCall("RouleTimer_Ctrl.RouleWindowOff");
        wait(0.3);
    }

    void shopDiamonds() {
        auto* shop = ShopDiaAdsTimer_Ctrl::instance.get();
        // The same test as for the roulette, made before the shop is opened.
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
        // The panel may still be open, and then its opening button is not needed.
        if (!shown(draws->DrawPlantsPanel.get()) && !pressCall("DrawCollectionCtrl.DrawPlantsPanel_on")) return;
        wait(0.5);
        for (int i = 0; i < 20; ++i) {
            // Asked again for every draw, because each one spends its currency. Pearls go first,
            // and duplicates pay only when the pearls do not reach.
            const bool byPearl = DataController::Instance().Pearl() >= DrawCollectionCtrl::kPearlPrice;
            const bool byDup = draws->DupCurrent() >= DrawCollectionCtrl::kDupPrice;
            if (!(byPearl ? pressCall("DrawCollectionCtrl.OnClickRareResult_Draw")
                          : byDup && pressCall("DrawCollectionCtrl.OnClickRareResult_Dup")))
                break;
            ++figures_.draws;
            ++done_;
            // The button for this kind of draw can be pressed again once the result is out of the
            // way, so waiting for it keeps the draws from overlapping.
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
    // Declared before `app_`, so it is built first and destroyed last: the game has a listening
    // server for its whole life.
    ClockServer clock_;
    std::unique_ptr<App> app_;
    double start_ = 0;
    // Seconds of stepped frames only; the time skipped by restarts is not in it.
    double played_ = 0;
    // Negative until something has been bought.
    double lastPurchase_ = -1;
    int day_ = 0;
    // `done_` counts purchases, claims, ads and the like. A session that leaves it unchanged, with
    // nothing grown, is idle.
    int bought_ = 0, done_ = 0, growSteps_ = 0;
    std::map<std::string, std::vector<Binding>> bindings_;
    Ref<GameObject> indexedPot_;
    std::map<std::string, int> covers_, ads_;  // what covered the pot, and how often, this session
    DayFigures* day_figures_ = nullptr;
    double dayGap_ = 0;
    // the ledger of the day
    std::string goldSource_ = "other", diaUse_ = "other";
    // Compared by address only and not dereferenced, so it may point to a controller that is gone.
    const DataController* ledgerOwner_ = nullptr;
    std::uint64_t ledgerGoldChanges_ = 0;
    bool ledgerReady_ = false;
    BigNumber lastGold_{0};
    int lastDia_ = 0, lastPearl_ = 0;
    std::map<std::string, BigNumber> dayGold_;
    BigNumber dayGoldSpent_{0};
    int dayDiaEarned_ = 0, dayPearlEarned_ = 0, dayPearlSpent_ = 0;
    std::map<std::string, int> dayDiaSpent_;
};

std::string milestone(const std::optional<double>& at) { return at ? playTime(*at) : "not reached"; }

}  // namespace

bool Figures::anyStuck() const {
    return std::any_of(days.begin(), days.end(), [](const DayFigures& d) { return d.stuck; });
}

// Rounds before choosing the form, so 59.6 gives "1m 00s" and not "60s". 3725 gives "1h 02m 05s".
std::string playTime(double seconds) {
    const auto s = static_cast<long long>(std::llround(seconds));
    if (s >= 3600) return fmt::format("{}h {:02}m {:02}s", s / 3600, s / 60 % 60, s % 60);
    if (s >= 60) return fmt::format("{}m {:02}s", s / 60, s % 60);
    return fmt::format("{}s", s);
}

// The figures are declared before the player, which writes into them by reference and is destroyed
// first.
Figures play(const Plan& plan, std::ostream& log) {
    Figures figures;
    figures.seed = plan.seed;
    Player player(plan, figures);
    player.week(log);
    return figures;
}

double DayFigures::topSourceShare() const {
    BigNumber total{0}, top{0};
    for (auto& [source, text] : goldBySource) {
        // Text that does not parse counts as no gold, so it cannot upset the share.
        const BigNumber amount = BigNumber::parse(text).value_or(BigNumber(0));
        total += amount;
        if (amount > top) top = amount;
    }
    // A day without income has no top source, and the division below needs a total that is not
    // zero. With 750 from taps and 250 from ads, 750 * 1000 / 1000 = 750, which is returned as
    // 75.0.
    if (total == BigNumber(0)) return 0;
    // a share in tenths of a per cent, exact for any size of gold
    const BigNumber permille = top * BigNumber(1000) / total;
    return std::stod(permille.toString()) / 10.0;
}

std::string DayFigures::topSource() const {
    std::string best;
    // Starts below zero, so that a source is named even when all stand at 0. On a tie the first
    // one met stays, and an empty day gives an empty name.
    BigNumber top{-1};
    for (auto& [source, text] : goldBySource) {
        const BigNumber amount = BigNumber::parse(text).value_or(BigNumber(0));
        if (amount > top) {
            top = amount;
            best = source;
        }
    }
    return best;
}

namespace {

std::string hours(const std::optional<double>& at) { return at ? fmt::format("{:.1f}", *at / 3600) : "-"; }
// A missing time is written as "-", so the milestones line always has the same number of words and
// can be read by position.
std::string optional(const std::optional<double>& at) { return at ? fmt::format("{}", *at) : "-"; }
std::optional<double> optionalOf(const std::string& v) {
    if (v == "-") return std::nullopt;
    // Throws on text that is not a number; `deserialise` catches this and rejects the whole text.
    return std::stod(v);
}

// The gold texts short, as the game shows them: "1.5A", "2.3D".
std::string shortGold(const std::string& digits) {
    // Works on the digits as text, so the size of the number does not matter. "1999" has one full
    // group after its head and becomes "1.9A": the rest is cut, not rounded. "150000" becomes
    // "150.0A".
    if (digits.size() <= 3) return digits;
    static const char* const units[] = {"", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    const std::size_t groups = (digits.size() - 1) / 3;
    // The last unit covers 36 digits. A number of 37 digits that begins with 4 is written "4e36".
    if (groups >= std::size(units)) return digits.substr(0, 1) + "e" + std::to_string(digits.size() - 1);
    const std::size_t head = digits.size() - groups * 3;
    return digits.substr(0, head) + "." + digits.substr(head, 1) + units[groups];
}

std::string goldOf(const DayFigures& d, const char* source) {
    auto it = d.goldBySource.find(source);
    return it == d.goldBySource.end() ? "0" : it->second;
}

// Sorts its own copy. For an even count it takes the upper of the two middle values, so 1, 2, 3, 4
// give 3; an empty list gives zero.
template <class T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

}  // namespace

// Writes one line per record, led by a word that names it. Fields are found by position, so their
// order here and in `deserialise` must change together.
std::string serialise(const Figures& f) {
    std::ostringstream out;
    out << "seed " << f.seed << "\n";
    out << fmt::format("milestones {} {} {} {} {}\n", optional(f.firstUpgrade), optional(f.firstItem), optional(f.tenthPlant),
                       optional(f.fullBasicBook), optional(f.firstRare));
    out << fmt::format("counts {} {} {} {} {} {} {} {} {} {} {}\n", f.upgradeButtons, f.itemButtons, f.adsWatched, f.dailyClaims,
                       f.freeRefills, f.draws, f.spins, f.gardenVisits, f.playedSeconds, f.longestWithoutPurchase,
                       f.longestWithoutPurchaseDay);
    for (const auto& d : f.days) {
        out << fmt::format("day {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}", d.day, d.diamonds, d.gold, d.perTap, d.seeds,
                           d.seedMaximum, d.pearls, d.plants, d.purchases, d.longestGap, d.goldSpent, d.diamondsEarned,
                           d.diamondsSpent, d.pearlsEarned, d.pearlsSpent, d.draws, d.newBasic, d.newRare, d.rares,
                           d.bookPercent, d.playedSeconds);
        out << " | " << (d.stuck ? 1 : 0);
        // Goes through the fixed list of sources and writes 0 for those the day lacks, so the
        // columns stay in place. A source outside the list is not written.
        for (const char* source : kGoldSources) out << " " << goldOf(d, source);
        for (const char* use : kDiamondSpends) {
            auto it = d.diamondsSpentOn.find(use);
            out << " " << (it == d.diamondsSpentOn.end() ? 0 : it->second);
        }
        // The two texts that hold spaces come last, set apart by bars. The levels must not contain
        // " | " themselves, or the reader would cut them there.
        out << " | " << d.levels << " | " << d.stuckWhy << "\n";
    }
    return out.str();
}

// Returns nothing when there is no seed line, when a milestone is not a number, or when a day line
// breaks off in bad data. Lines led by an unknown word are skipped.
std::optional<Figures> deserialise(const std::string& text) {
    Figures f;
    std::istringstream in(text);
    std::string line;
    bool seen = false;
    try {
        while (std::getline(in, line)) {
            std::istringstream l(line);
            std::string word;
            l >> word;
            if (word == "seed") {
                l >> f.seed;
                seen = true;
            } else if (word == "milestones") {
                std::string a, b, c, d, e;
                l >> a >> b >> c >> d >> e;
                f.firstUpgrade = optionalOf(a);
                f.firstItem = optionalOf(b);
                f.tenthPlant = optionalOf(c);
                f.fullBasicBook = optionalOf(d);
                f.firstRare = optionalOf(e);
            } else if (word == "counts") {
                l >> f.upgradeButtons >> f.itemButtons >> f.adsWatched >> f.dailyClaims >> f.freeRefills >> f.draws >> f.spins >>
                    f.gardenVisits >> f.playedSeconds >> f.longestWithoutPurchase >> f.longestWithoutPurchaseDay;
            } else if (word == "day") {
                DayFigures d;
                std::string bar;
                l >> d.day >> d.diamonds >> d.gold >> d.perTap >> d.seeds >> d.seedMaximum >> d.pearls >> d.plants >> d.purchases >>
                    d.longestGap >> d.goldSpent >> d.diamondsEarned >> d.diamondsSpent >> d.pearlsEarned >> d.pearlsSpent >>
                    d.draws >> d.newBasic >> d.newRare >> d.rares >> d.bookPercent >> d.playedSeconds >> bar;
                int stuck = 0;
                l >> stuck;
                d.stuck = stuck != 0;
                for (const char* source : kGoldSources) l >> d.goldBySource[source];
                for (const char* use : kDiamondSpends) l >> d.diamondsSpentOn[use];
                std::string rest;
                std::getline(l, rest);
                // The rest still begins with the " | " before the levels, so the search starts one
                // further on. For " | Item1 2 | why" the cut is at 10: the levels are the 7
                // characters from 3, and the reason starts at 13. With empty levels the cut is at
                // 3.
                const auto cut = rest.find(" | ", 1);
                if (cut != std::string::npos) {
                    d.levels = rest.substr(3, cut - 3);
                    d.stuckWhy = rest.substr(cut + 3);
                }
                if (!l && !l.eof()) return std::nullopt;
                f.days.push_back(d);
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!seen) return std::nullopt;
    return f;
}

// Checks every run against the thresholds and gathers all failures instead of stopping at the
// first, so one pass shows everything that missed. Only `fail` clears `passed`.
Verdict judge(const std::vector<Figures>& runs, int judgedDays) {
    Verdict v;
    auto fail = [&](std::string why) {
        v.passed = false;
        v.failures.push_back(std::move(why));
    };
    int earlyRares = 0;
    std::vector<int> raresByLast;
    for (const Figures& f : runs) {
        if (f.firstRare && *f.firstRare <= 7 * 3600.0) ++earlyRares;
        // A run that is too short fails for that, and the days it did play are still judged.
        const int last = std::min<int>(judgedDays, int(f.days.size()));
        if (last < judgedDays) fail(fmt::format("seed {}: played {} of the {} judged days", f.seed, last, judgedDays));
        // The number owned at the end of the last judged day, not the number found on it; a run
        // without days counts as 0.
        raresByLast.push_back(last > 0 ? f.days[std::size_t(last - 1)].rares : 0);
        for (int i = 0; i < last; ++i) {
            const DayFigures& d = f.days[std::size_t(i)];
            if (d.purchases < 4) fail(fmt::format("seed {} day {}: {} purchases (at least 4)", f.seed, d.day, d.purchases));
            if (d.longestGap > 30 * 60.0)
                fail(fmt::format("seed {} day {}: {} of play without a purchase (at most 30m)", f.seed, d.day, playTime(d.longestGap)));
            if (d.day >= 4 && d.topSourceShare() > 80.0)
                fail(fmt::format("seed {} day {}: {} paid {:.1f} % of the gold (at most 80 %)", f.seed, d.day, d.topSource(),
                                 d.topSourceShare()));
            if (d.stuck) fail(fmt::format("seed {} day {}: stuck: {}", f.seed, d.day, d.stuckWhy));
            // Needs two earlier days for the sum. Day 7 adds up what days 5, 6 and 7 earned: with
            // 40, 35 and 50 the limit is 125, and keeping 130 diamonds fails.
            if (d.day >= 7 && i >= 2) {
                int income = 0;
                for (int k = i - 2; k <= i; ++k) income += f.days[std::size_t(k)].diamondsEarned;
                if (d.diamonds > income)
                    fail(fmt::format("seed {} day {}: {} diamonds kept, above three days' income of {}", f.seed, d.day, d.diamonds, income));
            }
        }
    }
    // Four fifths rounded up in whole numbers: 5 runs need 24 / 5 = 4, 3 runs need 16 / 5 = 3, and
    // a single run needs 1.
    const int needEarly = (int(runs.size()) * 4 + 4) / 5;  // 4 of 5
    if (earlyRares < needEarly)
        fail(fmt::format("{} of {} seeds found a rare plant within 7 hours of play (at least {})", earlyRares, runs.size(), needEarly));
    // The median lets a single unlucky seed pass as long as the middle one does well. With no runs
    // at all it is 0, and the verdict fails here.
    if (median(raresByLast) < 3)
        fail(fmt::format("a median of {} rare plants by day {} (at least 3)", median(raresByLast), judgedDays));
    return v;
}

void report(const Figures& f, std::ostream& out) {
    out << fmt::format("Play time (sessions only) to:\n");
    out << fmt::format("  first upgrade     {}\n", milestone(f.firstUpgrade));
    out << fmt::format("  first item        {}\n", milestone(f.firstItem));
    out << fmt::format("  tenth plant       {}\n", milestone(f.tenthPlant));
    out << fmt::format("  full basic book   {}\n", milestone(f.fullBasicBook));
    out << fmt::format("  first rare plant  {}\n", milestone(f.firstRare));
    out << fmt::format("Played {} in all; {} ads, {} daily claims, {} free refills, {} draws, {} roulette spins, {} garden visits; "
                       "the scene offers {} upgrades and {} items\n",
                       playTime(f.playedSeconds), f.adsWatched, f.dailyClaims, f.freeRefills, f.draws, f.spins, f.gardenVisits,
                       f.upgradeButtons, f.itemButtons);
    // The day stays 0 until there have been two purchases, and then there is no gap to show.
    if (f.longestWithoutPurchaseDay > 0)
        out << fmt::format("Longest play between two purchases: {} (ending on day {})\n", playTime(f.longestWithoutPurchase),
                           f.longestWithoutPurchaseDay);
    out << fmt::format("{:>4} {:>9} {:>14} {:>6} {:>7} {:>7} {:>7}\n", "day", "diamonds", "gold", "seeds", "pearls", "plants", "bought");
    for (const auto& d : f.days) {
        out << fmt::format("{:>4} {:>9} {:>14} {:>6} {:>7} {:>7} {:>7}", d.day, d.diamonds, shortGold(d.gold),
                           fmt::format("{}/{}", d.seeds, d.seedMaximum), d.pearls, d.plants, d.purchases);
        if (d.stuck) out << "  STUCK: " << d.stuckWhy;
        out << "\n";
        if (!d.levels.empty()) out << "       levels: " << d.levels << "\n";
    }
    out << (f.anyStuck() ? "A day ended stuck.\n" : "No day ended stuck.\n");
}

// Prints a row per seed for each day, then that day's summary over all seeds, then the milestones
// by seed and the verdict.
void reportSeeds(const std::vector<Figures>& runs, const Verdict& verdict, std::ostream& out) {
    out << "Per day and seed. gap: the longest play between purchases (minutes); gold: earned by taps / the gold ad / "
           "anything else, and spent; dia, pearl: earned/spent (dia spent on seeds+boost+skip+maximum); new: basic/rare "
           "plants; book: owned share of the whole book.\n";
    // The widths match those of the row format below, so a column has to be changed in both.
    const std::string head = fmt::format("{:>3} {:>4} {:>4} {:>5} {:>8} {:>8} {:>7} {:>8} {:>5} {:>7} {:>8} {:>13} {:>9} {:>5} {:>5} {:>5} {:>6} {:>5}\n",
                                         "day", "seed", "buys", "gap", "tap", "ad", "other", "spent", "top%", "perTap", "dia", "on s/b/k/m",
                                         "pearl", "draws", "new", "rares", "book%", "max");
    out << head;
    int days = 0;
    // The longest run sets the number of days. Shorter ones drop out of the later rows, and the
    // summaries cover only the seeds that played that day.
    for (const auto& f : runs) days = std::max(days, int(f.days.size()));
    for (int i = 0; i < days; ++i) {
        std::vector<int> buys, draws, rares, diamonds;
        std::vector<double> gaps, shares, books;
        for (const auto& f : runs) {
            if (i >= int(f.days.size())) continue;
            const DayFigures& d = f.days[std::size_t(i)];
            auto on = [&](const char* use) {
                auto it = d.diamondsSpentOn.find(use);
                return it == d.diamondsSpentOn.end() ? 0 : it->second;
            };
            out << fmt::format("{:>3} {:>4} {:>4} {:>5.1f} {:>8} {:>8} {:>7} {:>8} {:>5.1f} {:>7} {:>8} {:>13} {:>9} {:>5} {:>6} {:>5} {:>6.1f} {:>5}{}\n",
                               d.day, f.seed, d.purchases, d.longestGap / 60, shortGold(goldOf(d, "tap")), shortGold(goldOf(d, "ad")),
                               shortGold(goldOf(d, "other")), shortGold(d.goldSpent), d.topSourceShare(), shortGold(d.perTap),
                               fmt::format("{}/{}", d.diamondsEarned, d.diamondsSpent),
                               fmt::format("{}/{}/{}/{}", on("seeds"), on("boost"), on("skip"), on("maximum")),
                               fmt::format("{}/{}", d.pearlsEarned, d.pearlsSpent), d.draws,
                               fmt::format("{}/{}", d.newBasic, d.newRare), d.rares, d.bookPercent, d.seedMaximum,
                               d.stuck ? "  STUCK" : "");
            buys.push_back(d.purchases);
            draws.push_back(d.draws);
            rares.push_back(d.rares);
            diamonds.push_back(d.diamonds);
            gaps.push_back(d.longestGap / 60);
            shares.push_back(d.topSourceShare());
            books.push_back(d.bookPercent);
        }
        if (buys.empty()) continue;
        // Shows the bad end next to the median: the largest gap and top share, but the smallest
        // value of the others, as those are the sides the thresholds mostly watch.
        out << fmt::format("{:>3} {:>4} buys {}/{}, gap {:.1f}/{:.1f} (max/median), top source {:.1f}/{:.1f} % (max/median), "
                           "draws {}/{}, rares {}/{}, diamonds kept {}/{}, book {:.1f}/{:.1f} %  (min/median unless said)\n",
                           i + 1, "all", *std::min_element(buys.begin(), buys.end()), median(buys),
                           *std::max_element(gaps.begin(), gaps.end()), median(gaps),
                           *std::max_element(shares.begin(), shares.end()), median(shares),
                           *std::min_element(draws.begin(), draws.end()), median(draws),
                           *std::min_element(rares.begin(), rares.end()), median(rares),
                           *std::min_element(diamonds.begin(), diamonds.end()), median(diamonds),
                           *std::min_element(books.begin(), books.end()), median(books));
    }
    out << "\nBy seed: hours of play to the first upgrade, item, tenth plant, full basic book and first rare; played; ads, "
           "daily claims, draws, spins, garden visits.\n";
    for (const auto& f : runs)
        out << fmt::format("  seed {}: {} / {} / {} / {} / {} h; played {}; {} ads, {} claims, {} draws, {} spins, {} garden visits\n",
                           f.seed, hours(f.firstUpgrade), hours(f.firstItem), hours(f.tenthPlant), hours(f.fullBasicBook),
                           hours(f.firstRare), playTime(f.playedSeconds), f.adsWatched, f.dailyClaims, f.draws, f.spins,
                           f.gardenVisits);
    if (verdict.passed) {
        out << "Every threshold holds.\n";
        return;
    }
    out << "Thresholds missed:\n";
    for (const auto& why : verdict.failures) out << "  " << why << "\n";
}

}  // namespace fh::economy
