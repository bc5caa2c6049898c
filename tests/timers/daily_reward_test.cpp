// The daily reward: eight days of diamonds counted on a real time server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "platform/http.h"
#include "platform/time_server.h"
#include "support/bare_scene.h"
#include "support/daily_scene.h"
#include "support/language.h"
#include "support/fake_time_server.h"
#include "support/hostile_server.h"
#include "timers/counter_harness.h"
#include "timers/daily_reward_ctrl.h"
#include "timers/php_time_load.h"

namespace fh::testing {
namespace {

// Zero-based index of the day reached; 8 means the last reward is claimed and the days are over.
constexpr const char* kDayKey = "GetDailyFernhollow";
// When the current day began, by the server. While it is missing or unreadable, the device clock
// serves as the start.
constexpr const char* kServerTimeKey = "WEBSever_Time";

// Waits on real time for the network while frames keep stepping.
class DailyReward : public BareScene {
protected:
    // Far below the 10 s that settle() allows, so a request to a hanging server ends in time for
    // the test to go on.
    static constexpr HttpLimits kShortLimits{0.3, 0.6, 1024};

    // Starts the game against the server at `address` (the fake one unless told).
    void boot(const std::string& address = "", const char* language = "en") {
        // The old engine goes first because its services point at the time server. The store and
        // the clock are left alone, so a second boot() is a restart of the game on the same saved
        // data.
        engine.reset();
        timeServer.reset();
        timeServer = std::make_unique<TimeServer>(http, address.empty() ? server.address() : address,
                                                  TimeServer::LocalProgram{});
        start(dailyScene());
        engine->services().http = &http;
        engine->services().timeServer = timeServer.get();
        speak(*engine, language);
    }
    // Frames until every request has its answer and its task has gone on; returns the
    // frames stepped while a request was open.
    int settle() {
        int openFrames = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int quiet = 0;
        // An answer can lead to another request, so one idle frame proves nothing: 30 in a row,
        // half a second of game time, count as settled. The deadline ends the loop if a request is
        // stuck, and the check after it reports that.
        while (quiet < 30 && std::chrono::steady_clock::now() < giveUp) {
            frames(1);
            if (http.openRequests() > 0) {
                ++openFrames;
                quiet = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else {
                ++quiet;
            }
        }
        EXPECT_EQ(http.openRequests(), 0u) << "a request still open after 10 s";
        return openFrames;
    }
    // Sixty frames make a game second, rounded to the nearest frame: 0.9 s is 54 frames and 0.2 s
    // is 12.
    void waitGameSeconds(double s) { frames(int(s * 60 + 0.5)); }

    std::string status() { return component<Text>("/Canvas/DailyPanel/Status").text; }
    bool shown(const std::string& path) { return find(path)->activeInHierarchy(); }
    void press(const std::string& path) { component<Button>(path).click(); }
    int dia() { return store.getInt("DiaCount_Fernhollow", 5); }
    int day() { return store.getInt(kDayKey, 0); }
    std::string storedServerTime() { return store.hasKey(kServerTimeKey) ? store.getString(kServerTimeKey) : "(missing)"; }
    // The keys count days from 1, the tests from 0: dayIndex 2 reads the flag of "Day 3".
    bool claimed(int dayIndex) { return store.getInt("Day " + std::to_string(dayIndex + 1) + "TypeintQuillnook") == 1; }
    Color barColor(int dayIndex) { return component<Image>("/Canvas/DailyPanel/Bars/Day" + std::to_string(dayIndex)).color; }
    // A later start: the day began at `start` and was claimed.
    void claimedAt(const std::string& start, int dayIndex) {
        // With dayIndex 2 the flags of Day 1 to Day 3 are set and the day key holds 2. No diamonds
        // are added for those claims, so the balance still starts at 5.
        store.setString(kServerTimeKey, start);
        store.setInt(kDayKey, dayIndex);
        for (int d = 0; d <= dayIndex; ++d) store.setInt("Day " + std::to_string(d + 1) + "TypeintQuillnook", 1);
    }

    FakeTimeServer server;
    // http refers to *client, so client must be declared before it. The time server uses http and,
    // declared last, is destroyed before the client.
    std::unique_ptr<Http> client = makeHttp(kShortLimits);
    Http& http = *client;
    std::unique_ptr<TimeServer> timeServer;
};

// Bars up to the current day are expected in gold, claimed or not, and those still ahead in grey.
const Color kGrey = parseColor("#808080");
const Color kGold = parseColor("#ffcc00");

// From the device's 11:59:30 to the server's 12:00:00 is 30 s, so no day is counted and day 0 is
// on offer.
TEST_F(DailyReward, FirstRunOpensThePanelAfterASecondAndTheFirstClaimGrantsThree) {
    clock.set(at("2026-12-23 11:59:30"));
    server.answer("2026-12-23 12:00:00");
    boot();
    waitGameSeconds(0.9);
    EXPECT_FALSE(shown("/Canvas/DailyPanel"));
    waitGameSeconds(0.2);
    settle();
    ASSERT_TRUE(shown("/Canvas/DailyPanel"));
    EXPECT_EQ(day(), 0);
    EXPECT_EQ(storedServerTime(), "2026-12-23 12:00:00") << "the server's answer is the day's start";
    EXPECT_EQ(barColor(0), kGold);
    for (int d = 1; d < 8; ++d) EXPECT_EQ(barColor(d), kGrey) << d;
    EXPECT_TRUE(shown("/Canvas/DailyPanel/Get"));
    EXPECT_FALSE(shown("/Canvas/DailyPanel/Close"));
    EXPECT_EQ(component<Text>("/Canvas/DailyPanel/Get/Label").text, "Get");
    EXPECT_EQ(component<Text>("/Canvas/DailyPanel/Bars/Day0/Count").text, "x 3");
    EXPECT_EQ(component<Text>("/Canvas/DailyPanel/Bars/Day7/Name").text, "Day 8");

    press("/Canvas/DailyPanel/Get");
    EXPECT_TRUE(shown("/Canvas/RewardPanel"));
    EXPECT_EQ(component<Text>("/Canvas/RewardPanel/Amount").text, "x 3");
    EXPECT_TRUE(shown("/Canvas/RewardPanel/Dia"));
    EXPECT_FALSE(shown("/Canvas/RewardPanel/Blue"));

    // Must be in place before OK is pressed, because the claim sends a request of its own.
    server.answer("2026-12-23 12:05:00");
    press("/Canvas/RewardPanel/OK");
    // Checked before settle(): the grant must not wait for the network.
    EXPECT_EQ(dia(), 5 + 3);
    EXPECT_TRUE(claimed(0));
    EXPECT_FALSE(shown("/Canvas/RewardPanel"));
    EXPECT_TRUE(shown("/Canvas/DailyPanel/Close"));
    EXPECT_FALSE(shown("/Canvas/DailyPanel/Get"));
    settle();
    EXPECT_EQ(storedServerTime(), "2026-12-23 12:05:00") << "the claim restarts the day at the server's time";
    // The expected text is 23 less the hours gone and 59 less the minutes gone; here nothing has
    // gone since 12:05:00.
    EXPECT_EQ(status(), "23H 59M remain...");
    EXPECT_EQ(day(), 0) << "the next day comes a day later";

    press("/Canvas/DailyPanel/Close");
    EXPECT_FALSE(shown("/Canvas/DailyPanel"));
}

// Without a stored start, the time gone is the server's answer less the device clock. Two days
// still count as one, and one hour leaves 23 - 1 = 22 hours and 59 minutes on display.
TEST_F(DailyReward, OnAFirstRunTheDayStartsAtTheDeviceClock) {
    struct Case {
        const char* device;
        int day;
        const char* status;
    };
    const Case cases[] = {
        {"2026-12-21 12:00:00", 1, "Get Reward Button"},  // a device two days behind
        {"2026-12-22 12:00:00", 1, "Get Reward Button"},  // exactly one day behind
        {"2026-12-23 11:00:00", 0, "22H 59M remain..."},
    };
    for (const Case& c : cases) {
        store = MemoryPrefs{};
        clock.set(at(c.device));
        server.answer("2026-12-23 12:00:00");
        boot();
        settle();
        EXPECT_EQ(day(), c.day) << c.device;
        EXPECT_EQ(status(), c.status) << c.device;
        EXPECT_EQ(storedServerTime(), "2026-12-23 12:00:00") << c.device;
        waitGameSeconds(1);
        EXPECT_TRUE(shown("/Canvas/DailyPanel/Get")) << c.device << ": the day's bar is not claimed yet";
    }
}

// A day needs the full 86400 s between the stored start and the answer; one second less keeps day
// 2, with 00H 00M shown. The stored start moves only when a day is counted, so restarting the game
// early doesn't lengthen the wait.
TEST_F(DailyReward, ADayIsCountedAtFullTwentyFourHoursOnTheServersClock) {
    struct Case {
        const char* answer;
        int day;
        const char* status;
        const char* language;
    };
    const Case cases[] = {
        {"2026-12-24 12:00:00", 3, "Get Reward Button", "en"},  // 86400 s
        {"2026-12-24 11:59:59", 2, "00H 00M remain...", "en"},
        {"2026-12-24 11:59:00", 2, "00H 00M remain...", "en"},  // 23 h 59 min
        {"2026-12-24 11:00:00", 2, "00H 59M remain...", "en"},  // 23 h
        {"2026-12-24 11:00:00", 2, "00시 59분 남음...", "ko"},
        {"2026-12-24 13:00:00", 3, "Get Reward Button", "en"},  // 25 h
        {"2026-12-24 13:00:00", 3, "받기 버튼선택", "ko"},
    };
    for (const Case& c : cases) {
        store = MemoryPrefs{};
        // Day 2 is already claimed, so Get can appear only once day 3 is counted.
        claimedAt("2026-12-23 12:00:00", 2);
        server.answer(c.answer);
        boot("", c.language);
        settle();
        EXPECT_EQ(day(), c.day) << c.answer;
        EXPECT_EQ(status(), c.status) << c.answer;
        EXPECT_EQ(storedServerTime(), c.day == 3 ? c.answer : "2026-12-23 12:00:00")
            << c.answer << ": a counted day starts at the server's time";
        waitGameSeconds(1);
        EXPECT_EQ(shown("/Canvas/DailyPanel/Get"), c.day == 3) << c.answer;
        EXPECT_EQ(shown("/Canvas/DailyPanel/Close"), c.day != 3) << c.answer;
    }
}

// The index moves on by time, not by claims: 25 hours bring day 4 while day 3 is still open, and
// its bar stays Idle.
TEST_F(DailyReward, AnUnclaimedDayIsPassedByWhenAnotherDayGoesBy) {
    store.setString(kServerTimeKey, "2026-12-23 12:00:00");
    store.setInt(kDayKey, 3);  // day 3 counted, never claimed
    server.answer("2026-12-24 13:00:00");
    boot();
    settle();
    waitGameSeconds(1);
    EXPECT_EQ(day(), 4);
    EXPECT_FALSE(claimed(3));
    EXPECT_EQ(component<DailybarInfo>("/Canvas/DailyPanel/Bars/Day3").rewardType, RewardType::Idle);
    EXPECT_TRUE(shown("/Canvas/DailyPanel/Get")) << "day 4 is the current one";
    for (int d = 0; d <= 4; ++d) EXPECT_EQ(barColor(d), kGold) << d;
    EXPECT_EQ(barColor(5), kGrey);
}

// Day 7, the last in the reward table, is counted after 24 h 30 min. Claiming it moves the index
// to 8 at once, without waiting for another day, and a start that finds 8 leaves the server alone.
TEST_F(DailyReward, TheEighthClaimEndsItAndNoRequestFollows) {
    claimedAt("2026-12-23 12:00:00", 6);
    server.answer("2026-12-24 12:30:00");
    boot();
    settle();
    waitGameSeconds(1);
    ASSERT_EQ(day(), 7);
    press("/Canvas/DailyPanel/Get");
    EXPECT_EQ(component<Text>("/Canvas/RewardPanel/Amount").text, "x 100");
    const int asked = server.requests();
    press("/Canvas/RewardPanel/OK");
    EXPECT_EQ(dia(), 5 + 100);
    EXPECT_EQ(day(), 8);
    EXPECT_TRUE(claimed(7));
    settle();
    waitGameSeconds(2);
    EXPECT_EQ(server.requests(), asked) << "the claim asks no more";

    boot();
    waitGameSeconds(2);
    settle();
    EXPECT_FALSE(shown("/Canvas/DailyPanel"));
    EXPECT_EQ(server.requests(), asked) << "a start after the end asks nothing";
    // The panel is closed, so the handler is called directly: the balance must hold even without
    // the button in the way.
    component<DailyRewardCtrl>("/Daily").RewardPanelBtn_OK();
    EXPECT_EQ(dia(), 5 + 100) << "nothing more to claim";
}

// The first start finds 25 hours gone and counts day 3; the others follow 20 and 40 seconds later.
// If the new start were not stored with the day, the three could count days 3, 4 and 5 and pay 12
// + 15 + 18 diamonds instead of 12.
TEST_F(DailyReward, ThreeStartsInAMinutePayTheDayOnceWhateverBecomesOfTheLaterRequests) {
    struct Case {
        const char* name;
        int status;
        double delay;  // of every request after the one that counts the day
        bool waited;   // the player waits for the answers before closing the game
    };
    const Case cases[] = {
        {"answered", 200, 0, true},
        {"status 503", 503, 0, true},
        {"slower than the player", 200, 0.5, false},
        {"slower than the limit", 200, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The HTTP client outlives the engine, so requests can stay open between cases. The first
        // case has no engine to step yet.
        if (engine) settle();  // what an earlier case left open
        store = MemoryPrefs{};
        // Set once per case, outside the loop, so that later starts see what the earlier ones
        // saved.
        claimedAt("2026-12-23 12:00:00", 2);
        for (const char* now : {"2026-12-24 13:00:00", "2026-12-24 13:00:20", "2026-12-24 13:00:40"}) {
            SCOPED_TRACE(now);
            // A queued answer is served before the standing one, so a leftover would give this
            // start the wrong time.
            server.clearQueued();
            server.thenAnswer(now);  // the start's own question: the day is counted on it
            server.answer(now, c.status, c.delay);
            boot();
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // Waits for the first answer alone. settle() would also wait for the request that
            // follows, which must stay open for the player who doesn't wait.
            while (component<PHPTimeLoad>("/Daily").currentTimestr != now && std::chrono::steady_clock::now() < giveUp) {
                frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            waitGameSeconds(1.1);
            if (shown("/Canvas/DailyPanel/Get")) {
                press("/Canvas/DailyPanel/Get");
                press("/Canvas/RewardPanel/OK");
            }
            // When skipped, the next boot() takes the engine down with the delayed request still
            // on its way.
            if (c.waited) settle();
        }
        EXPECT_EQ(day(), 3);
        EXPECT_EQ(dia(), 5 + DailyRewardCtrl::rewardFor(3, false)) << "one day paid once";
        EXPECT_TRUE(claimed(3));
        EXPECT_FALSE(claimed(4));
    }
}

// Counting a day leads to a second request. It fails here, so the stored 13:00:00 can have come
// only from the answer that counted the day.
TEST_F(DailyReward, TheDayCountedIsStoredWithTheAnswerThatCountedIt) {
    claimedAt("2026-12-23 12:00:00", 2);
    server.thenAnswer("2026-12-24 13:00:00");
    server.answer("2026-12-24 13:05:00", 503);
    boot();
    settle();
    EXPECT_EQ(day(), 3);
    EXPECT_EQ(storedServerTime(), "2026-12-24 13:00:00") << "a failed later request changes nothing";
    EXPECT_EQ(server.requests(), 2);

    server.thenAnswer("2026-12-24 13:00:00");
    server.answer("2026-12-24 13:05:00");
    boot();
    settle();
    EXPECT_EQ(day(), 3);
    EXPECT_EQ(storedServerTime(), "2026-12-24 13:00:00") << "no day counted, nothing asked again";
}

// A good answer of 2026-12-24 13:00:00 would count a day in both runs: 25 hours after the device
// clock on the first, 49 hours after the stored start on the later one. An unchanged day and start
// therefore show that the answer was refused.
TEST_F(DailyReward, EveryServerFaultShowsTheErrorAndStoresNothing) {
    LoopbackSocket silent(true);
    HostileServer trailers(Hostile::EndlessTrailers), interim(Hostile::EndlessContinue), garbage(Hostile::Garbage),
        huge(Hostile::HugeBody), drip(Hostile::SlowDrip);
    struct Case {
        const char* name;
        // Called when its case runs: the cases share one server, and setting answers while the
        // table is built would leave just the last in force.
        std::function<std::string()> address;  // after setting up the fault
        bool hangs;
    };
    auto answering = [&](std::string body, int status = 200, double delay = 0) {
        // The body, status and delay are copied because the returned function outlives these
        // parameters.
        return [&, body, status, delay] {
            server.answer(body, status, delay);
            return server.address();
        };
    };
    const Case cases[] = {
        {"refused", [] { return refusingAddress(); }, false},
        {"accepts and never answers", [&] { return silent.address(); }, true},
        {"answers after 30 s", answering("2026-12-24 13:00:00", 200, 30), true},
        {"garbage", answering("<html>hello</html>"), false},
        {"an empty page", answering(""), false},
        {"a line end after the time", answering("2026-12-24 13:00:00\n"), false},
        {"a 1 MiB body", answering("2026-12-24 13:00:00" + std::string(1 << 20, ' ')), false},
        {"1970", answering("1970-01-01 00:00:00"), false},
        {"2200", answering("2200-01-01 00:00:00"), false},
        {"status 500", answering("2026-12-24 13:00:00", 500), false},
        {hostileName(Hostile::EndlessTrailers), [&] { return trailers.address(); }, false},
        {hostileName(Hostile::EndlessContinue), [&] { return interim.address(); }, false},
        {hostileName(Hostile::Garbage), [&] { return garbage.address(); }, false},
        {hostileName(Hostile::HugeBody), [&] { return huge.address(); }, false},
        {hostileName(Hostile::SlowDrip), [&] { return drip.address(); }, true},
    };
    for (bool firstRun : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (firstRun ? ", first run" : ", later run"));
            store = MemoryPrefs{};
            clock.set(at("2026-12-23 12:00:00"));
            if (!firstRun) claimedAt("2026-12-22 12:00:00", 1);
            boot(c.address());
            const int openFrames = settle();
            EXPECT_EQ(status(), "Time Server Error");
            EXPECT_EQ(day(), firstRun ? 0 : 1) << "no day counted";
            EXPECT_EQ(storedServerTime(), firstRun ? "(missing)" : "2026-12-22 12:00:00");
            // If waiting for the server blocked a frame, hardly any frames would be counted here.
            if (c.hangs) {
                EXPECT_GT(openFrames, 10) << "frames kept running while the server hung";
            }
            waitGameSeconds(1);
            EXPECT_TRUE(shown("/Canvas/DailyPanel")) << "the game plays on";
            // On a first run day 0 is unclaimed, so Get stays on offer; on the later run days 0
            // and 1 are both claimed.
            EXPECT_EQ(shown("/Canvas/DailyPanel/Get"), firstRun) << "a day counted before can still be claimed";
        }
    }
}

// A clock far ahead counts one day and becomes the new start; one that is behind counts none and
// leaves the start alone. Between 2020-01-01 00:00:00 and the stored noon lie whole days and 12
// hours, so 23 - 12 = 11 hours are shown.
TEST_F(DailyReward, ServerClocksFarOffCountByTheirOwnTime) {
    struct Case {
        const char* answer;
        int day;
        const char* status;
        const char* stored;
    };
    const Case cases[] = {
        {"2100-01-01 00:00:00", 2, "Get Reward Button", "2100-01-01 00:00:00"},  // far ahead: one day
        {"2026-12-22 12:00:00", 1, "23H 59M remain...", "2026-12-23 12:00:00"},  // a day behind
        {"2199-12-31 23:59:59", 2, "Get Reward Button", "2199-12-31 23:59:59"},
        {"2020-01-01 00:00:00", 1, "11H 59M remain...", "2026-12-23 12:00:00"},
    };
    for (const Case& c : cases) {
        store = MemoryPrefs{};
        claimedAt("2026-12-23 12:00:00", 1);
        server.answer(c.answer);
        boot();
        settle();
        EXPECT_EQ(day(), c.day) << c.answer;
        EXPECT_EQ(status(), c.status) << c.answer;
        EXPECT_EQ(storedServerTime(), c.stored) << c.answer;
    }
}

TEST_F(DailyReward, WithNoTimeServerTheGamePlaysOn) {
    boot();
    // Cleared before the test steps the frames in which the start would ask for the time.
    engine->services().timeServer = nullptr;
    waitGameSeconds(1.1);
    EXPECT_EQ(status(), "Time Server Error");
    EXPECT_TRUE(shown("/Canvas/DailyPanel/Get"));
    EXPECT_EQ(storedServerTime(), "(missing)");
}

// Text that doesn't parse is treated like a missing start: the hour from the device clock to the
// answer gives 22H 59M. The day index is kept, so the player's progress survives.
TEST_F(DailyReward, ADamagedStoredStartBeginsTheDayAnew) {
    clock.set(at("2026-12-23 11:00:00"));
    store.setString(kServerTimeKey, "yesterday");
    store.setInt(kDayKey, 2);
    server.answer("2026-12-23 12:00:00");
    boot();
    settle();
    EXPECT_EQ(day(), 2);
    EXPECT_EQ(storedServerTime(), "2026-12-23 12:00:00");
    EXPECT_EQ(status(), "22H 59M remain...");
}

// The first seven days pay 3 * (d + 1), so index 6 pays 21; the eighth breaks the pattern with
// 100. Index 8, stored once the days are over, pays 0.
TEST(DailyRewardTable, EightDaysOfDiamondsDoubledWithAnAd) {
    const int normal[] = {3, 6, 9, 12, 15, 18, 21, 100};
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(DailyRewardCtrl::rewardFor(d, false), normal[d]) << d;
        EXPECT_EQ(DailyRewardCtrl::rewardFor(d, true), 2 * normal[d]) << d;
    }
    EXPECT_EQ(DailyRewardCtrl::rewardFor(8, false), 0);
}

// The whole text must match, with no space before it or line end after it, and name a real moment:
// February 30 and hour 24 are refused. Years run from 2020 to 2199, both included.
TEST(ServerTime, OnlyTheExactFormInTheGamesYearsReads) {
    struct Case {
        const char* body;
        bool reads;
    };
    const Case cases[] = {
        {"2026-12-23 12:00:00", true},  {"2020-01-01 00:00:00", true},  {"2199-12-31 23:59:59", true},
        {"2019-12-31 23:59:59", false}, {"2200-01-01 00:00:00", false}, {"1970-01-01 00:00:00", false},
        {"2026-02-30 12:00:00", false}, {"2026-12-23 24:00:00", false}, {"2026-12-23T12:00:00", false},
        {" 2026-12-23 12:00:00", false}, {"2026-12-23 12:00:00\n", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(readServerTime(c.body).has_value(), c.reads) << '"' << c.body << '"';
}

}  // namespace
}  // namespace fh::testing
