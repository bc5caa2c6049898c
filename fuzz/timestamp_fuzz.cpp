// Timestamps: the stored text form reads only when it is a real date and time of day,
// and what it reads is written back as the same text; the day count and the calendar
// date turn into each other over the years the text holds.
#include <cstring>

#include "core/prefs_values.h"
#include "fuzz_target.h"
#include "platform/civil_date.h"

FH_FUZZ_TARGET(timestamp) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto t = fh::parseTimestamp(text)) FH_FUZZ_CHECK(fh::formatTimestamp(*t) == text);

    // Any day from year 1 to 9999.
    if (size >= sizeof(long long)) {
        long long raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        const long long first = fh::daysFromCivil(1, 1, 1), last = fh::daysFromCivil(9999, 12, 31);
        const long long span = last - first + 1;
        const long long day = first + ((raw % span) + span) % span;
        const fh::CivilDate d = fh::civilFromDays(day);
        FH_FUZZ_CHECK(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= fh::daysInMonth(d.year, d.month));
        FH_FUZZ_CHECK(fh::daysFromCivil(d.year, d.month, d.day) == day);
        const double seconds = double(day) * 86400 + double((raw >> 8) & 0xffff) ;
        FH_FUZZ_CHECK(fh::parseTimestamp(fh::formatTimestamp(seconds)) == seconds);
    }
    return 0;
}
