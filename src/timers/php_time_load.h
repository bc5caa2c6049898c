#pragma once
// The daily reward's clock: the time server's time at this start of the game against
// the server time stored when the current day began.
#include <optional>
#include <string>

#include "platform/fields.h"
#include "platform/http.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/task.h"
#include "platform/ui.h"

namespace fh {

// The server's answer as a time: only "yyyy-MM-dd HH:mm:ss" from 2020-01-01 to
// 2199-12-31; any other answer counts no day and is never stored.
std::optional<double> readServerTime(const std::string& body);

class PHPTimeLoad : public Component {
public:
    static constexpr const char* kPage = "Load_Time.php";
    static constexpr const char* kServerTimeKey = "WEBSever_Time";
    static constexpr const char* kServerError = "Time Server Error";
    static constexpr double kDay = 86400;
    static constexpr double kShownDay = 23 * 3600 + 59 * 60;  // the time left counts down from this
    static constexpr double kTimeLeftDelay = 0.2;

    std::string url = kPage;  // the page on the time server, whose address is a setting
    double startTime = 0;     // server time at which the current day began
    std::string startTimestr;
    double currentTime = 0;  // server time at this start of the game
    std::string currentTimestr;
    bool ResetTimebool = false;  // the next start-time answer begins a new day window
    Ref<Text> timerText;
    double ts = 0;
    bool KeyTimer_Play = false;

    void DayTimerStart();   // asks the time and stores it as the day's start
    void RemainTimeLoad();  // shows the time left, once
    void LoadStart();       // the day check

    void fields(Fields& f) override;
    void onFirstActive() override;

private:
    Task CurrentTimeLoad();
    Task StartTimeLoad();
    Task RemainTime();
    HttpRequest askTime();
    // The server's time in an answer; none, with the error shown, for a failed or bad one.
    std::optional<double> timeIn(const HttpAnswer& answer);
    void loadStoredStart();
    // True when a day was counted; a check from the end of the time left shows it no more.
    bool dayCheck(bool showTimeLeft);
    void showTimeLeft(double remainingSeconds);
    void serverError(const std::string& why);
};

}  // namespace fh
