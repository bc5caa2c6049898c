/*
 * Converts between calendar dates and day counts by counting years from March, which puts the leap
 * day at the end of a year, in 400-year eras of 146097 days. daysFromCivil and civilFromDays are
 * inverses for valid dates.
 */
#pragma once
// Calendar arithmetic on the proleptic Gregorian calendar, counted in days from
// 1970-01-01. Local wall-clock times are kept as seconds on this count (no zone).
namespace fh {

struct CivilDate {
    long long year;
    unsigned month;  // 1..12
    unsigned day;    // 1..31
};

inline long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1 and yoe 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = m > 2 ? m - 3 : m + 9;
    const unsigned doy = (153 * mp + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 is era 4 with doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

inline CivilDate civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<long long>(yoe) + era * 400 + (m <= 2), m, d};
}

inline bool isLeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12, as it indexes the table.
inline unsigned daysInMonth(long long y, unsigned m) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && isLeapYear(y)) return 29;
    return kDays[m - 1];
}

}  // namespace fh
