#include "core/prefs_values.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/civil_date.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace fh {

namespace {

// The stored text of `key`; none when missing or of another kind (logged once).
std::optional<std::string> storedText(PrefsStore& store, const std::string& key, const char* meaning) {
    const auto stored = store.stored(key);
    if (!stored) return std::nullopt;
    if (stored->kind != StoredValue::Kind::Text) {
        logf("prefs: '{}' holds no text, so no {}; using the default", key, meaning);
        return std::nullopt;
    }
    return stored->s;
}

}  // namespace

BigNumber getBigNumber(PrefsStore& store, const std::string& key, const BigNumber& def) {
    const auto text = storedText(store, key, "whole number");
    if (!text) return def;
    if (auto value = BigNumber::parse(*text)) return *value;
    logf("prefs: '{}' holds '{}', not a whole number; using {}", key, *text, def.toString());
    return def;
}

BigNumber getBigNumber(const std::string& key, const BigNumber& def) { return getBigNumber(prefs(), key, def); }

void setBigNumber(PrefsStore& store, const std::string& key, const BigNumber& value) {
    store.setString(key, value.toString());
}

void setBigNumber(const std::string& key, const BigNumber& value) { setBigNumber(prefs(), key, value); }

std::string formatTimestamp(double localSeconds) {
    const auto total = static_cast<long long>(std::floor(localSeconds));
    long long days = total / 86400;
    long long rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    const CivilDate date = civilFromDays(days);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.year, date.month, date.day, rest / 3600,
                       rest / 60 % 60, rest % 60);
}

namespace {

// The digits at [pos, pos + count) as a number; none if any is not a digit.
std::optional<int> digitsAt(const std::string& text, std::size_t pos, std::size_t count) {
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

}  // namespace

std::optional<double> parseTimestamp(const std::string& text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
    if (unsigned(*day) > daysInMonth(*year, unsigned(*month))) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    const long long days = daysFromCivil(*year, unsigned(*month), unsigned(*day));
    return double(days * 86400 + *hour * 3600LL + *minute * 60LL + *second);
}

std::optional<double> getTimestamp(PrefsStore& store, const std::string& key) {
    const auto text = storedText(store, key, "timestamp");
    if (!text) return std::nullopt;
    if (auto t = parseTimestamp(*text)) return t;
    logf("prefs: '{}' holds '{}', not a timestamp; treating it as missing", key, *text);
    return std::nullopt;
}

std::optional<double> getTimestamp(const std::string& key) { return getTimestamp(prefs(), key); }

void setTimestamp(PrefsStore& store, const std::string& key, double localSeconds) {
    store.setString(key, formatTimestamp(localSeconds));
}

void setTimestamp(const std::string& key, double localSeconds) { setTimestamp(prefs(), key, localSeconds); }

std::optional<double> secondsSince(PrefsStore& store, const std::string& key, double now) {
    const auto then = getTimestamp(store, key);
    if (!then) return std::nullopt;
    return now - *then;
}

std::optional<double> secondsSince(const std::string& key) {
    return secondsSince(prefs(), key, wallClock().now());
}

}  // namespace fh
