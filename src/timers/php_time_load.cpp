/*
 * Decides by the time server's clock when the next reward day begins. On first activation
 * CurrentTimeLoad fetches the time and dayCheck compares it with the stored day start: once kDay
 * has passed the day index rises by one and DailyRewardCtrl is started, otherwise RemainTime shows
 * the time left. A second request, StartTimeLoad, moves the stored start, and a claim uses it to
 * begin a new wait. The time left is worked out from the last answer taken in, so it is a snapshot
 * and does not tick.
 */
#include "timers/php_time_load.h"

#include <cmath>
#include <cstdint>

#include "core/number_text.h"
#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time_server.h"
#include "shell/language_ctrl.h"
#include "platform/ui_show.h"
#include "timers/daily_reward_ctrl.h"

namespace fh {

namespace {

// What an answer looked like, for the log: printable and short.
std::string shown(const std::string& body) {
    std::string out;
    // Bytes outside printable ASCII become a question mark, so a binary or multi-line answer still
    // fits on one log line.
    for (char c : body.substr(0, 40)) out += (c >= ' ' && c <= '~') ? c : '?';
    return body.size() > 40 ? out + "..." : out;
}

DailyRewardCtrl* dailyReward() { return DailyRewardCtrl::instance.get(); }

}  // namespace

std::optional<double> readServerTime(const std::string& body) {
    static const double earliest = *parseTimestamp("2020-01-01 00:00:00");
    static const double latest = *parseTimestamp("2199-12-31 23:59:59");
    auto t = parseTimestamp(body);
    // A text that parses but lies outside the range, such as 2019-12-31 23:59:59, is refused just
    // like an unreadable one.
    if (!t || *t < earliest || *t > latest) return std::nullopt;
    return t;
}

void PHPTimeLoad::fields(Fields& f) {
    f.required("timerText", timerText);
    f.operation("DayTimerStart", this, &PHPTimeLoad::DayTimerStart);
    f.operation("RemainTimeLoad", this, &PHPTimeLoad::RemainTimeLoad);
    f.operation("LoadStart", this, &PHPTimeLoad::LoadStart);
}

void PHPTimeLoad::onFirstActive() {
    // After the last claim the index is 8, so no request is sent and the text stays as it is.
    if (!dailyReward() || dailyReward()->GetDailyReward() > DailyRewardCtrl::kLastDay) return;
    startTask(CurrentTimeLoad());
}

HttpRequest PHPTimeLoad::askTime() {
    TimeServer* server = timeServer();
    // A failed request instead of a null lets both loading tasks report this through timeIn like
    // any other failure.
    if (!server) return failedRequest("no time server is set up");
    return server->get(url);
}

Task PHPTimeLoad::CurrentTimeLoad() {
    const HttpAnswer answer = co_await answerOf(askTime());
    const auto now = timeIn(answer);
    if (!now) co_return;
    // The answer is kept as text too, because dayCheck writes it to the store unchanged as the new
    // day start.
    currentTimestr = answer.body;
    currentTime = *now;
    LoadStart();
}

std::optional<double> PHPTimeLoad::timeIn(const HttpAnswer& answer) {
    if (!answer.ok) {
        serverError(answer.error);
        return std::nullopt;
    }
    auto time = readServerTime(answer.body);
    if (!time) serverError("the answer \"" + shown(answer.body) + "\" is not a time from 2020 to 2199");
    return time;
}

void PHPTimeLoad::DayTimerStart() { startTask(StartTimeLoad()); }

Task PHPTimeLoad::StartTimeLoad() {
    const HttpAnswer answer = co_await answerOf(askTime());
    const auto now = timeIn(answer);
    if (!now) co_return;
    startTimestr = answer.body;
    prefs().setString(kServerTimeKey, startTimestr);
    // Only a claim sets this flag. With both times equal nothing has elapsed, so RemainTime shows
    // the whole of kShownDay. Without the flag just the stored text moves, and startTime follows
    // when loadStoredStart next reads it.
    if (ResetTimebool) {
        startTime = *now;
        currentTime = *now;
        ResetTimebool = false;
        KeyTimer_Play = true;
        RemainTimeLoad();
    }
    traceLine("StartTime_Load");
}

void PHPTimeLoad::loadStoredStart() {
    if (prefs().hasKey(kServerTimeKey)) {
        startTimestr = prefs().getString(kServerTimeKey);
        if (auto stored = readServerTime(startTimestr)) {
            startTime = *stored;
            return;
        }
        logf("time server: the stored day start \"{}\" is damaged; the day starts anew", shown(startTimestr));
    }
    // First run: the day window starts at the device's clock until the server answers.
    startTimestr = formatTimestamp(wallClock().now());
    DayTimerStart();
    startTime = *parseTimestamp(startTimestr);
}

void PHPTimeLoad::LoadStart() { dayCheck(true); }

// True when a day was counted. However far ts is past kDay, the index rises by one only, because
// the start then moves to the current time.
bool PHPTimeLoad::dayCheck(bool showTimeLeft) {
    loadStoredStart();
    ts = currentTime - startTime;
    if (ts >= kDay) {
        // The day's count and the answer that counted it go in together: a start that
        // follows, however soon and whatever became of the request below, finds this day
        // begun and counts no other.
        DailyRewardCtrl* daily = dailyReward();
        prefs().batch([&] {
            prefs().setString(kServerTimeKey, currentTimestr);
            if (daily) daily->setGetDailyReward(daily->GetDailyReward() + 1);
        });
        startTimestr = currentTimestr;
        startTime = currentTime;
        // The window moves on to the server's time when this answers; a failed answer
        // leaves it where the count put it.
        DayTimerStart();
        if (daily) daily->DailyStart();
        logf("{} A", ts);
        setText(timerText, koreanLanguage() ? "받기 버튼선택" : "Get Reward Button");
        return true;
    }
    logf("{} B", ts);
    if (showTimeLeft) {
        // RemainTime leaves at once while this is false, so it has to be set before the task
        // starts.
        KeyTimer_Play = true;
        RemainTimeLoad();
    }
    return false;
}

void PHPTimeLoad::RemainTimeLoad() { startTask(RemainTime()); }

Task PHPTimeLoad::RemainTime() {
    if (!KeyTimer_Play) co_return;
    const double remaining = kShownDay - (currentTime - startTime);
    if (remaining <= 0) {
        traceLine("TimerStop");
        KeyTimer_Play = false;
        // In the last minute before the day the check runs once more and counts nothing.
        if (!dayCheck(false)) showTimeLeft(0);
        co_return;
    }
    co_await waitSeconds(kTimeLeftDelay);
    showTimeLeft(remaining);
    traceLine("TimerLoop");
    KeyTimer_Play = false;
}

void PHPTimeLoad::showTimeLeft(double remainingSeconds) {
    // Fractions and seconds are dropped: 5430.9 becomes 5430, shown as 1 hour and 30 minutes.
    // Hours wrap at 24, so a full 86400 would read as 0.
    const auto whole = static_cast<std::int64_t>(std::trunc(remainingSeconds));
    const std::string hours = formatD(whole / 3600 % 24, 2), minutes = formatD(whole / 60 % 60, 2);
    setText(timerText, koreanLanguage() ? hours + "시 " + minutes + "분 남음..." : hours + "H " + minutes + "M remain...");
}

void PHPTimeLoad::serverError(const std::string& why) {
    // The player sees one fixed text for every failure; the cause goes to the log.
    setText(timerText, kServerError);
    logf("time server: {}", why);
}

FH_COMPONENT(PHPTimeLoad)

}  // namespace fh
