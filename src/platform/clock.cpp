/*
 * Reads the system clock as local wall-clock seconds: the broken-down local date and time are
 * counted as if in UTC, so 01:00 on 1970-01-02 gives 90000.
 */
#include <chrono>
#include <ctime>

#include "platform/civil_date.h"
#include "platform/services.h"

namespace fh {

double SystemWallClock::now() {
    using namespace std::chrono;
    const auto t = system_clock::now();
    // Rounding down keeps the fraction from going negative, also before 1970.
    const auto whole = floor<seconds>(t);
    const double fraction = duration<double>(t - whole).count();
    const std::time_t secs = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&secs, &local);
    const long long days = daysFromCivil(local.tm_year + 1900LL, unsigned(local.tm_mon + 1),
                                         unsigned(local.tm_mday));
    const long long daySeconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    return double(days * 86400 + daySeconds) + fraction;
}

}  // namespace fh
